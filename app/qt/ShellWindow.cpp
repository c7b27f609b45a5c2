// The main window.
#include "ShellWindow.h"

#include "ClipboardBridge.h"
#include "ColourSliders.h"
#include "ColourWindow.h"
#include "GradationWindow.h"
#include "LayerWindow.h"
#include "NewPictureDialog.h"
#include "OptionWindow.h"
#include "PaletteWindow.h"
#include "PenWindow.h"
#include "PreviewWindow.h"
#include "SelectionWindow.h"
#include "TabletBridge.h"
#include "TextWindow.h"
#include "ToneWindow.h"
#include "ToolWindow.h"
#include "ToolWindowPlacement.h"
#include "UiText.h"

#include "fileio/FileKinds.h"
#include "fileio/ClipboardRecords.h"
#include "canvas/OptionLines.h"
#include "canvas/PictureCommands.h"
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
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace pv {

// Builds the window in dependency order: the pen's colours and the gradations before the windows
// that show them, and the actions before the windows that look them up by id and before the menus.
// The tool windows are laid out before their kept layout is restored. The command-line files are
// only stored here, and they open on the first activation.
ShellWindow::ShellWindow(const QString &title, QStringList commandLineFiles, AppSession &session, MessageHost &messages)
    : title_(title), pending_(std::move(commandLineFiles)), session_(session), messages_(messages)
{
    setWindowTitle(title_);
    resize(1024, 768);
    setAcceptDrops(true);
    // The settings keep the two colours in the system's order, blue in the low byte.
    pen_.SetColor(SwapRedBlue(uint32_t(session_.profile.fgCol)) & 0xFFFFFF);
    // The mask keeps only the three colour bytes, so whatever the settings hold above them never
    // reaches the pen.
    pen_.SetSubColor(SwapRedBlue(uint32_t(session_.profile.bgCol)) & 0xFFFFFF);
    // The set starts from the kept two-colour gradation and is then made to follow the two pen
    // colours just set. The colour handler below repeats that follow step on every colour change.
    gradations_.CreateDefaultSet(session_.profile.TwoColourGradation());
    gradations_.FollowPenColours(pen_.color(), pen_.subColor());
    // The list read here is written back to the same store when the window closes.
    recent_.Load(session_.Store());
    area_ = new QMdiArea(this);
    area_->setBackground(QColor(0x60, 0x60, 0x60));
    // With this filter, eventFilter can turn a double click on the empty work area into the open
    // dialog.
    area_->viewport()->installEventFilter(this);
    setCentralWidget(area_);
    BuildActions();
    // The tool window and the option window both report a change through ToolChosen, which ends
    // any text placement and tells every canvas.
    tools_ = new ToolWindow(this, modes_, session_.texts, [this] { ToolChosen(); });
    options_ = new OptionWindow(this, modes_, session_.profile, session_.texts, [this] { ToolChosen(); });
    const LanguageTable &texts = session_.texts;
    penWindow_ = new PenWindow(
        this, pen_, session_.Store(),
        [this] {
            // With no active canvas the pen window is told that nothing is replaying.
            const CanvasWindow *canvas = ActiveCanvas();
            return canvas && canvas->Playing();
        },
        PenTexts([&texts](std::string_view id, std::string_view builtIn) { return texts.Text(id, builtIn); }));
    preview_ = new PreviewWindow(this);
    palette_ = new PaletteWindow(this, colours_);
    // The layer and selection windows get this window's own QAction objects by id, so they must be
    // built after BuildActions has filled the map.
    layers_ = new LayerWindow(this, session_.texts, [this](ActionId id) { return Action(id); });
    colourWindow_ = new ColourWindow(this, colours_, session_.texts);
    rgbWindow_ = new ColourSliders(this, colours_, ColourModel::Rgb, session_.texts);
    hsvWindow_ = new ColourSliders(this, colours_, ColourModel::Hsv, session_.texts);
    selections_ = new SelectionWindow(this, session_.texts, [this](ActionId id) { return Action(id); });
    gradationWindow_ = new GradationWindow(this, gradations_, pen_, session_.profile, session_.texts);
    toneWindow_ = new ToneWindow(this, tones_, session_.profile, session_.texts);
    textWindow_ = new TextWindow(this, session_.profile, pen_, session_.texts);
    // The pens screen with the current tone; the open pictures show it at once.
    toneWindow_->toneChanged = [this] {
        // Sub windows that do not hold a canvas fail the cast and are skipped.
        for (QMdiSubWindow *sub : area_->subWindowList())
            if (auto *canvas = dynamic_cast<CanvasWindow *>(sub->widget()))
                canvas->Repaint();
    };
    // The default arrangement is made first; RestoreToolWindows may then replace it with the kept
    // one. Its result is used in event() to decide whether the default dock sizes are applied.
    PlaceToolWindows();
    const std::vector<ToolWindowSlot> toolWindows = ToolWindows();
    // The windows built with a fixed title take the table's text by their name.
    for (const ToolWindowSlot &slot : toolWindows)
        if (QDockWidget &dock = *slot.window; !KeepsUiText(&dock))
            SetUiText(&dock, session_.texts, dock.objectName().toStdString(), dock.windowTitle().toStdString());
    layoutRestored_ = RestoreToolWindows(*this, toolWindows, session_.profile, session_.Store());
    // The Which argument is unused: any change refreshes every window that shows a colour, after
    // the gradations have followed the new pen colours.
    colours_.onChange = [this](CColorMngr::Which) {
        gradations_.FollowPenColours(pen_.color(), pen_.subColor());
        gradationWindow_->Refresh();
        colourWindow_->Refresh();
        rgbWindow_->Refresh();
        hsvWindow_->Refresh();
        palette_->Refresh();
        textWindow_->Refresh();
    };
    pointer_ = new QLabel(this);
    statusBar()->addPermanentWidget(pointer_);
    // tablet_ holds the bridge, so the bridge is made first. Because the members are declared in
    // the same order, tablet_ is also destroyed before the bridge. The bridge looks up the active
    // canvas at each use rather than keeping one.
    tabletBridge_ = std::make_unique<TabletBridge>([this] { return ActiveCanvas(); }, pen_, *penWindow_);
    tablet_ = std::make_unique<TabletState>(*tabletBridge_);
    // Installed on the application object, the filter sees events sent to any object in the
    // program, not only to this window.
    qApp->installEventFilter(new TabletProximity(this, *tablet_));
    connect(area_, &QMdiArea::subWindowActivated, this, [this] {
        // When the last canvas closes, ActiveCanvas is null, and each window is handed null.
        layers_->ShowCanvas(ActiveCanvas());
        preview_->ShowCanvas(ActiveCanvas());
        selections_->ShowCanvas(ActiveCanvas());
        // The text is written on the picture it was placed on.
        if (textWindow_->Canvas() && textWindow_->Canvas() != ActiveCanvas())
            textWindow_->reject();
    });
    // Read once here and then only on dataChanged; CurrentState reads the cached flag.
    clipboardPicture_ = ClipboardHasPicture();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardPicture_ = ClipboardHasPicture();
        UpdateActions();
    });
    BuildMenus();
    // UpdateActions also refreshes the tool and option windows, so they follow the state at this
    // same 200 ms rate.
    connect(&idle_, &QTimer::timeout, this, [this] { UpdateActions(); });
    idle_.start(200);
}

void ShellWindow::PlaceToolWindows()
{
    // The tools, the pen and the colours on the left; the preview, the tool options, the
    // layers and the palette, whose list may shrink, on the right. Windows that are looked
    // at one at a time share a place as tabs, the first one shown: the colour with its
    // sliders, the layers with the selections, the palette with the gradations and tones.
    const std::initializer_list<std::initializer_list<QDockWidget *>> left{{tools_}, {penWindow_}, {colourWindow_, rgbWindow_, hsvWindow_}};
    const std::initializer_list<std::initializer_list<QDockWidget *>> right{
        {preview_}, {options_}, {layers_, selections_}, {palette_, gradationWindow_, toneWindow_}};
    // The left groups are docked before the right ones, and each side takes its groups in list
    // order.
    for (const auto &[side, places] : {std::pair{Qt::LeftDockWidgetArea, left}, std::pair{Qt::RightDockWidgetArea, right}})
        for (const std::initializer_list<QDockWidget *> &place : places) {
            QDockWidget *first = *place.begin();
            addDockWidget(side, first);
            for (QDockWidget *window : place) {
                if (window != first)
                    tabifyDockWidget(first, window);
                // The first window of a group goes through this step too, so any window left
                // floating or hidden comes back docked and shown.
                window->setFloating(false);
                window->show();
            }
            first->raise();
        }
}

// Each slot holds an id and a window, plus pointers to the profile fields for its position and,
// where it keeps them, its size and visibility. Null marks a field the window does not keep. The
// ids run from 0 to 11, each used once, and serve as bit numbers in ActionState::shownWindows.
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
        {7, rgbWindow_, &p.rgbWinX, &p.rgbWinY, nullptr, nullptr, &p.rgbWinVis},
        {8, hsvWindow_, &p.hsvWinX, &p.hsvWinY, nullptr, nullptr, &p.hsvWinVis},
        {3, selections_, &p.selectWinX, &p.selectWinY, &p.selectWinW, &p.selectWinH, &p.selectWinVis},
        {9, palette_, &p.palWinX, &p.palWinY, nullptr, nullptr, &p.palWinVis},
        {10, toneWindow_, &p.toneWinX, &p.toneWinY, nullptr, nullptr, &p.toneWinVis},
        {11, gradationWindow_, &p.gradWinX, &p.gradWinY, nullptr, nullptr, &p.gradWinVis},
    };
}

void ShellWindow::ToolChosen()
{
    // Another tool ends the text being placed.
    if (textWindow_->Canvas())
        textWindow_->reject();
    // Every canvas is told, not only the active one, so a picture brought forward later already
    // uses the new tool.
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

// When RestoreMainWindow reports true, the window opens maximised; otherwise it opens at its
// restored size.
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
    // Made fresh for each new canvas. It bundles the shared pen, message host, modes and profile,
    // a thread count chosen from the profile's setting, and a lookup of message texts by title.
    return {pen_, messages_, modes_, p, ChooseThreadCount(p.threads),
            [this](std::string_view title) { return session_.texts.Message(title); }};
}

// Defined here, where TabletBridge and QPrinter are complete, because the header only
// forward-declares the types that its unique_ptr members delete.
ShellWindow::~ShellWindow() = default;

void ShellWindow::BuildActions()
{
    for (const ActionRow &row : Actions()) {
        // One action per table row, owned by this window.
        auto *action = new QAction(this);
        SetUiText(action, session_.texts, row.name, row.caption);
        action->setObjectName(QString::fromUtf8(row.name));
        action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut), QKeySequence::PortableText));
        action->setCheckable(row.Checkable());
        // Rows marked Unavailable still get an action; only a tooltip is added, and Enabled
        // decides their state like any other row.
        if (row.rule == EnableRule::Unavailable)
            SetUiToolTip(action, session_.texts, "actUnavailable", "この機能はこのプログラムにはありません");
        // The id is captured by value, so each action runs its own row's command through Run.
        connect(action, &QAction::triggered, this, [this, id = row.id] { Run(id); });
        // Added to the main window, the action's shortcut works wherever focus is inside this
        // window, even while its menu is closed.
        addAction(action);
        // Action() reads this map with at(), which throws for an id that was never added.
        actions_[row.id] = action;
    }
    // The canvas's zoom keys work from the menu as well.
    Action(ActionId::ViewZoomIn)->setShortcuts({QKeySequence(Qt::Key_F5)});
    Action(ActionId::ViewZoomOut)->setShortcuts({QKeySequence(Qt::Key_F6)});
}

void ShellWindow::BuildMenus()
{
    std::map<MenuId, QMenu *> menus;
    const auto menuOf = [this](const MenuRow &row, QMenu *menu) {
        SetUiText(menu, session_.texts, row.name, row.caption);
        return menu;
    };
    // Top-level menus are made first so that a submenu can find its parent in the map.
    for (const MenuRow &menu : Menus())
        if (menu.parent == MenuId::None)
            menus[menu.id] = menuOf(menu, menuBar()->addMenu(QString()));
    for (const ActionRow &row : Actions()) {
        if (row.menu == MenuId::None)
            continue;
        // A submenu stands where its first action would.
        QMenu *&menu = menus[row.menu];
        if (!menu) {
            const MenuRow &sub = MenuOf(row.menu);
            // The parent is looked up in the same map, so it must be a top-level menu or a submenu
            // already met in an earlier row.
            menu = menuOf(sub, menus[sub.parent]->addMenu(QString()));
        }
        // No separator is placed at the top of a menu that is still empty.
        if (row.separatorBefore && !menu->isEmpty())
            menu->addSeparator();
        menu->addAction(Action(row.id));
    }
    // Every menu, submenus included, brings the action states up to date just before it opens.
    for (const auto &[id, menu] : menus) {
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    }
    // The canvas's context menu: what a painter reaches for over the picture.
    contextMenu_ = new QMenu(this);
    // nullopt entries stand for separators.
    for (const std::optional<ActionId> id : std::initializer_list<std::optional<ActionId>>{
             ActionId::EditUndo, ActionId::EditRedo, std::nullopt, ActionId::EditCopyLayer, ActionId::EditCopy, ActionId::EditCut,
             ActionId::LayerPasteNew, std::nullopt, ActionId::SelectAll, ActionId::SelectDelete, ActionId::SelectInvert,
             std::nullopt, ActionId::CreateLayerStd, ActionId::LayerDuplicate, ActionId::DeleteCurLayer, ActionId::LayerBindBelow,
             std::nullopt, ActionId::ViewZoomIn, ActionId::ViewZoomOut, ActionId::ViewZoomCancel, ActionId::ViewRotateCancel})
        if (id)
            contextMenu_->addAction(Action(*id));
        else
            contextMenu_->addSeparator();
    // Whether there is a printer is asked when the file menu opens: asking on every idle tick
    // would ask the print system each time.
    connect(menus[MenuId::File], &QMenu::aboutToShow, this, [this] {
        printerPresent_ = !QPrinterInfo::availablePrinterNames().isEmpty();
        UpdateActions();
    });
    // The recent files stand in the file menu before its last command.
    recentMenu_ = new QMenu(this);
    SetUiText(recentMenu_, session_.texts, "mnuRecent", "最近使ったファイル(&R)");
    menus[MenuId::File]->insertMenu(Action(ActionId::CloseApp), recentMenu_);
    // insertSeparator puts the line before the quit command, which is after the recent-files menu
    // just inserted.
    menus[MenuId::File]->insertSeparator(Action(ActionId::CloseApp));
    RefreshRecentMenu();
    UpdateActions();
}

void ShellWindow::RefreshRecentMenu()
{
    // The menu is rebuilt from scratch each time, so its numbering always starts again at 1.
    recentMenu_->clear();
    int n = 0;
    for (const std::string &path : recent_.paths()) {
        const QString file = QString::fromStdString(path);
        // The number becomes the mnemonic: the first entry reads "&1 path", so pressing 1 while
        // the menu is open picks it.
        QAction *action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(file));
        // The path is captured by value because the loop's string does not outlive the loop.
        connect(action, &QAction::triggered, this, [this, file] {
            // A file that no longer opens leaves the list.
            if (!OpenByName(file)) {
                recent_.Remove(file.toStdString());
                RefreshRecentMenu();
            }
        });
    }
    // An empty list leaves the menu disabled.
    recentMenu_->setEnabled(n > 0);
}

ActionState ShellWindow::CurrentState() const
{
    ActionState state;
    if (CanvasWindow *canvas = ActiveCanvas()) {
        TPaper &paper = canvas->Paper();
        state.canvas = true;
        state.editable = canvas->EditAllowed();
        state.canUndo = canvas->CanUndo();
        state.canRedo = canvas->CanRedo();
        state.recording = paper.Recording();
        // playing and paused are never both true: a paused replay counts as paused only.
        state.playing = canvas->Playing() && !canvas->Paused();
        state.paused = canvas->Paused();
        // Only zoom step index 0 counts as unzoomed.
        state.zoomed = paper.view.ZoomStepIndex() != 0;
        state.rotated = paper.view.Rotated();
        state.sealed = paper.locked;
        // Playing() is also true while paused, so a paused replay cannot be saved either.
        state.savable = !state.sealed && !canvas->Playing();
        state.named = !canvas->DocumentPath().empty();
        state.modified = canvas->Modified();
        state.selection = SelectionActive(paper);
        // Needs both a current mask and an image in it; a mask without an image gives false.
        state.selectionImage = paper.CurrentMask() && paper.CurrentMask()->Image();
        const QMdiSubWindow *sub = area_->currentSubWindow();
        state.maximised = sub && sub->isMaximized();
        state.smooth = canvas->Smooth();
        state.grid = paper.gridVisible;
        state.selectionEnabled = paper.selectionEnabled;
        state.selectionShown = paper.selectionVisible;
        // False when the picture has no active layer.
        state.layerProtected = paper.ActiveLayer() && paper.ActiveLayer()->protectTransparency;
    }
    state.clipboardPicture = clipboardPicture_;
    state.printer = printerPresent_;
    state.homePage = !QString::fromUtf8(PV_HOME_PAGE).isEmpty();
    state.eventWait = session_.profile.eventWait;
    state.english = session_.English();
    // ToolWindows is not const, hence the cast; here only each window's visibility is read.
    for (const ToolWindowSlot &slot : const_cast<ShellWindow *>(this)->ToolWindows())
        if (slot.window->isVisible())
            state.shownWindows |= 1u << slot.id;
    return state;
}

void ShellWindow::UpdateActions()
{
    // One snapshot serves every row, so all the actions agree on the same state.
    const ActionState state = CurrentState();
    for (const ActionRow &row : Actions()) {
        QAction *action = Action(row.id);
        action->setEnabled(Enabled(row.rule, state));
        // Only checkable rows are given a checked state.
        if (row.Checkable())
            action->setChecked(Checked(row, state));
    }
    tools_->Refresh();
    options_->Refresh();
}

void ShellWindow::Run(ActionId id)
{
    // The commands of the program come first; every other one works on the active picture,
    // and does nothing without one.
    if (!RunProgramCommand(id))
        if (CanvasWindow *canvas = ActiveCanvas()) {
            // Picture commands on a canvas that forbids editing are dropped without a message.
            if (IsPictureCommand(id)) {
                if (canvas->EditAllowed())
                    RunPictureCommand(id, canvas->Paper(), canvas->WorkImage(), pen_);
            } else if (!RunCanvasCommand(id, *canvas) && !RunFilterCommand(id, *canvas)) {
                RunFileCommand(id, canvas);
            }
        }
    // Runs even when nothing handled the id, so the actions always reflect the result.
    UpdateActions();
}

CanvasWindow *ShellWindow::ActiveCanvas() const
{
    // The current one stays current while a floating tool window or a dialog is active.
    QMdiSubWindow *sub = area_->currentSubWindow();
    // Null when no sub window is current or when its widget is not a canvas.
    return sub ? dynamic_cast<CanvasWindow *>(sub->widget()) : nullptr;
}

// Every callback is wired before the window is added and shown, so the canvas's first events
// already reach the shared windows.
void ShellWindow::AddCanvas(CanvasWindow *canvas, QSize size)
{
    // The grid of every picture takes its spacing from the settings.
    canvas->Paper().SetGrid(canvas->Paper().gridVisible, session_.profile.gridW, false, session_.profile.gridH);
    canvas->tabletInput = [this](const QTabletEvent &event) { tablet_->Feed(SampleOf(event)); };
    canvas->penChanged = [this] { penWindow_->Refresh(); };
    canvas->contextMenuAsked = [this](QPoint screen) {
        UpdateActions();
        contextMenu_->popup(screen);
    };
    // The canvas is captured so the text goes to the picture it was placed on.
    canvas->textPlaced = [this, canvas](const TextPlacement &place) { textWindow_->Place(*canvas, place); };
    canvas->colourPicked = [this](uint32_t colour, bool second) {
        colours_.Set(second ? CColorMngr::kSubColor : CColorMngr::kColor, colour);
    };
    canvas->optionsShown = [this](const OptionTexts &texts) { options_->ShowTexts(texts); };
    canvas->pointerShown = [this](SPoint paper) { pointer_->setText(FromUtf8(PixelPositionLine(paper.x, paper.y))); };
    canvas->gradation = [this]() -> const CGradObj * {
        // A negative current index means that no gradation is chosen, and the canvas gets null.
        return gradations_.Current() >= 0 ? &gradations_.Entry(gradations_.Current()) : nullptr;
    };
    // A background canvas's changes are ignored, because the shared windows show only the active
    // canvas.
    canvas->previewChanged = [this, canvas] {
        if (canvas == ActiveCanvas())
            preview_->Changed();
    };
    canvas->layersChanged = [this, canvas] {
        if (canvas == ActiveCanvas())
            layers_->Refresh();
    };
    canvas->masksChanged = [this, canvas] {
        if (canvas == ActiveCanvas())
            selections_->Refresh();
    };
    // Every picture points at the one tone list owned here, which is why the tone handler repaints
    // them all.
    canvas->Paper().toneList = &tones_;
    // At once, not at the next idle tick: Ctrl+Z right after a stroke must find undo enabled.
    canvas->stepMayHaveEnded = [this] { UpdateActions(); };
    canvas->saveAs = [this, canvas] { return SaveDocumentAs(*canvas, *this, session_.profile); };
    QMdiSubWindow *sub = area_->addSubWindow(canvas);
    // The request is clamped to the work area: an 800×600 picture asks for 840×660, and in a
    // 1000×600 area it gets 840×600.
    sub->resize(std::min(size.width(), area_->width()), std::min(size.height(), area_->height()));
    // The kept setting decides whether the new window opens maximised.
    if (session_.profile.childWinMax)
        canvas->showMaximized();
    else
        canvas->show();
    canvas->setFocus();
}

CanvasWindow *ShellWindow::NewPicture()
{
    // Uses the first preset in the profile.
    const PaperPreset &preset = session_.profile.paper[0];
    return NewPicture(PresetPixels(preset), preset.dpi);
}

CanvasWindow *ShellWindow::NewPicture(PixelSize size, int32_t dpi)
{
    // Each call takes the next untitled name from the counter.
    const QString name = QString::fromStdString(names_.Untitled());
    CanvasWindow *canvas = CanvasWindow::NewPicture(name, size.width, size.height, dpi, Context());
    // On failure the user is warned and null is returned, and nothing is added to the work area.
    if (!canvas) {
        messages_.Warning("新規ｳｲﾝﾄﾞｳの作成に失敗しました！");
        return nullptr;
    }
    // The extra 40 and 60 pixels leave room for the sub window's frame and bars.
    AddCanvas(canvas, QSize(size.width + 40, size.height + 60));
    return canvas;
}

void ShellWindow::SaveRecording(CanvasWindow &canvas, bool sealed)
{
    // Does nothing on a canvas that forbids editing.
    if (!canvas.EditAllowed())
        return;
    const QString path = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(canvas.Paper().name) + ".pe3",
                                                      QStringLiteral("Pictavella3 イベント形式 (*.pe3)"));
    // A cancelled dialog gives an empty path and nothing is saved. The path is shown in the status
    // bar only after a successful save.
    if (!path.isEmpty() && canvas.SaveRecording(path, sealed))
        statusBar()->showMessage(path);
}

bool ShellWindow::event(QEvent *event)
{
    // A window manager may never activate a new window, so showing counts as well.
    const bool first = event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
    // activated_ makes this block run once, whichever of the two events arrives first.
    if (first && !activated_) {
        activated_ = true;
        setWindowTitle(title_);
        // The default dock sizes apply only when no kept layout was restored.
        if (!layoutRestored_)
            resizeDocks({layers_, penWindow_}, {240, 200}, Qt::Horizontal);
        QStringList files;
        // std::exchange empties pending_, so these files are never opened twice. Relative names
        // are made absolute against the current directory.
        for (const QString &file : std::exchange(pending_, {}))
            files << QFileInfo(file).absoluteFilePath();
        OpenFiles(files);
    }
    // The event always goes on to QMainWindow, including the ones handled above.
    return QMainWindow::event(event);
}

bool ShellWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        OpenDialog();
        // The double click is consumed; every other event goes on unchanged.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ShellWindow::OpenFiles(const QStringList &absolutePaths)
{
    // The results are ignored; each failure reports itself, since explain defaults to true.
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
    // A missing file returns null, with a warning only when explain is set.
    if (!QFileInfo::exists(path)) {
        if (explain)
            messages_.Warning("ﾌｧｲﾙが見つかりません！\r    path = " + path.toStdString());
        return nullptr;
    }
    // File names on Linux differ by case, so the comparison is exact.
    for (QMdiSubWindow *sub : area_->subWindowList()) {
        auto *open = dynamic_cast<CanvasWindow *>(sub->widget());
        // The stored path is compared as an exact string, so the same file reached by a different
        // spelling opens a second window.
        if (!open || open->DocumentPath() != path.toStdString())
            continue;
        // Even an already open file moves up in the recent list.
        Remember(path);
        area_->setActiveSubWindow(sub);
        // An unmodified window is only activated, not read again.
        if (!open->Modified())
            return open;
        // Any answer other than Yes keeps the open window and its changes.
        if (messages_.Ask(path.toStdString() + "\rに加えられた変更を破棄して再読込していいですか?", MessageButtons::YesNo) !=
            MessageAnswer::Yes)
            return open;
        // The user has just agreed to discard the changes, so the window is marked unmodified
        // before it is closed.
        open->SetModified(false);
        // A replay asked to go on keeps its window, and the file stays shown there.
        if (!sub->close())
            return open;
        // After a successful close, the loop ends and the file is opened anew below.
        break;
    }
    // The one place a file's kind is decided; everything after is told.
    const FileClass kind = ExtensionClass(path.toStdString());
    // Both event-file kinds are replayed; every other kind opens as a picture.
    const bool recording = kind == FileClass::Events || kind == FileClass::EventsV2;
    CanvasWindow *canvas = nullptr;
    if (recording) {
        canvas = CanvasWindow::PlayRecording(path, Context());
    } else {
        std::string problem;
        canvas = CanvasWindow::OpenPicture(path, kind, Context(), problem);
        // A warning is given only when the opener wrote a reason and explain is set.
        if (!canvas && !problem.empty() && explain)
            messages_.Warning(problem);
    }
    if (!canvas)
        return nullptr;
    const QSize size(canvas->Paper().Width() + 40, canvas->Paper().Height() + 60);
    // A replay window takes three quarters of the work area, so a 1200×800 area gives 900×600.
    AddCanvas(canvas, recording ? area_->size() * 3 / 4 : size);
    statusBar()->showMessage(path);
    Remember(path);
    return canvas;
}

void ShellWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted; the drop itself filters out non-local ones.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ShellWindow::dropEvent(QDropEvent *event)
{
    // Every dropped file is tried; one that cannot open says so and the others still go.
    for (const QUrl &url : event->mimeData()->urls()) {
        // Non-local URLs are skipped without a message.
        if (!url.isLocalFile())
            continue;
        const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
        // explain is false, so this warning is the only one shown for the file.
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
    // Upper-casing makes x and X the same key.
    const QString text = event->text().toUpper();
    const bool ctrlOrShift = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // Only a plain X swaps the colours; with Ctrl or Shift held, the key goes on to the pen window
    // check.
    if (text == QStringLiteral("X") && !ctrlOrShift) {
        colours_.Exchange();
        return event->accept();
    }
    // Held keys do not repeat here. A character outside Latin-1 becomes 0 through toLatin1.
    if (text.size() == 1 && !event->isAutoRepeat() && penWindow_->Key(char(text[0].toLatin1()), ctrlOrShift))
        return event->accept();
    QMainWindow::keyPressEvent(event);
}

void ShellWindow::closeEvent(QCloseEvent *event)
{
    textWindow_->reject(); // its settings are kept with the others
    const QMdiSubWindow *active = area_->currentSubWindow();
    // Read before closing the sub windows, because closing them changes which one is current.
    const bool childMaximised = active && active->isMaximized();
    area_->closeAllSubWindows();
    // A closed window goes only later; one still shown asked to stay.
    const QList<QMdiSubWindow *> left = area_->subWindowList();
    // If any window refused to close, the whole close is cancelled and nothing is saved.
    if (std::any_of(left.begin(), left.end(), [](const QMdiSubWindow *sub) { return !sub->isHidden(); }))
        return event->ignore();
    CAppProfile &profile = session_.profile;
    penWindow_->Slots().Save(session_.Store());
    // The reverse of the swap in the constructor, so the settings keep blue in the low byte.
    profile.fgCol = int32_t(SwapRedBlue(colours_.color()) & 0xFFFFFF);
    profile.bgCol = int32_t(SwapRedBlue(colours_.subColor()) & 0xFFFFFF);
    // The gradation is kept only when the set has a two-colour entry.
    if (gradations_.TwoColourIndex() >= 0)
        profile.SetTwoColourGradation(gradations_.Entry(gradations_.TwoColourIndex()).Settings());
    // With no canvas open, the kept maximised setting is left as it was.
    if (active)
        profile.childWinMax = childMaximised;
    KeepToolWindows(*this, ToolWindows(), profile, session_.Store());
    recent_.Save(session_.Store());
    event->accept();
}

void ShellWindow::BringToFront()
{
    // A minimised window is restored first; otherwise raise and activateWindow would leave it
    // minimised.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace pv
