// The canvas window: painting the paper, scrolling, input and the close question.
#include "CanvasWindow.h"

#include "BottomUpImage.h"
#include "FigureOverlay.h"

#include "canvas/FileCommands.h"
#include "events/EventFileIo.h"
#include "raster/TTC.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTabletEvent>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace pv {

namespace {

// Opaque grey fills the window outside the paper; its low 24 bits become the paper view's
// backdrop.
constexpr QRgb kBackground = 0xFF808080;
// The ants advance one step every 30 ms while they are shown.
constexpr int kAntStepMs = 30;
// Beyond this many rectangles a damaged region is painted as its bounding box.
constexpr int kMostPaintedRects = 64;

// Only Shift, Control and Alt are carried over; every other Qt modifier is dropped.
uint8_t ModifiersOf(Qt::KeyboardModifiers keys)
{
    return uint8_t(((keys & Qt::ShiftModifier) ? modifier::kShift : 0) | ((keys & Qt::ControlModifier) ? modifier::kCtrl : 0) |
                   ((keys & Qt::AltModifier) ? modifier::kAlt : 0));
}

// Space travels as a modifier bit because Qt does not report it. Mouse events come with pressure
// 1.
PointerEvent PointerOf(const QPointF &at, Qt::KeyboardModifiers keys, float pressure = 1, bool space = false, bool tablet = false)
{
    return {float(at.x()), float(at.y()), pressure, uint8_t(ModifiersOf(keys) | (space ? modifier::kSpace : 0)), tablet};
}

MouseButton ButtonOf(Qt::MouseButton button)
{
    // Any button other than right or middle, extra buttons included, counts as left.
    return button == Qt::RightButton ? MouseButton::Right : button == Qt::MiddleButton ? MouseButton::Middle : MouseButton::Left;
}

struct Bounds {
    float left, top, right, bottom;
};

// The whole-pixel box around a rectangle's four corners after map, which may turn them; kept
// within a range any integer type holds.
template <class Map>
Bounds MappedBounds(float left, float top, float right, float bottom, Map map)
{
    // The box starts inverted, so the first mapped corner sets all four edges.
    Bounds box{1e30f, 1e30f, -1e30f, -1e30f};
    for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
        map(x, y);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
    // The clamp to ±1e6 is applied after floor and ceil, so the edges fit int and int32_t casts.
    const auto bound = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
    return {bound(std::floor(box.left)), bound(std::floor(box.top)), bound(std::ceil(box.right)), bound(std::ceil(box.bottom))};
}

} // namespace

// The controller exists only when the paper was created. Every factory below deletes a window
// without a paper, so a window that is handed out has both.
CanvasWindow::CanvasWindow(const CanvasContext &context)
    : pen_(context.pen), messages_(context.messages), modes_(context.modes), titleText_(context.titleText),
      workers_(context.threads)
{
    // Closing the window deletes it, together with its paper and controller.
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent fills every damaged pixel with the background before drawing the paper, so Qt
    // need not clear first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // the cursor follows the tool under the pointer
    setFocusPolicy(Qt::StrongFocus);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The margin, half the screen width or 512 without a screen, is scrollable space on each side
    // of the paper.
    margin_ = (screen ? screen->availableGeometry().width() : 1024) / 2;
    paper_ = TPaper::CreatePaper(*this, 8, pen_);
    if (paper_) {
        paper_->view.backdrop = kBackground & 0xFFFFFF;
        controller_ = std::make_unique<CanvasController>(*paper_, image_, pen_, *this, context.settings, &modes_);
    }
    antTimer_.setInterval(kAntStepMs);
    // MarchAnts runs on each tick; RefreshOverlay and MarchAnts start and stop the timer.
    QObject::connect(&antTimer_, &QTimer::timeout, this, [this] { MarchAnts(); });
}

CanvasWindow::~CanvasWindow() = default;

CanvasWindow *CanvasWindow::NewPicture(const QString &name, int32_t width, int32_t height, int32_t dpi,
                                       const CanvasContext &context)
{
    auto *window = new CanvasWindow(context);
    // On failure the half-made window is deleted and the caller gets nullptr.
    if (!window->paper_ || !window->paper_->InitPaper(name.toStdString(), window->image_, dpi, width, height, width, height)) {
        delete window;
        return nullptr;
    }
    window->UpdateScrollRanges();
    window->UpdateTitle();
    return window;
}

CanvasWindow *CanvasWindow::PlayRecording(const QString &path, const CanvasContext &context)
{
    auto *window = new CanvasWindow(context);
    if (!window->paper_) {
        delete window;
        return nullptr;
    }
    window->player_ = std::make_unique<EventPlayer>(*window->paper_, window->image_, window->pen_);
    window->player_->SetWait(context.settings.eventWait);
    // Any outcome other than Started is reported through the warning, and no window is returned.
    const PlaybackStart start = window->player_->StartPlayback(path.toStdString());
    if (start != PlaybackStart::Started) {
        context.messages.Warning(PlaybackStartMessage(start));
        delete window;
        return nullptr;
    }
    window->UpdateScrollRanges();
    window->playClock_.start();
    window->playTimer_.setInterval(0);
    // With an interval of 0, PlaySome runs whenever the event loop is idle, and playClock_
    // supplies the elapsed time to the player.
    QObject::connect(&window->playTimer_, &QTimer::timeout, window, [window] { window->PlaySome(); });
    window->playTimer_.start();
    window->UpdateTitle();
    return window;
}

CanvasWindow *CanvasWindow::OpenPicture(const QString &path, FileClass kind, const CanvasContext &context, std::string &problem)
{
    auto *window = new CanvasWindow(context);
    if (!window->paper_) {
        problem = "新規ｳｲﾝﾄﾞｳの作成に失敗しました！";
        delete window;
        return nullptr;
    }
    const OpenReport report = [&] {
        // The wait cursor lasts only while the file is being read.
        const WaitCursor wait(*window);
        return OpenPictureFile(path.toStdString(), kind, *window->paper_, window->image_, window->pen_);
    }();
    if (!report.opened) {
        problem = report.problem;
        delete window;
        return nullptr;
    }
    // A picture of the older layered format keeps no file name: it is saved anew.
    if (kind != FileClass::OldLayered)
        window->path_ = path.toStdString();
    // A freshly opened picture counts as unmodified, so closing it asks nothing.
    window->SetModified(false);
    window->UpdateScrollRanges();
    window->UpdateTitle();
    return window;
}

CanvasWindow *CanvasWindow::PastedPicture(const std::string &name, const ClipboardFormats &offered, const CanvasContext &context)
{
    auto *window = new CanvasWindow(context);
    // Only a failed paper creation warns here.
    if (!window->paper_)
        context.messages.Warning("新規ｳｲﾝﾄﾞｳの作成に失敗しました！");
    // Without a picture on the clipboard the paste has said so.
    if (!window->paper_ || !PasteAsNewPicture(*window->paper_, window->image_, name, offered)) {
        delete window;
        return nullptr;
    }
    window->UpdateScrollRanges();
    window->UpdateTitle();
    return window;
}

void CanvasWindow::PlaySome()
{
    QElapsedTimer slice;
    slice.start();
    PlaybackStep step = PlaybackStep::Stepped;
    // Each tick steps for about 15 ms at most, so the window keeps answering input during a long
    // replay.
    while (slice.elapsed() < 15 && step == PlaybackStep::Stepped)
        step = player_->Step(playClock_.elapsed());
    const uint32_t hints = player_->TakeRedrawHints();
    // The paper may have changed size, so the scroll ranges are redone before the repaint.
    if (hints & redraw_hint::kPaper) {
        UpdateScrollRanges();
        viewport()->update();
    }
    if (step == PlaybackStep::Finished || step == PlaybackStep::Error) {
        if (step == PlaybackStep::Error)
            messages_.Warning(player_->Error());
        EndPlayback(step == PlaybackStep::Finished);
        return;
    }
    // The progress title is refreshed at most once a second.
    if (playClock_.elapsed() - lastTitleMs_ >= 1000) {
        lastTitleMs_ = playClock_.elapsed();
        UpdateTitle();
    }
}

void CanvasWindow::EndPlayback(bool finished)
{
    playTimer_.stop();
    // Appending is entered only when the replay finished. The title is built before player_ is
    // reset, because it still reads Interrupted from the player.
    const bool appending = finished && player_->EnterAppendMode();
    setWindowTitle(QString::fromStdString(
        titleText_(EndedPlaybackTitle(paper_->name, player_->Interrupted(), playClock_.elapsed(), appending))));
    player_.reset();
    viewport()->update();
}

void CanvasWindow::SetPaused(bool paused)
{
    if (!Playing())
        return;
    player_->SetPaused(paused);
    UpdateTitle();
}

void CanvasWindow::StopPlayback()
{
    // The playback ends only when Stop agrees.
    if (Playing() && player_->Stop())
        EndPlayback(true);
}

void CanvasWindow::StopRecording(const std::function<void()> &saveEvents)
{
    // Recording can stop only when neither a replay nor a stroke is running.
    if (!Playing() && !controller_->StrokeInProgress())
        paper_->Events().AskAndStopRecording(saveEvents);
}

void CanvasWindow::ZoomCancel()
{
    // Zoom step 0 is taken as already cancelled, and nothing moves.
    if (paper_->view.ZoomStepIndex() == 0)
        return;
    paper_->view.SetZoomStep(0);
    // A turned view keeps its hidden scroll bars, so the paper's middle becomes its rotation
    // centre instead of a scroll position.
    if (paper_->view.Rotated()) {
        paper_->view.SetRotationCentre(float(paper_->Width()) / 2, float(paper_->Height()) / 2);
        ViewChanged();
    } else {
        UpdateScrollRanges();
        CentreOn(float(paper_->Width()) / 2, float(paper_->Height()) / 2);
    }
    UpdateTitle();
}

void CanvasWindow::CentreOnPaper()
{
    UpdateScrollRanges();
    CentreOn(float(paper_->Width()) / 2, float(paper_->Height()) / 2);
}

void CanvasWindow::SetWait(bool wait)
{
    if (player_)
        player_->SetWait(wait);
}

void CanvasWindow::SetSmooth(bool smooth)
{
    // While smoothing is suspended the choice is only stored, and SuspendSmooth(false) applies it.
    if (smoothSuspended_) {
        smoothChosen_ = smooth;
        return;
    }
    paper_->view.smooth = smooth;
    ViewChanged();
}

// On suspending, the current smoothing is remembered and switched off. On resuming it is switched
// back on only if it was on, and only then is the view rebuilt.
void CanvasWindow::SuspendSmooth(bool suspended)
{
    if (suspended == smoothSuspended_)
        return;
    smoothSuspended_ = suspended;
    if (suspended) {
        smoothChosen_ = paper_->view.smooth;
        paper_->view.smooth = false;
    } else if (smoothChosen_) {
        paper_->view.smooth = true;
        ViewChanged();
    }
}

void CanvasWindow::ViewChanged()
{
    // The engine rebuilds its view image for the client size before the whole viewport is
    // repainted.
    paper_->ShowChanges(ClientWidth(), ClientHeight(), true);
    viewport()->update();
}

void CanvasWindow::Rotate(float degrees)
{
    PaperView &view = paper_->view;
    // 0 and 360 both mean upright.
    if (degrees != 0 && degrees != 360) {
        if (!view.Rotated()) {
            // The turn goes about what the window shows in its middle now.
            int32_t x, y;
            view.ViewCentre(ClientWidth(), ClientHeight(), x, y);
            view.SetRotationCentre(float(x), float(y));
            // A turned view is panned with PanRotated, so the scroll bars are hidden.
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        view.SetRotationDegrees(degrees);
        ViewChanged();
        return;
    }
    if (!view.Rotated())
        return;
    // When the view turns upright, the turn's centre becomes the scrolled centre, so the same
    // paper point stays in the middle.
    const float x = view.CentreX(), y = view.CentreY();
    view.SetRotationDegrees(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    UpdateScrollRanges();
    CentreOn(x, y);
    ViewChanged();
}

void CanvasWindow::MoveCursorBy(float dx, float dy)
{
    // Fractional distances are rounded, because the cursor moves in whole screen pixels.
    QCursor::setPos(QCursor::pos() + QPoint(int(std::lround(dx)), int(std::lround(dy))));
}

void CanvasWindow::SetGrid(bool visible, int32_t spacingX, int32_t spacingY)
{
    paper_->SetGrid(visible, spacingX, true, spacingY);
    viewport()->update();
}

bool CanvasWindow::Undo()
{
    // EditAllowed also refuses while a recording plays.
    int32_t layer = paper_->ActiveLayerIndex();
    SEdgeRect rect;
    // The layer index and rectangle receive the undo's results, which are not used further here.
    return EditAllowed() && paper_->Undo(image_, layer, rect);
}

bool CanvasWindow::Redo()
{
    int32_t layer = paper_->ActiveLayerIndex();
    SEdgeRect rect;
    return EditAllowed() && paper_->Redo(image_, layer, rect);
}

// A paper that is not recording has nothing to save and returns false.
bool CanvasWindow::SaveRecording(const QString &path, bool sealed)
{
    if (!paper_->Recording())
        return false;
    // What could be redone is not part of the recording.
    while (paper_->UndoManager() && paper_->UndoManager()->CanRedo())
        paper_->UndoManager()->DropRedo();
    paper_->Events().DiscardRedo();
    const events::EventFileHeader header{paper_->Width(), paper_->Height()};
    // The header carries the paper size, and a non-zero code is shown in the warning.
    const int code = events::SaveEventFile(workers_, path.toStdString(), paper_->Events(), header, true, nullptr, sealed);
    if (code != events::event_file::kOk) {
        messages_.Warning(path.toStdString() + " の保存に失敗しました! (err=" + std::to_string(code) + ")");
        return false;
    }
    return true;
}

// A scroll position inside the margin shows the paper shifted right or down; beyond it, the paper
// is scrolled. With a margin of 960, position 400 gives offset 560 and origin 0, while position
// 1460 at zoom 2 gives offset 0 and origin 250.
void CanvasWindow::PlaceView()
{
    PaperView &view = paper_->view;
    const auto place = [&](int position, int32_t &offset, int32_t &origin) {
        if (position < margin_) {
            offset = margin_ - position;
            origin = 0;
        } else {
            offset = 0;
            origin = int32_t(float(position - margin_) / view.ZoomFactor());
        }
    };
    place(horizontalScrollBar()->value(), view.windowOffsetX, view.originX);
    place(verticalScrollBar()->value(), view.windowOffsetY, view.originY);
}

// The total length is the paper side times the zoom plus two margins. For width 1000, zoom 2,
// margin 960 and a client of 800, that is 3920, a range of 0 to 3120, and a page step of 800.
void CanvasWindow::UpdateScrollRanges()
{
    const float z = paper_->view.ZoomFactor();
    const auto range = [&](QScrollBar *bar, int32_t side, int client) {
        const int total = int(std::lround(float(side) * z)) + 2 * margin_;
        bar->setRange(0, std::max(0, total - client));
        bar->setPageStep(client);
        bar->setSingleStep(16);
    };
    range(horizontalScrollBar(), paper_->Width(), viewport()->width());
    range(verticalScrollBar(), paper_->Height(), viewport()->height());
    // setRange may have clamped a scroll value, so the view is placed again.
    PlaceView();
}

void CanvasWindow::ZoomAtCentre(bool in)
{
    PaperView &view = paper_->view;
    if (view.Rotated()) {
        // A turned view zooms about its centre, which stays where it is.
        if (in ? view.ZoomIn() : view.ZoomOut()) {
            ViewChanged();
            UpdateTitle();
        }
        return;
    }
    // The client size is halved as an integer first, so an odd width of 801 gives a centre of 400.
    float x = float(ClientWidth() / 2), y = float(ClientHeight() / 2);
    view.WindowToPaper(ClientWidth(), ClientHeight(), x, y);
    if (!(in ? view.ZoomIn() : view.ZoomOut()))
        return;
    // Clamping keeps the new centre on the paper, even when the window's centre lay in the margin.
    x = std::clamp(x, 0.0f, float(paper_->Width())), y = std::clamp(y, 0.0f, float(paper_->Height()));
    UpdateScrollRanges();
    CentreOn(x, y);
    UpdateTitle();
}

// A turned view always zooms about its centre instead.
void CanvasWindow::ZoomAt(float x, float y, bool in)
{
    PaperView &view = paper_->view;
    if (view.Rotated())
        return ZoomAtCentre(in);
    float px = x, py = y;
    view.WindowToPaper(ClientWidth(), ClientHeight(), px, py);
    if (!(in ? view.ZoomIn() : view.ZoomOut()))
        return;
    // The point under the pointer stays there.
    px = std::clamp(px, 0.0f, float(paper_->Width())), py = std::clamp(py, 0.0f, float(paper_->Height()));
    UpdateScrollRanges();
    // The new centre is the pointer's paper point plus the pointer's window distance from the
    // centre, divided by the new zoom. At zoom 2, with x = 100 on a width of 800 and paper point
    // 50, the centre becomes 200, and the pointer still shows 50.
    CentreOn(px + (float(ClientWidth() / 2) - x) / view.ZoomFactor(), py + (float(ClientHeight() / 2) - y) / view.ZoomFactor());
    UpdateTitle();
}

void CanvasWindow::Pan(float dx, float dy)
{
    // A turned view pans in paper units, so the pixels are divided by the zoom.
    if (paper_->view.Rotated()) {
        const float z = paper_->view.ZoomFactor();
        paper_->view.PanRotated(dx / z, dy / z);
        return ViewChanged();
    }
    // The values move opposite to the drag, so the paper follows the pointer; scrollContentsBy
    // then places the view.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(std::lround(dx)));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - int(std::lround(dy)));
}

// The pointer is built from the keyboard's current modifiers and the held Space, so the cursor
// matches what a press would do. Any cursor without a mapping shows as a cross.
void CanvasWindow::ShowCursor(QPointF at)
{
    PointerEvent pointer = PointerOf(at, QGuiApplication::keyboardModifiers(), 1, spaceHeld_);
    Qt::CursorShape shape = Qt::CrossCursor;
    switch (controller_->Cursor(pointer)) {
    case CursorId::Arrow: shape = Qt::ArrowCursor; break;
    case CursorId::Hand:
    case CursorId::Move: shape = Qt::OpenHandCursor; break;
    case CursorId::IBeam: shape = Qt::IBeamCursor; break;
    case CursorId::Spoit:
    case CursorId::Spuit:
    case CursorId::SpuitPlus:
    case CursorId::SpuitMinus: shape = Qt::PointingHandCursor; break;
    case CursorId::MoveSel:
    case CursorId::MoveBoth: shape = Qt::SizeAllCursor; break;
    default: shape = Qt::CrossCursor; break;
    }
    viewport()->setCursor(shape);
}

void CanvasWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // Without a paper, only the background is painted.
    if (!paper_) {
        painter.fillRect(event->rect(), QColor::fromRgb(kBackground));
        return;
    }
    const bool antsShown = AntsShown();
    if (antsShown)
        ants_.Trace(*paper_, ClientWidth(), ClientHeight(), event->rect(), controller_->SelectionShift());
    else
        ants_.Clear();
    // A step of the ants' march repaints only pixels the ants cover: they are all the paint.
    if (antsShown && ants_.Cover(event->region())) {
        ants_.Paint(painter);
        return;
    }
    const QRegion &region = event->region();
    const auto paintPaper = [&](const QRect &rect) {
        painter.fillRect(rect, QColor::fromRgb(kBackground));
        // The paper rectangle under the damaged part of the window.
        const PaintJob job = paper_->PaintRect(PaperRectOf(rect), ClientWidth(), ClientHeight());
        const QRect target(job.window.left, job.window.top, job.window.right - job.window.left, job.window.bottom - job.window.top);
        painter.save();
        painter.setClipRect(rect);
        // Composite paints use the paper rectangle as their source. The view image is already in
        // window coordinates, so the target is its own source.
        if (job.source == PaintJob::Source::Composite) {
            const QRect source(job.paper.left, job.paper.top, job.paper.right - job.paper.left, job.paper.bottom - job.paper.top);
            PaintBottomUp(painter, paper_->Composite(), target, source);
        } else if (job.source == PaintJob::Source::ViewImage) {
            PaintBottomUp(painter, paper_->ViewImage(), target, target);
        }
        painter.restore();
    };
    // Beyond 64 rectangles, one bounding box is painted instead of many small ones.
    if (region.rectCount() <= kMostPaintedRects)
        for (const QRect &rect : region)
            paintPaper(rect);
    else
        paintPaper(region.boundingRect());
    if (!textPreview_.isNull()) {
        painter.save();
        // The preview patch lies in paper coordinates and is drawn through the paper-to-window
        // transform, so it follows the zoom and the turn.
        painter.setTransform(PaperToWindow());
        painter.drawImage(QPointF(textPreviewRect_.left, textPreviewRect_.top), textPreview_);
        painter.restore();
    }
    const std::vector<ToolOverlay> figures = controller_->Overlays();
    PaintFigures(painter, figures, PaperOutline());
    // Whatever is drawn over the paper now is what the next change must repaint.
    overlayShown_ += FigureRegion(figures);
    if (antsShown) {
        ants_.Paint(painter);
        overlayShown_ += ants_.Region();
    }
}

// The corners go round in order, so a turned view shows the paper as a turned quadrilateral.
QPolygonF CanvasWindow::PaperOutline() const
{
    QPolygonF outline;
    const float w = float(paper_->Width()), h = float(paper_->Height());
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}}) {
        paper_->view.PaperToWindow(ClientWidth(), ClientHeight(), x, y);
        outline << QPointF(x, y);
    }
    return outline;
}

// The transform is built from where the view sends (0,0), (1,0) and (0,1). The differences give
// the images of the two unit steps, and the first point gives the shift.
QTransform CanvasWindow::PaperToWindow() const
{
    std::array<QPointF, 3> mapped;
    for (auto [i, x, y] : {std::tuple{0, 0.0f, 0.0f}, {1, 1.0f, 0.0f}, {2, 0.0f, 1.0f}}) {
        paper_->view.PaperToWindow(ClientWidth(), ClientHeight(), x, y);
        mapped[size_t(i)] = QPointF(x, y);
    }
    const QPointF across = mapped[1] - mapped[0], down = mapped[2] - mapped[0];
    return QTransform(across.x(), across.y(), down.x(), down.y(), mapped[0].x(), mapped[0].y());
}

void CanvasWindow::SetTextOpen(bool open)
{
    textOpen_ = open;
    if (!open) {
        // An empty patch clears the preview and repaints where it lay.
        ShowTextPreview({}, {});
        RefreshOverlay(); // the text may have made a selection
    }
    // What may be done with the picture changed, and a step may have ended.
    if (stepMayHaveEnded)
        stepMayHaveEnded();
}

void CanvasWindow::ShowTextPreview(const QImage &patch, const SEdgeRect &paperRect)
{
    // The old area is repainted before being replaced and the new one after, so moving the preview
    // leaves nothing behind.
    if (!textPreview_.isNull())
        viewport()->update(WindowRectOf(textPreviewRect_));
    textPreview_ = patch;
    textPreviewRect_ = paperRect;
    if (!textPreview_.isNull())
        viewport()->update(WindowRectOf(textPreviewRect_));
}

bool CanvasWindow::AntsShown() const
{
    // The ants need a paper with ants and a selection marked visible.
    return paper_ && paper_->HasAnts() && (paper_->SelectionFlags() & UndoPaper::kSelectionVisible);
}

QRegion CanvasWindow::OverlayRegion()
{
    QRegion region = FigureRegion(controller_->Overlays());
    if (AntsShown()) {
        // The ants are traced for the whole viewport, not for a damaged part.
        ants_.Trace(*paper_, ClientWidth(), ClientHeight(), viewport()->rect(), controller_->SelectionShift());
        region += ants_.Region();
    }
    return region;
}

void CanvasWindow::RefreshOverlay()
{
    // Until the controller exists there is nothing to overlay.
    if (!controller_)
        return;
    const QRegion now = OverlayRegion();
    // Repainting the old and new regions together erases outlines that have moved or gone.
    viewport()->update(overlayShown_ + now);
    overlayShown_ = now;
    // The ants' timer runs only while ants are shown.
    if (AntsShown() && !antTimer_.isActive())
        antTimer_.start();
    else if (!AntsShown())
        antTimer_.stop();
}

void CanvasWindow::MarchAnts()
{
    // The timer stops itself once the ants are gone.
    if (!AntsShown()) {
        antTimer_.stop();
        return;
    }
    paper_->AdvanceAnts();
    ants_.Trace(*paper_, ClientWidth(), ClientHeight(), viewport()->rect(), controller_->SelectionShift());
    // Only the ants' pixels are repainted, which the shortcut in paintEvent recognises.
    viewport()->update(ants_.Region());
}

void CanvasWindow::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (!paper_)
        return;
    UpdateScrollRanges();
    // Only the first resize centres the paper; later resizes keep the scroll position.
    if (!placed_) {
        // The first size the window gets shows the paper's centre in the middle.
        placed_ = true;
        CentreOn(float(paper_->Width()) / 2, float(paper_->Height()) / 2);
    }
}

void CanvasWindow::CentreOn(float x, float y)
{
    const float z = paper_->view.ZoomFactor();
    // Paper x becomes x * zoom + margin - half the client. For x = 500, zoom 2, margin 960 and
    // width 800 that is 1560; setValue clamps it to the range.
    horizontalScrollBar()->setValue(int(x * z) + margin_ - ClientWidth() / 2);
    verticalScrollBar()->setValue(int(y * z) + margin_ - ClientHeight() / 2);
    // setValue calls no scrollContentsBy when the value is unchanged, so the view is placed
    // explicitly.
    PlaceView();
    viewport()->update();
}

// Qt's deltas are ignored: PlaceView reads the scroll bars, and the whole viewport is repainted.
void CanvasWindow::scrollContentsBy(int, int)
{
    PlaceView();
    viewport()->update();
}

QRect CanvasWindow::WindowRectOf(const SEdgeRect &rect) const
{
    const Bounds box = MappedBounds(float(rect.left), float(rect.top), float(rect.right), float(rect.bottom), [this](float &x, float &y) {
        paper_->view.PaperToWindow(ClientWidth(), ClientHeight(), x, y);
    });
    // The window rectangle is grown one pixel on each side around the mapped box.
    return QRect(QPoint(int(box.left) - 1, int(box.top) - 1), QPoint(int(box.right) + 1, int(box.bottom) + 1));
}

SEdgeRect CanvasWindow::PaperRectOf(const QRect &window) const
{
    // A QRect's right and bottom are inclusive, so 1 is added to make them exclusive edges.
    const Bounds box = MappedBounds(float(window.left()), float(window.top()), float(window.right() + 1), float(window.bottom() + 1),
                                    [this](float &x, float &y) { paper_->view.WindowToPaper(ClientWidth(), ClientHeight(), x, y); });
    return {int32_t(box.left), int32_t(box.top), int32_t(box.right), int32_t(box.bottom)};
}

void CanvasWindow::InvalidateRect(const SEdgeRect &rect)
{
    viewport()->update(WindowRectOf(rect));
    RefreshPreviewWindow();
}

void CanvasWindow::InvalidateAll()
{
    viewport()->update();
    RefreshPreviewWindow();
}

void CanvasWindow::SetModified(bool modified)
{
    modified_ = modified;
    // Qt shows the modified mark where the title holds "[*]".
    setWindowModified(modified);
}

void CanvasWindow::UpdateTitle()
{
    if (Paused())
        setWindowTitle(QString::fromStdString(titleText_(PausedPlaybackTitle(paper_->name, player_->ProgressPercent(), playClock_.elapsed()))));
    else if (Playing())
        setWindowTitle(QString::fromStdString(titleText_(PlaybackTitle(paper_->name, player_->ProgressPercent(), playClock_.elapsed()))));
    else
        setWindowTitle(QString::fromStdString(paper_->Title()) + QStringLiteral("[*]"));
}

void CanvasWindow::BeginWait() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void CanvasWindow::EndWait() { QGuiApplication::restoreOverrideCursor(); }

void CanvasWindow::Beep() { QApplication::beep(); }

void CanvasWindow::mousePressEvent(QMouseEvent *event)
{
    controller_->MouseDown(ButtonOf(event->button()), PointerOf(event->position(), event->modifiers(), 1, spaceHeld_));
}

void CanvasWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The cursor shape follows the tool only while no button is held, so a drag keeps its cursor.
    if (event->buttons() == Qt::NoButton)
        ShowCursor(event->position());
    controller_->MouseMove(PointerOf(event->position(), event->modifiers(), 1, spaceHeld_));
}

void CanvasWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    controller_->DoubleClick(ButtonOf(event->button()), PointerOf(event->position(), event->modifiers(), 1, spaceHeld_));
    if (stepMayHaveEnded)
        stepMayHaveEnded();
}

void CanvasWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button belongs to the tool while the tool uses it; the menu key always opens
    // the menu.
    if (!contextMenuAsked || (event->reason() == QContextMenuEvent::Mouse && controller_->TakesRightButton()))
        return;
    // The controller receives the right button's release before the menu opens, so its press does
    // not stay open.
    if (event->reason() == QContextMenuEvent::Mouse)
        controller_->MouseUp(MouseButton::Right, PointerOf(event->pos(), event->modifiers(), 1, spaceHeld_));
    contextMenuAsked(event->globalPos());
    event->accept();
}

void CanvasWindow::ToolChanged()
{
    // The tool is told where the pointer is now, taken from the global cursor.
    const QPointF at = viewport()->mapFromGlobal(QCursor::pos());
    controller_->ToolChanged(PointerOf(at, QGuiApplication::keyboardModifiers(), 1, spaceHeld_));
    ShowCursor(at);
}

void CanvasWindow::mouseReleaseEvent(QMouseEvent *event)
{
    controller_->MouseUp(ButtonOf(event->button()), PointerOf(event->position(), event->modifiers(), 1, spaceHeld_));
    if (stepMayHaveEnded)
        stepMayHaveEnded();
}

void CanvasWindow::TabletPoint(QPointF screen, float pressure)
{
    const PointerEvent pointer = PointerOf(viewport()->mapFromGlobal(screen), QGuiApplication::keyboardModifiers(), pressure, spaceHeld_, true);
    // A tablet point while the left button is not held becomes a press; later points are moves.
    if (controller_->InputFlags() & input_flag::kLeft)
        controller_->MouseMove(pointer);
    else
        controller_->MouseDown(MouseButton::Left, pointer);
}

void CanvasWindow::TabletUp(QPointF screen)
{
    // The release carries pressure 0, and is sent only if a press was sent.
    if (controller_->InputFlags() & input_flag::kLeft)
        controller_->MouseUp(MouseButton::Left, PointerOf(viewport()->mapFromGlobal(screen), QGuiApplication::keyboardModifiers(), 0, spaceHeld_, true));
    if (stepMayHaveEnded)
        stepMayHaveEnded();
}

void CanvasWindow::tabletEvent(QTabletEvent *event)
{
    // Accepted, so that no mouse events are made from it; the pressure goes with the points.
    event->accept();
    // When tabletInput is set, it receives every tablet event, and nothing here handles them.
    if (tabletInput)
        return tabletInput(*event);
    if (event->type() == QEvent::TabletRelease)
        TabletUp(event->globalPosition());
    else if (event->type() == QEvent::TabletPress || event->type() == QEvent::TabletMove)
        TabletPoint(event->globalPosition(), float(event->pressure()));
}

void CanvasWindow::wheelEvent(QWheelEvent *event)
{
    // Wheel down zooms in, up zooms out, about the window's centre.
    if (event->angleDelta().y() != 0)
        ZoomAtCentre(event->angleDelta().y() < 0);
    event->accept();
}

void CanvasWindow::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeated releases are ignored, so holding Space keeps it held.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        spaceHeld_ = false;
    ShowCursor(viewport()->mapFromGlobal(QCursor::pos()));
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CanvasWindow::keyPressEvent(QKeyEvent *event)
{
    // While the text window is open, keys are ignored here so they reach the text.
    if (textOpen_)
        return event->ignore();
    // Qt reports no Space modifier: the window keeps it, as the other keys are kept for it.
    // Space also finishes a figure built click by click.
    if (event->key() == Qt::Key_Space) {
        spaceHeld_ = true;
        ShowCursor(viewport()->mapFromGlobal(QCursor::pos()));
        controller_->Key(CanvasKey::Space, ModifiersOf(event->modifiers()), event->isAutoRepeat());
        if (stepMayHaveEnded)
            stepMayHaveEnded();
        return event->accept();
    }
    ShowCursor(viewport()->mapFromGlobal(QCursor::pos()));
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool ctrlShift = ctrl && (event->modifiers() & Qt::ShiftModifier);
    // Ctrl+F6 goes to the next picture's window, with Shift to the one before.
    if (event->key() == Qt::Key_F6 && ctrl) {
        // The chain of parents is searched for the multi-document area that holds this window.
        for (QWidget *up = parentWidget(); up; up = up->parentWidget())
            if (auto *area = qobject_cast<QMdiArea *>(up)) {
                ctrlShift ? area->activatePreviousSubWindow() : area->activateNextSubWindow();
                break;
            }
        return event->accept();
    }
    // Keys without a canvas meaning go to the scroll area, which may scroll with them.
    CanvasKey key = CanvasKey::Other;
    switch (event->key()) {
    case Qt::Key_E: key = ctrlShift ? CanvasKey::ToggleSelectionEnabled : CanvasKey::Other; break;
    case Qt::Key_H: key = ctrlShift ? CanvasKey::ToggleSelectionShown : CanvasKey::Other; break;
    case Qt::Key_Backspace: key = CanvasKey::Backspace; break;
    case Qt::Key_Delete: key = CanvasKey::Delete; break;
    case Qt::Key_Insert: key = CanvasKey::Insert; break;
    case Qt::Key_Escape: key = CanvasKey::Escape; break;
    case Qt::Key_F5: key = CanvasKey::ZoomIn; break;
    case Qt::Key_F6: key = CanvasKey::ZoomOut; break;
    case Qt::Key_Plus:
    // Plus and Equal both zoom in with Ctrl, so it works with or without Shift.
    case Qt::Key_Equal: key = ctrl ? CanvasKey::ZoomIn : CanvasKey::Other; break;
    case Qt::Key_Minus: key = ctrl ? CanvasKey::ZoomOut : CanvasKey::Other; break;
    default: break;
    }
    if (key == CanvasKey::Other) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    controller_->Key(key, ModifiersOf(event->modifiers()), event->isAutoRepeat());
    event->accept();
    if (stepMayHaveEnded)
        stepMayHaveEnded();
}

void CanvasWindow::closeEvent(QCloseEvent *event)
{
    // A replay is stopped first (after its question); nothing goes while the player runs.
    if (Playing()) {
        // If Stop refuses, the window stays open.
        if (!player_->Stop()) {
            event->ignore();
            return;
        }
        playTimer_.stop();
        player_.reset();
    }
    // A locked paper closes without asking.
    if (modified_ && !paper_->locked) {
        const std::string question = "\"" + paper_->name + "\" は変更されています。\r保存しますか？";
        const MessageAnswer answer = messages_.Ask(question, MessageButtons::YesNoCancel);
        // Cancel keeps the window, and so does Yes when saveAs is missing or fails. No closes
        // without saving.
        if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && !(saveAs && saveAs()))) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace pv
