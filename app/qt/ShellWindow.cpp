// The main window.
#include "ShellWindow.h"

#include "ColourWindow.h"
#include "LayerWindow.h"
#include "PenWindow.h"
#include "PreviewWindow.h"
#include "TabletBridge.h"

#include "canvas/qt/CanvasWindow.h"
#include "platform/Log.h"
#include "raster/PixelMath.h"
#include "tools/PenKinds.h"
#include "tools/qt/TabletAdapter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

namespace pv {

ShellWindow::ShellWindow(const QString &title, QStringList commandLineFiles, AppSession &session, MessageHost &messages)
    : title_(title), pending_(std::move(commandLineFiles)), session_(session), messages_(messages)
{
    setWindowTitle(title_);
    resize(1024, 768);
    // The settings keep the two colours in the system's order, blue in the low byte.
    pen_.SetColor(SwapRedBlue(uint32_t(session_.profile.fgCol)) & 0xFFFFFF);
    pen_.SetSubColor(SwapRedBlue(uint32_t(session_.profile.bgCol)) & 0xFFFFFF);
    area_ = new QMdiArea(this);
    area_->setBackground(QColor(0x60, 0x60, 0x60));
    setCentralWidget(area_);
    preview_ = new PreviewWindow(this);
    addDockWidget(Qt::RightDockWidgetArea, preview_);
    layers_ = new LayerWindow(this);
    addDockWidget(Qt::RightDockWidgetArea, layers_);
    penWindow_ = new PenWindow(this, pen_, session_.Store(), [this] {
        const CanvasWindow *canvas = ActiveCanvas();
        return canvas && canvas->Playing();
    });
    addDockWidget(Qt::LeftDockWidgetArea, penWindow_);
    colourWindow_ = new ColourWindow(this, colours_);
    addDockWidget(Qt::LeftDockWidgetArea, colourWindow_);
    colours_.onChange = [this](CColorMngr::Which) { colourWindow_->Refresh(); };
    tabletBridge_ = std::make_unique<TabletBridge>([this] { return ActiveCanvas(); }, pen_, *penWindow_);
    tablet_ = std::make_unique<TabletState>(*tabletBridge_);
    qApp->installEventFilter(new TabletProximity(this, *tablet_));
    connect(area_, &QMdiArea::subWindowActivated, this, [this] {
        layers_->ShowCanvas(ActiveCanvas());
        preview_->ShowCanvas(ActiveCanvas());
    });
    BuildMenus();
    connect(&idle_, &QTimer::timeout, this, [this] { UpdateActions(); });
    idle_.start(200);
}

ShellWindow::~ShellWindow() = default;

void ShellWindow::BuildMenus()
{
    std::vector<QMenu *> menus;
    for (const MenuRow &menu : Menus())
        menus.push_back(menuBar()->addMenu(QString::fromUtf8(menu.caption)));
    for (const ActionRow &row : Actions()) {
        QAction *action = menus[size_t(row.menu)]->addAction(QString::fromUtf8(row.caption));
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
    UpdateActions();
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
        actions_[ActionId::ViewAntiAlias]->setChecked(canvas->Smooth());
        actions_[ActionId::ShowGrid]->setChecked(canvas->Paper().gridVisible);
    }
    for (const ActionRow &row : Actions())
        actions_[row.id]->setEnabled(Enabled(row.rule, state));
}

void ShellWindow::Run(ActionId id)
{
    CanvasWindow *canvas = ActiveCanvas();
    switch (id) {
    case ActionId::FileNew: NewPicture(); break;
    case ActionId::FileClose: area_->closeActiveSubWindow(); break;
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
        case ActionId::ViewAntiAlias: canvas->SetSmooth(!canvas->Smooth()); break;
        case ActionId::ShowGrid:
            canvas->SetGrid(!canvas->Paper().gridVisible, session_.profile.gridW, session_.profile.gridH);
            break;
        default: break;
        }
    }
    UpdateActions();
}

CanvasWindow *ShellWindow::ActiveCanvas() const
{
    QMdiSubWindow *sub = area_->activeSubWindow();
    return sub ? dynamic_cast<CanvasWindow *>(sub->widget()) : nullptr;
}

void ShellWindow::AddCanvas(CanvasWindow *canvas, QSize size)
{
    // The grid of every picture takes its spacing from the settings.
    canvas->Paper().SetGrid(canvas->Paper().gridVisible, session_.profile.gridW, false, session_.profile.gridH);
    canvas->tabletInput = [this](const QTabletEvent &event) { tablet_->Feed(SampleOf(event)); };
    canvas->SetMiddleButtonChoice(session_.profile.mouseMBtnFunc);
    canvas->previewChanged = [this, canvas] {
        if (canvas == ActiveCanvas())
            preview_->Changed();
    };
    canvas->layersChanged = [this, canvas] {
        if (canvas == ActiveCanvas())
            layers_->Refresh();
    };
    QMdiSubWindow *sub = area_->addSubWindow(canvas);
    sub->resize(std::min(size.width(), area_->width()), std::min(size.height(), area_->height()));
    canvas->show();
    canvas->setFocus();
}

CanvasWindow *ShellWindow::NewPicture()
{
    const PaperPreset &preset = session_.profile.paper[0];
    const PixelSize size = PresetPixels(preset);
    const QString name = QStringLiteral("Untitled%1").arg(++untitled_);
    CanvasWindow *canvas = CanvasWindow::NewPicture(name, size.width, size.height, preset.dpi, pen_, messages_,
                                                    ChooseThreadCount(session_.profile.threads));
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
        resizeDocks({layers_, penWindow_}, {240, 200}, Qt::Horizontal);
        QStringList files;
        for (const QString &file : std::exchange(pending_, {}))
            files << QFileInfo(file).absoluteFilePath();
        OpenFiles(files);
    }
    return QMainWindow::event(event);
}

void ShellWindow::OpenFiles(const QStringList &absolutePaths)
{
    for (const QString &path : absolutePaths) {
        LogText("asked to open " + path.toStdString() + "\n");
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != "pe3" && suffix != "va3" && suffix != "pes") {
            messages_.Warning(path.toStdString() + " は未対応の形式です");
            continue;
        }
        CanvasWindow *canvas = CanvasWindow::PlayRecording(path, pen_, messages_, ChooseThreadCount(session_.profile.threads));
        if (!canvas)
            continue;
        AddCanvas(canvas, area_->size() * 3 / 4);
        statusBar()->showMessage(path);
    }
}

void ShellWindow::keyPressEvent(QKeyEvent *event)
{
    // The pen window's slot and variant keys work wherever the focus is in the main window.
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
    area_->closeAllSubWindows();
    if (!area_->subWindowList().isEmpty())
        return event->ignore(); // a picture asked to stay
    penWindow_->Slots().Save(session_.Store());
    session_.profile.fgCol = int32_t(SwapRedBlue(colours_.color()) & 0xFFFFFF);
    session_.profile.bgCol = int32_t(SwapRedBlue(colours_.subColor()) & 0xFFFFFF);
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
