// TabletState: tablet samples turned into strokes, the eraser switch and its restore.
#include "tools/TabletState.h"

#include "tools/PenKinds.h"

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

// The screen pixel that holds a coordinate, or nothing when the coordinate is no pixel at all:
// drivers pass their numbers through unchecked, and converting a NaN or a value beyond int to
// int is undefined.
std::optional<int> ScreenPixel(float v)
{
    const double pixel = std::floor(static_cast<double>(v));
    if (!(pixel >= -2147483648.0 && pixel <= 2147483647.0)) {
        return std::nullopt;
    }
    return static_cast<int>(pixel);
}

} // namespace

void TabletState::Feed(const TabletSample &sample)
{
    if (!sample.proximity) {
        LeaveProximity();
        return;
    }
    inProximity_ = true;

    const float x = sample.x + originX_, y = sample.y + originY_;
    if (!ScreenPixel(x) || !ScreenPixel(y) || std::isnan(sample.pressure)) {
        return;
    }
    // A sample taken while there is no canvas, or while its window moves, belongs to no point
    // of the paper.
    if (!target_.HasActiveCanvas() || target_.CanvasMovingOrSizing()) {
        return;
    }
    const float pressure = std::clamp(sample.pressure, 0.0f, 1.0f);
    if (pressure > 0) {
        Draw(x, y, pressure);
        return;
    }
    // A lifted stylus still ends the stroke during playback or over another window, so that a
    // stroke never stays open; only a modal tool keeps the pointer to itself.
    if (!target_.ModalToolActive()) {
        target_.StrokeUp(x, y);
    }
    // The switch is made while the eraser end hovers, so the pen is the eraser before it touches.
    if (sample.inverted) {
        SwitchToEraser();
    }
}

void TabletState::SetOrigin(float x, float y)
{
    originX_ = x;
    originY_ = y;
}

void TabletState::LeaveProximity()
{
    inProximity_ = false;
    // Turning the stylus round takes it out of range, so leaving is when the tip end gets its
    // pen back. Cleared before the pen window is told, so that whatever it does cannot see the
    // switch still active.
    if (switchedFrom_) {
        const uint8_t kind = *switchedFrom_;
        switchedFrom_.reset();
        target_.SelectPenKind(kind);
    }
}

void TabletState::Draw(float x, float y, float pressure)
{
    // Pressing over a window that lies in front of the canvas must not draw beneath it.
    if (target_.ModalToolActive() || target_.CanvasPlaying()
        || !target_.CanvasIsWindowAt(*ScreenPixel(x), *ScreenPixel(y))) {
        return;
    }
    target_.StrokePoint(x, y, pressure);
    target_.MoveCanvasCursor(x, y);
}

void TabletState::SwitchToEraser()
{
    // A replay chooses its own pens; an eraser already chosen, or a switch already made, must
    // not overwrite the kind to go back to.
    if (target_.CanvasPlaying() || switchedFrom_ || target_.PenKind() == kPenEraser) {
        return;
    }
    switchedFrom_ = target_.PenKind();
    target_.SelectPenKind(kPenEraser);
}

} // namespace pv
