// The main window.
#include "ShellWindow.h"

#include "ClipboardBridge.h"
#include "ColourWindow.h"
#include "LayerWindow.h"
#include "NewPictureDialog.h"
#include "OptionWindow.h"
#include "PaletteWindow.h"
#include "PenWindow.h"
#include "PreviewWindow.h"
#include "TabletBridge.h"
#include "ToolWindow.h"
#include "ToolWindowPlacement.h"
#include "UiText.h"

#include "app/ExtensionClass.h"
#include "fileio/ClipboardRecords.h"
#include "canvas/OptionLines.h"
#include "canvas/qt/CanvasWindow.h"
#include "platform/Log.h"
#include "raster/PixelMath.h"
#include "tools/PenKinds.h"
#include "tools/qt/TabletAdapter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

bool IsRecording(const QString &path)
{
    const FileClass kind = ExtensionClass(path.toStdString());
    return kind == FileClass::Events || kind == FileClass::EventsV2;
}

} // namespace

ShellWindow::ShellWindow(const QString &title, QStringList commandLineFiles, AppSession &session, MessageHost &messages)
    : title_(title), pending_(std::move(commandLineFiles)), session_(session), messages_(messages)
{
    setWindowTitle(title_);
    resize(1024, 768);
    setAcceptDrops(true);
    // The settings keep the two colours in the system's order, blue in the low byte.
    pen_.SetColor(SwapRedBlue(uint32_t(session_.profile.fgCol)) & 0xFFFFFF);
    pen_.SetSubColor(SwapRedBlue(uint32_t(session_.profile.bgCol)) & 0xFFFFFF);
    gradations_.CreateDefaultSet(session_.profile.TwoColourGradation());
    gradations_.FollowPenColours(pen_.color(), pen_.subColor());
    recent_.Load(session_.Store());
    area_ = new QMdiArea(this);
    area_->setBackground(QColor(0x60, 0x60, 0x60));
    area_->viewport()->installEventFilter(this);
    setCentralWidget(area_);
    // The tool windows in the order of their ids' owners: tools, pen, options, preview,
    // palette, layers, colour.
    tools_ = new ToolWindow(this, modes_, session_.texts, [this] { ToolChosen(); });
    addDockWidget(Qt::LeftDockWidgetArea, tools_);
    options_ = new OptionWindow(this, modes_, session_.profile, session_.texts, [this] { ToolChosen(); });
    const LanguageTable &texts = session_.texts;
    penWindow_ = new PenWindow(
        this, pen_, session_.Store(),
        [this] {
            const CanvasWindow *canvas = ActiveCanvas();
            return canvas && canvas->Playing();
        },
        PenTexts([&texts](std::string_view id, std::string_view builtIn) { return texts.Text(id, builtIn); }));
    addDockWidget(Qt::LeftDockWidgetArea, penWindow_);
    preview_ = new PreviewWindow(this);
    addDockWidget(Qt::RightDockWidgetArea, preview_);
    addDockWidget(Qt::RightDockWidgetArea, options_); // the left side is full with the tools and the pen
    palette_ = new PaletteWindow(this, colours_);
    layers_ = new LayerWindow(this, session_.texts);
    addDockWidget(Qt::RightDockWidgetArea, layers_);
    addDockWidget(Qt::RightDockWidgetArea, palette_); // below the layers, whose list may shrink
    colourWindow_ = new ColourWindow(this, colours_, session_.texts);
    addDockWidget(Qt::LeftDockWidgetArea, colourWindow_);
    const std::vector<ToolWindowSlot> toolWindows = ToolWindows();
    for (const ToolWindowSlot &slot : toolWindows) {
        QDockWidget &dock = *slot.window;
        dock.setWindowTitle(Text(dock.objectName().toUtf8().constData(), dock.windowTitle().toUtf8().constData()));
    }
    layoutRestored_ = RestoreToolWindows(*this, toolWindows, session_.profile, session_.Store());
    colours_.onChange = [this](CColorMngr::Which) {
        gradations_.FollowPenColours(pen_.color(), pen_.subColor());
        colourWindow_->Refresh();
        palette_->Refresh();
    };
    pointer_ = new QLabel(this);
    statusBar()->addPermanentWidget(pointer_);
    tabletBridge_ = std::make_unique<TabletBridge>([this] { return ActiveCanvas(); }, pen_, *penWindow_);
    tablet_ = std::make_unique<TabletState>(*tabletBridge_);
    qApp->installEventFilter(new TabletProximity(this, *tablet_));
    connect(area_, &QMdiArea::subWindowActivated, this, [this] {
        layers_->ShowCanvas(ActiveCanvas());
        preview_->ShowCanvas(ActiveCanvas());
    });
    clipboardPicture_ = ClipboardHasPicture();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardPicture_ = ClipboardHasPicture();
        UpdateActions();
    });
    BuildMenus();
    connect(&idle_, &QTimer::timeout, this, [this] { UpdateActions(); });
    idle_.start(200);
}

std::vector<ToolWindowSlot> ShellWindow::ToolWindows()
{
    CAppProfile &p = session_.profile;
    return {
        {0, tools_, &p.toolWinX, &p.toolWinY},
        {1, penWindow_, &p.penWinX, &p.penWinY},
        {4, options_, &p.ctrlWinX, &p.ctrlWinY, nullptr, nullptr, &p.ctrlWinVis},
        {2, layers_, &p.layerWinX, &p.layerWinY, &p.layerWinW, &p.layerWinH, &p.layerWinVis},
        {5, preview_, &p.previewWinX, &p.previewWinY, &p.previewWinW, &p.previewWinH, &p.previewWinVis},
        {6, colourWindow_, &p.gcolWinX, &p.gcolWinY, nullptr, nullptr, &p.gcolWinVis},
        {9, palette_, &p.palWinX, &p.palWinY, nullptr, nullptr, &p.palWinVis},
    };
}

void ShellWindow::ToolChosen()
{
    for (QMdiSubWindow *sub : area_->subWindowList())
        if (auto *canvas = dynamic_cast<CanvasWindow *>(sub->widget()))
            canvas->ToolChanged();
    tools_->Refresh();
    options_->Refresh();
}

QString ShellWindow::Text(const char *id, const char *builtIn) const
{
    return UiText(session_.texts, id, builtIn);
}

void ShellWindow::ShowAsKept()
{
    if (RestoreMainWindow(*this, session_.profile))
        showMaximized();
    else
        show();
}

CanvasContext ShellWindow::Context()
{
    const CAppProfile &p = session_.profile;
    return {pen_, messages_, modes_, p, ChooseThreadCount(p.threads),
            [this](std::string_view title) { return session_.texts.Message(title); }};
}

ShellWindow::~ShellWindow() = default;

void ShellWindow::BuildMenus()
{
    std::vector<QMenu *> menus;
    for (const MenuRow &menu : Menus())
        menus.push_back(menuBar()->addMenu(Text(menu.name, menu.caption)));
    for (const ActionRow &row : Actions()) {
        QAction *action = menus[size_t(row.menu)]->addAction(Text(row.name, row.caption));
        action->setObjectName(QString::fromUtf8(row.name));
        action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut), QKeySequence::PortableText));
        action->setCheckable(row.checkable);
        connect(action, &QAction::triggered, this, [this, id = row.id] { Run(id); });
        actions_[row.id] = action;
    }
    // The view menu's zoom keys of the canvas: F5 and F6 work from the menu as well.
    actions_[ActionId::ViewZoomIn]->setShortcut(QKeySequence(Qt::Key_F5));
    actions_[ActionId::ViewZoomOut]->setShortcut(QKeySequence(Qt::Key_F6));
    for (QMenu *menu : menus)
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    // The recent files stand in the file menu before its last command.
    recentMenu_ = new QMenu(Text("mnuRecent", "最近使ったファイル(&R)"), this);
    menus[0]->insertMenu(actions_[ActionId::CloseApp], recentMenu_);
    menus[0]->insertSeparator(actions_[ActionId::CloseApp]);
    RefreshRecentMenu();
    UpdateActions();
}

void ShellWindow::RefreshRecentMenu()
{
    recentMenu_->clear();
    int n = 0;
    for (const std::string &path : recent_.paths()) {
        const QString file = QString::fromStdString(path);
        QAction *action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(file));
        connect(action, &QAction::triggered, this, [this, file] {
            // A file that no longer opens leaves the list.
            if (!OpenByName(file)) {
                recent_.Remove(file.toStdString());
                RefreshRecentMenu();
            }
        });
    }
    recentMenu_->setEnabled(n > 0);
}

void ShellWindow::UpdateActions()
{
    ActionState state;
    if (CanvasWindow *canvas = ActiveCanvas()) {
        state.canvas = true;
        state.editable = canvas->EditAllowed();
        state.canUndo = canvas->CanUndo();
        state.canRedo = canvas->CanRedo();
        state.recording = canvas->Paper().Recording();
        state.playing = canvas->Playing() && !canvas->Paused();
        state.paused = canvas->Paused();
        state.zoomed = canvas->Paper().view.ZoomStepIndex() != 0;
        state.rotated = canvas->Paper().view.Rotated();
        state.sealed = canvas->Paper().locked;
        state.savable = !state.sealed && !canvas->Playing();
        state.named = !canvas->DocumentPath().empty();
        state.modified = canvas->Modified();
        state.selection = SelectionActive(canvas->Paper());
        actions_[ActionId::ViewAntiAlias]->setChecked(canvas->Smooth());
        actions_[ActionId::ShowGrid]->setChecked(canvas->Paper().gridVisible);
    }
    state.clipboardPicture = clipboardPicture_;
    for (const ActionRow &row : Actions())
        actions_[row.id]->setEnabled(Enabled(row.rule, state));
    tools_->Refresh();
    options_->Refresh();
}

void ShellWindow::Run(ActionId id)
{
    CanvasWindow *canvas = ActiveCanvas();
    switch (id) {
    case ActionId::FileNew: {
        const ClipboardFormats offered = clipboardPicture_ ? TakeFromClipboard() : ClipboardFormats{};
        std::optional<PixelSize> clipboardSize;
        if (const std::unique_ptr<TMTC> picture = fileio::UnpackClipboardDib(offered.dib))
            clipboardSize = ClipboardTabSize(picture->Width(), picture->Height(), fileio::UnpackClipBox(offered.clipBox));
        NewPictureDialog dialog(this, session_.profile, session_.texts, clipboardSize);
        if (dialog.exec() == QDialog::Accepted)
            NewPicture(dialog.Size(), dialog.Dpi());
        break;
    }
    case ActionId::FileOpen: OpenDialog(); break;
    case ActionId::PasteNew: PasteAsNewPicture(); break;
    case ActionId::FileClose:
        if (QMdiSubWindow *sub = area_->currentSubWindow())
            sub->close();
        break;
    case ActionId::CloseApp: close(); break;
    case ActionId::FileOpenEvent: {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("すべてのｲﾍﾞﾝﾄ形式 (*.pe3 *.va3 *.pes)"));
        if (!path.isEmpty())
            OpenFiles({path});
        break;
    }
    case ActionId::WindowCascade: area_->cascadeSubWindows(); break;
    case ActionId::WindowTileVertical:
    case ActionId::WindowTileHorizontal: area_->tileSubWindows(); break;
    case ActionId::WindowMinimizeAll:
        for (QMdiSubWindow *sub : area_->subWindowList())
            sub->showMinimized();
        break;
    default:
        if (!canvas)
            break;
        switch (id) {
        case ActionId::EditUndo: canvas->Undo(); break;
        case ActionId::EditRedo: canvas->Redo(); break;
        case ActionId::FileSaveEvent: SaveRecording(*canvas); break;
        case ActionId::EventRecStop: canvas->StopRecording([this, canvas] { SaveRecording(*canvas); }); break;
        case ActionId::EventPlayPause: canvas->SetPaused(true); break;
        case ActionId::EventPlayResume: canvas->SetPaused(false); break;
        case ActionId::EventPlayStop: canvas->StopPlayback(); break;
        case ActionId::ViewZoomIn: canvas->ZoomAtCentre(true); break;
        case ActionId::ViewZoomOut: canvas->ZoomAtCentre(false); break;
        case ActionId::ViewZoomCancel: canvas->ZoomCancel(); break;
        // A quarter of a right angle each step; a full turn is upright again.
        case ActionId::ViewRotateLeft: canvas->Rotate(std::fmod(canvas->Degrees() + 360 - 22.5f, 360.0f)); break;
        case ActionId::ViewRotateRight: canvas->Rotate(std::fmod(canvas->Degrees() + 22.5f, 360.0f)); break;
        case ActionId::ViewRotateCancel: canvas->Rotate(0); break;
        case ActionId::ViewAntiAlias: canvas->SetSmooth(!canvas->Smooth()); break;
        case ActionId::ShowGrid:
            canvas->SetGrid(!canvas->Paper().gridVisible, session_.profile.gridW, session_.profile.gridH);
            break;
        default:
            if (!RunFilterCommand(id, *canvas))
                RunFileCommand(id, canvas);
            break;
        }
    }
    UpdateActions();
}

CanvasWindow *ShellWindow::ActiveCanvas() const
{
    // The current one stays current while a floating tool window or a dialog is active.
    QMdiSubWindow *sub = area_->currentSubWindow();
    return sub ? dynamic_cast<CanvasWindow *>(sub->widget()) : nullptr;
}

void ShellWindow::AddCanvas(CanvasWindow *canvas, QSize size)
{
    // The grid of every picture takes its spacing from the settings.
    canvas->Paper().SetGrid(canvas->Paper().gridVisible, session_.profile.gridW, false, session_.profile.gridH);
    canvas->tabletInput = [this](const QTabletEvent &event) { tablet_->Feed(SampleOf(event)); };
    canvas->penChanged = [this] { penWindow_->Refresh(); };
    canvas->colourPicked = [this](uint32_t colour, bool second) {
        colours_.Set(second ? CColorMngr::kSubColor : CColorMngr::kColor, colour);
    };
    canvas->optionsShown = [this](const OptionTexts &texts) { options_->ShowTexts(texts); };
    canvas->pointerShown = [this](SPoint paper) { pointer_->setText(FromUtf8(PixelPositionLine(paper.x, paper.y))); };
    canvas->gradation = [this]() -> const CGradObj * {
        return gradations_.Current() >= 0 ? &gradations_.Entry(gradations_.Current()) : nullptr;
    };
    canvas->previewChanged = [this, canvas] {
        if (canvas == ActiveCanvas())
            preview_->Changed();
    };
    canvas->layersChanged = [this, canvas] {
        if (canvas == ActiveCanvas())
            layers_->Refresh();
    };
    // At once, not at the next idle tick: Ctrl+Z right after a stroke must find undo enabled.
    canvas->stepMayHaveEnded = [this] { UpdateActions(); };
    canvas->saveAs = [this, canvas] { return SaveDocumentAs(*canvas, *this, session_.profile); };
    QMdiSubWindow *sub = area_->addSubWindow(canvas);
    sub->resize(std::min(size.width(), area_->width()), std::min(size.height(), area_->height()));
    if (session_.profile.childWinMax)
        canvas->showMaximized();
    else
        canvas->show();
    canvas->setFocus();
}

CanvasWindow *ShellWindow::NewPicture()
{
    const PaperPreset &preset = session_.profile.paper[0];
    return NewPicture(PresetPixels(preset), preset.dpi);
}

CanvasWindow *ShellWindow::NewPicture(PixelSize size, int32_t dpi)
{
    const QString name = QString::fromStdString(names_.Untitled());
    CanvasWindow *canvas = CanvasWindow::NewPicture(name, size.width, size.height, dpi, Context());
    if (!canvas) {
        messages_.Warning("新規ｳｲﾝﾄﾞｳの作成に失敗しました！");
        return nullptr;
    }
    AddCanvas(canvas, QSize(size.width + 40, size.height + 60));
    return canvas;
}

void ShellWindow::SaveRecording(CanvasWindow &canvas)
{
    if (!canvas.EditAllowed())
        return;
    const QString path = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(canvas.Paper().name) + ".pe3",
                                                      QStringLiteral("Pictavella3 イベント形式 (*.pe3)"));
    if (!path.isEmpty() && canvas.SaveRecording(path))
        statusBar()->showMessage(path);
}

bool ShellWindow::event(QEvent *event)
{
    // A window manager may never activate a new window, so showing counts as well.
    const bool first = event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
    if (first && !activated_) {
        activated_ = true;
        setWindowTitle(title_);
        if (!layoutRestored_)
            resizeDocks({layers_, penWindow_}, {240, 200}, Qt::Horizontal);
        QStringList files;
        for (const QString &file : std::exchange(pending_, {}))
            files << QFileInfo(file).absoluteFilePath();
        OpenFiles(files);
    }
    return QMainWindow::event(event);
}

bool ShellWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        OpenDialog();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ShellWindow::OpenFiles(const QStringList &absolutePaths)
{
    for (const QString &path : absolutePaths)
        OpenByName(path);
}

void ShellWindow::Remember(const QString &path)
{
    recent_.Add(path.toStdString());
    RefreshRecentMenu();
}

CanvasWindow *ShellWindow::OpenByName(const QString &path, bool explain)
{
    LogText("asked to open " + path.toStdString() + "\n");
    if (!QFileInfo::exists(path)) {
        if (explain)
            messages_.Warning("ﾌｧｲﾙが見つかりません！\r    path = " + path.toStdString());
        return nullptr;
    }
    // File names on Linux differ by case, so the comparison is exact.
    for (QMdiSubWindow *sub : area_->subWindowList()) {
        auto *open = dynamic_cast<CanvasWindow *>(sub->widget());
        if (!open || open->DocumentPath() != path.toStdString())
            continue;
        Remember(path);
        area_->setActiveSubWindow(sub);
        if (!open->Modified())
            return open;
        if (messages_.Ask(path.toStdString() + "\rに加えられた変更を破棄して再読込していいですか?", MessageButtons::YesNo) !=
            MessageAnswer::Yes)
            return open;
        open->SetModified(false);
        // A replay asked to go on keeps its window, and the file stays shown there.
        if (!sub->close())
            return open;
        break;
    }
    CanvasWindow *canvas = nullptr;
    if (IsRecording(path)) {
        canvas = CanvasWindow::PlayRecording(path, Context());
    } else {
        std::string problem;
        canvas = CanvasWindow::OpenPicture(path, Context(), problem);
        if (!canvas && !problem.empty() && explain)
            messages_.Warning(problem);
    }
    if (!canvas)
        return nullptr;
    const QSize size(canvas->Paper().Width() + 40, canvas->Paper().Height() + 60);
    AddCanvas(canvas, IsRecording(path) ? area_->size() * 3 / 4 : size);
    statusBar()->showMessage(path);
    Remember(path);
    return canvas;
}

void ShellWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ShellWindow::dropEvent(QDropEvent *event)
{
    // Every dropped file is tried; one that cannot open says so and the others still go.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
        if (!OpenByName(path, false))
            messages_.Warning("画像ﾌｧｲﾙを開くことができませんでした！\r    path = " + path.toStdString());
    }
    event->acceptProposedAction();
    BringToFront();
}

void ShellWindow::keyPressEvent(QKeyEvent *event)
{
    // The pen window's slot and variant keys work wherever the focus is in the main window;
    // with Alt or the system key held a letter belongs to the menus.
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return QMainWindow::keyPressEvent(event);
    const QString text = event->text().toUpper();
    const bool ctrlOrShift = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (text == QStringLiteral("X") && !ctrlOrShift) {
        colours_.Exchange();
        return event->accept();
    }
    if (text.size() == 1 && !event->isAutoRepeat() && penWindow_->Key(char(text[0].toLatin1()), ctrlOrShift))
        return event->accept();
    QMainWindow::keyPressEvent(event);
}

void ShellWindow::closeEvent(QCloseEvent *event)
{
    const QMdiSubWindow *active = area_->currentSubWindow();
    const bool childMaximised = active && active->isMaximized();
    area_->closeAllSubWindows();
    // A closed window goes only later; one still shown asked to stay.
    const QList<QMdiSubWindow *> left = area_->subWindowList();
    if (std::any_of(left.begin(), left.end(), [](const QMdiSubWindow *sub) { return !sub->isHidden(); }))
        return event->ignore();
    CAppProfile &profile = session_.profile;
    penWindow_->Slots().Save(session_.Store());
    profile.fgCol = int32_t(SwapRedBlue(colours_.color()) & 0xFFFFFF);
    profile.bgCol = int32_t(SwapRedBlue(colours_.subColor()) & 0xFFFFFF);
    if (gradations_.TwoColourIndex() >= 0)
        profile.SetTwoColourGradation(gradations_.Entry(gradations_.TwoColourIndex()).Settings());
    if (active)
        profile.childWinMax = childMaximised;
    KeepToolWindows(*this, ToolWindows(), profile, session_.Store());
    recent_.Save(session_.Store());
    event->accept();
}

void ShellWindow::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace pv
