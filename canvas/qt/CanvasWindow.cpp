// The canvas window: painting the paper, scrolling, input and the close question.
#include "CanvasWindow.h"

#include "BottomUpImage.h"

#include "events/EventFileIo.h"
#include "raster/TTC.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTabletEvent>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace pv {

namespace {

constexpr QRgb kBackground = 0xFF808080;

uint8_t ModifiersOf(Qt::KeyboardModifiers keys)
{
    return uint8_t(((keys & Qt::ShiftModifier) ? modifier::kShift : 0) | ((keys & Qt::ControlModifier) ? modifier::kCtrl : 0) |
                   ((keys & Qt::AltModifier) ? modifier::kAlt : 0));
}

PointerEvent PointerOf(const QPointF &at, Qt::KeyboardModifiers keys, float pressure = 1, bool space = false)
{
    return {float(at.x()), float(at.y()), pressure, uint8_t(ModifiersOf(keys) | (space ? modifier::kSpace : 0))};
}

} // namespace

CanvasWindow::CanvasWindow(TStroke &pen, MessageHost &messages, int threads)
    : pen_(pen), messages_(messages), workers_(threads)
{
    setAttribute(Qt::WA_DeleteOnClose);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // the cursor follows the tool under the pointer
    setFocusPolicy(Qt::StrongFocus);
    const QScreen *screen = QGuiApplication::primaryScreen();
    margin_ = (screen ? screen->availableGeometry().width() : 1024) / 2;
}

CanvasWindow::~CanvasWindow() = default;

CanvasWindow *CanvasWindow::NewPicture(const QString &name, int32_t width, int32_t height, int32_t dpi, TStroke &pen,
                                       MessageHost &messages, int threads)
{
    auto *window = new CanvasWindow(pen, messages, threads);
    window->paper_ = TPaper::CreatePaper(*window, 8, pen);
    if (!window->paper_ || !window->paper_->InitPaper(name.toStdString(), window->image_, dpi, width, height, width, height)) {
        delete window;
        return nullptr;
    }
    window->paper_->view.backdrop = kBackground & 0xFFFFFF;
    window->controller_ = std::make_unique<CanvasController>(*window->paper_, window->image_, pen, *window);
    window->UpdateScrollRanges();
    window->UpdateTitle();
    return window;
}

CanvasWindow *CanvasWindow::PlayRecording(const QString &path, TStroke &pen, MessageHost &messages, int threads)
{
    auto *window = new CanvasWindow(pen, messages, threads);
    window->paper_ = TPaper::CreatePaper(*window, 8, pen);
    if (!window->paper_) {
        delete window;
        return nullptr;
    }
    window->paper_->view.backdrop = kBackground & 0xFFFFFF;
    window->player_ = std::make_unique<EventPlayer>(*window->paper_, window->image_, pen);
    const PlaybackStart start = window->player_->StartPlayback(path.toStdString());
    if (start != PlaybackStart::Started) {
        messages.Warning(PlaybackStartMessage(start));
        delete window;
        return nullptr;
    }
    window->controller_ = std::make_unique<CanvasController>(*window->paper_, window->image_, pen, *window);
    window->UpdateScrollRanges();
    window->playClock_.start();
    window->playTimer_.setInterval(0);
    QObject::connect(&window->playTimer_, &QTimer::timeout, window, [window] { window->PlaySome(); });
    window->playTimer_.start();
    window->UpdateTitle();
    return window;
}

void CanvasWindow::PlaySome()
{
    QElapsedTimer slice;
    slice.start();
    PlaybackStep step = PlaybackStep::Stepped;
    while (slice.elapsed() < 15 && step == PlaybackStep::Stepped)
        step = player_->Step(playClock_.elapsed());
    const uint32_t hints = player_->TakeRedrawHints();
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
    if (playClock_.elapsed() - lastTitleMs_ >= 1000) {
        lastTitleMs_ = playClock_.elapsed();
        UpdateTitle();
    }
}

void CanvasWindow::EndPlayback(bool finished)
{
    playTimer_.stop();
    const bool appending = finished && player_->EnterAppendMode();
    setWindowTitle(QString::fromStdString(
        EndedPlaybackTitle(paper_->name, player_->Interrupted(), playClock_.elapsed(), appending)));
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
    if (Playing() && player_->Stop())
        EndPlayback(true);
}

void CanvasWindow::StopRecording(const std::function<void()> &saveEvents)
{
    if (!Playing() && !controller_->StrokeInProgress())
        paper_->Events().AskAndStopRecording(saveEvents);
}

void CanvasWindow::ZoomCancel()
{
    if (paper_->view.ZoomStepIndex() == 0)
        return;
    paper_->view.SetZoomStep(0);
    UpdateScrollRanges();
    CentreOn(float(paper_->Width()) / 2, float(paper_->Height()) / 2);
    UpdateTitle();
}

void CanvasWindow::SetSmooth(bool smooth)
{
    paper_->view.smooth = smooth;
    paper_->ShowChanges(ClientWidth(), ClientHeight(), true);
    viewport()->update();
}

void CanvasWindow::SetGrid(bool visible, int32_t spacingX, int32_t spacingY)
{
    paper_->SetGrid(visible, spacingX, true, spacingY);
    viewport()->update();
}

bool CanvasWindow::Undo()
{
    if (Playing())
        return false;
    int32_t layer = paper_->ActiveLayerIndex();
    SEdgeRect rect;
    return EditAllowed() && paper_->Undo(image_, layer, rect);
}

bool CanvasWindow::Redo()
{
    if (Playing())
        return false;
    int32_t layer = paper_->ActiveLayerIndex();
    SEdgeRect rect;
    return EditAllowed() && paper_->Redo(image_, layer, rect);
}

bool CanvasWindow::SaveRecording(const QString &path)
{
    if (!paper_->Recording())
        return false;
    // What could be redone is not part of the recording.
    while (paper_->UndoManager() && paper_->UndoManager()->CanRedo())
        paper_->UndoManager()->DropRedo();
    paper_->Events().DiscardRedo();
    const events::EventFileHeader header{paper_->Width(), paper_->Height()};
    const int code = events::SaveEventFile(workers_, path.toStdString(), paper_->Events(), header, true, nullptr, false);
    if (code != events::event_file::kOk) {
        messages_.Warning(path.toStdString() + " の保存に失敗しました! (err=" + std::to_string(code) + ")");
        return false;
    }
    return true;
}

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
    PlaceView();
}

void CanvasWindow::ZoomAtCentre(bool in)
{
    PaperView &view = paper_->view;
    float x = float(ClientWidth() / 2), y = float(ClientHeight() / 2);
    view.WindowToPaper(ClientWidth(), ClientHeight(), x, y);
    if (!(in ? view.ZoomIn() : view.ZoomOut()))
        return;
    x = std::clamp(x, 0.0f, float(paper_->Width())), y = std::clamp(y, 0.0f, float(paper_->Height()));
    UpdateScrollRanges();
    CentreOn(x, y);
    UpdateTitle();
}

void CanvasWindow::ZoomAt(float x, float y, bool in)
{
    PaperView &view = paper_->view;
    float px = x, py = y;
    view.WindowToPaper(ClientWidth(), ClientHeight(), px, py);
    if (!(in ? view.ZoomIn() : view.ZoomOut()))
        return;
    // The point under the pointer stays there.
    px = std::clamp(px, 0.0f, float(paper_->Width())), py = std::clamp(py, 0.0f, float(paper_->Height()));
    UpdateScrollRanges();
    CentreOn(px + (float(ClientWidth() / 2) - x) / view.ZoomFactor(), py + (float(ClientHeight() / 2) - y) / view.ZoomFactor());
    UpdateTitle();
}

void CanvasWindow::Pan(float dx, float dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(std::lround(dx)));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - int(std::lround(dy)));
}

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
    painter.fillRect(event->rect(), QColor::fromRgb(kBackground));
    if (!paper_)
        return;
    // The paper rectangle under the damaged part of the window.
    float x0 = float(event->rect().left()), y0 = float(event->rect().top());
    float x1 = float(event->rect().right() + 1), y1 = float(event->rect().bottom() + 1);
    paper_->view.WindowToPaper(ClientWidth(), ClientHeight(), x0, y0);
    paper_->view.WindowToPaper(ClientWidth(), ClientHeight(), x1, y1);
    const SEdgeRect wanted{int32_t(std::floor(x0)), int32_t(std::floor(y0)), int32_t(std::ceil(x1)), int32_t(std::ceil(y1))};
    const PaintJob job = paper_->PaintRect(wanted, ClientWidth(), ClientHeight());
    const QRect target(job.window.left, job.window.top, job.window.right - job.window.left, job.window.bottom - job.window.top);
    if (job.source == PaintJob::Source::Composite) {
        const QRect source(job.paper.left, job.paper.top, job.paper.right - job.paper.left, job.paper.bottom - job.paper.top);
        PaintBottomUp(painter, paper_->Composite(), target, source);
    } else if (job.source == PaintJob::Source::ViewImage) {
        PaintBottomUp(painter, paper_->ViewImage(), target, target);
    }
}

void CanvasWindow::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (!paper_)
        return;
    UpdateScrollRanges();
    if (!placed_) {
        // The first size the window gets shows the paper's centre in the middle.
        placed_ = true;
        CentreOn(float(paper_->Width()) / 2, float(paper_->Height()) / 2);
    }
}

void CanvasWindow::CentreOn(float x, float y)
{
    const float z = paper_->view.ZoomFactor();
    horizontalScrollBar()->setValue(int(x * z) + margin_ - ClientWidth() / 2);
    verticalScrollBar()->setValue(int(y * z) + margin_ - ClientHeight() / 2);
    PlaceView();
    viewport()->update();
}

void CanvasWindow::scrollContentsBy(int, int)
{
    PlaceView();
    viewport()->update();
}

void CanvasWindow::InvalidateRect(const SEdgeRect &rect)
{
    float x0 = float(rect.left), y0 = float(rect.top), x1 = float(rect.right), y1 = float(rect.bottom);
    paper_->view.PaperToWindow(ClientWidth(), ClientHeight(), x0, y0);
    paper_->view.PaperToWindow(ClientWidth(), ClientHeight(), x1, y1);
    viewport()->update(QRect(QPoint(int(std::floor(x0)) - 1, int(std::floor(y0)) - 1),
                             QPoint(int(std::ceil(x1)) + 1, int(std::ceil(y1)) + 1)));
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
    setWindowModified(modified);
}

void CanvasWindow::UpdateTitle()
{
    if (Paused())
        setWindowTitle(QString::fromStdString(PausedPlaybackTitle(paper_->name, player_->ProgressPercent(), playClock_.elapsed())));
    else if (Playing())
        setWindowTitle(QString::fromStdString(PlaybackTitle(paper_->name, player_->ProgressPercent(), playClock_.elapsed())));
    else
        setWindowTitle(QString::fromStdString(paper_->Title()) + QStringLiteral("[*]"));
}

void CanvasWindow::BeginWait() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void CanvasWindow::EndWait() { QGuiApplication::restoreOverrideCursor(); }

void CanvasWindow::Beep() { QApplication::beep(); }

void CanvasWindow::mousePressEvent(QMouseEvent *event)
{
    const MouseButton button = event->button() == Qt::RightButton    ? MouseButton::Right
                               : event->button() == Qt::MiddleButton ? MouseButton::Middle
                                                                     : MouseButton::Left;
    controller_->MouseDown(button, PointerOf(event->position(), event->modifiers(), 1, spaceHeld_));
}

void CanvasWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return ShowCursor(event->position());
    controller_->MouseMove(PointerOf(event->position(), event->modifiers(), 1, spaceHeld_));
}

void CanvasWindow::mouseReleaseEvent(QMouseEvent *event)
{
    const MouseButton button = event->button() == Qt::RightButton    ? MouseButton::Right
                               : event->button() == Qt::MiddleButton ? MouseButton::Middle
                                                                     : MouseButton::Left;
    controller_->MouseUp(button, PointerOf(event->position(), event->modifiers(), 1, spaceHeld_));
}

void CanvasWindow::TabletPoint(QPointF screen, float pressure)
{
    const PointerEvent pointer = PointerOf(viewport()->mapFromGlobal(screen), QGuiApplication::keyboardModifiers(), pressure, spaceHeld_);
    if (controller_->InputFlags() & input_flag::kLeft)
        controller_->MouseMove(pointer);
    else
        controller_->MouseDown(MouseButton::Left, pointer);
}

void CanvasWindow::TabletUp(QPointF screen)
{
    if (controller_->InputFlags() & input_flag::kLeft)
        controller_->MouseUp(MouseButton::Left, PointerOf(viewport()->mapFromGlobal(screen), QGuiApplication::keyboardModifiers(), 0, spaceHeld_));
}

void CanvasWindow::tabletEvent(QTabletEvent *event)
{
    // Accepted, so that no mouse events are made from it; the pressure goes with the points.
    event->accept();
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
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        spaceHeld_ = false;
    ShowCursor(viewport()->mapFromGlobal(QCursor::pos()));
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CanvasWindow::keyPressEvent(QKeyEvent *event)
{
    // Qt reports no Space modifier: the window keeps it, as the other keys are kept for it.
    if (event->key() == Qt::Key_Space) {
        spaceHeld_ = true;
        ShowCursor(viewport()->mapFromGlobal(QCursor::pos()));
        return event->accept();
    }
    ShowCursor(viewport()->mapFromGlobal(QCursor::pos()));
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    CanvasKey key = CanvasKey::Other;
    switch (event->key()) {
    case Qt::Key_Backspace: key = CanvasKey::Backspace; break;
    case Qt::Key_Delete: key = CanvasKey::Delete; break;
    case Qt::Key_Insert: key = CanvasKey::Insert; break;
    case Qt::Key_F5: key = CanvasKey::ZoomIn; break;
    case Qt::Key_F6: key = ctrl ? CanvasKey::Other : CanvasKey::ZoomOut; break;
    case Qt::Key_Plus:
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
}

void CanvasWindow::closeEvent(QCloseEvent *event)
{
    // A replay is stopped first (after its question); nothing goes while the player runs.
    if (Playing()) {
        if (!player_->Stop()) {
            event->ignore();
            return;
        }
        playTimer_.stop();
        player_.reset();
    }
    if (modified_ && !paper_->locked) {
        const std::string question = "\"" + paper_->name + "\" は変更されています。\r保存しますか？";
        const MessageAnswer answer = messages_.Ask(question, MessageButtons::YesNoCancel);
        // Saving the picture itself comes with the file commands; until then Yes keeps the window.
        if (answer != MessageAnswer::No) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace pv
