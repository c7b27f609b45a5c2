// The tools that change only the view: zoom at a click; pan, turn and the pen-radius drag.
#include "canvas/ToolHandlers.h"

#include <cmath>
#include <numbers>

namespace pv {

namespace {

constexpr float kMinPenRadius = 0.1f, kMaxPenRadius = 200;

} // namespace

void ZoomTool::Press(const PointerEvent &event)
{
    work_.window.ZoomAt(event.x, event.y, work_.modes.SubModeOf(tool_group::kZoom) == sub_mode::kZoomIn);
}

void ViewTool::Press(const PointerEvent &)
{
    subMode_ = work_.modes.SubModeOf(tool_group::kView);
    startDegrees_ = work_.paper.view.Degrees();
    startRadius_ = work_.pen.maxRadius();
    if (subMode_ != sub_mode::kPenRadius)
        work_.SuspendSmooth();
}

void ViewTool::Drag(const PointerEvent &event)
{
    if (event.SamePlace(work_.last))
        return;
    const PointerEvent &press = work_.press;
    switch (subMode_) {
    case sub_mode::kPan:
        work_.window.Pan(event.x - work_.last.x, event.y - work_.last.y);
        break;
    case sub_mode::kRotate: {
        // The angle the pointer has swept about the window's centre since the press.
        const float cx = float(work_.window.ClientWidth() / 2), cy = float(work_.window.ClientHeight() / 2);
        const double ax = press.x - cx, ay = press.y - cy, bx = event.x - cx, by = event.y - cy;
        const double swept = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        work_.window.Rotate(float(startDegrees_ - swept * 180 / std::numbers::pi));
        break;
    }
    case sub_mode::kPenRadius: {
        const float radius = (event.x - press.x) / work_.paper.view.ZoomFactor() / 2 + startRadius_;
        if (radius >= kMinPenRadius && radius <= kMaxPenRadius) {
            work_.pen.SetMaxRadius(radius);
            work_.window.PenChanged();
        }
        break;
    }
    default:
        break;
    }
}

void ViewTool::Release(const PointerEvent &)
{
    work_.RestoreSmooth();
    // A click with the turning tool sets the view upright again.
    if (subMode_ == sub_mode::kRotate && !(work_.flags & input_flag::kMoved))
        work_.window.Rotate(0);
}

bool ViewTool::Key(CanvasKey key)
{
    if (key != CanvasKey::Escape || !(work_.flags & (input_flag::kLeft | input_flag::kMiddle)))
        return false;
    if (subMode_ == sub_mode::kRotate)
        work_.window.Rotate(startDegrees_);
    return true;
}

void ViewTool::Cancel()
{
    work_.RestoreSmooth();
}

} // namespace pv
