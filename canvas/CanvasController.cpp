// The canvas controller's dispatch of buttons, moves and keys.
#include "canvas/CanvasController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pv {

namespace {

constexpr float kMinPenRadius = 0.1f, kMaxPenRadius = 200;

} // namespace

void CanvasController::ToPaper(const PointerEvent &event, float &x, float &y) const
{
    x = event.x, y = event.y;
    paper_.view.WindowToPaper(window_.ClientWidth(), window_.ClientHeight(), x, y);
}

ToolSituation CanvasController::SituationAt(const PointerEvent &event) const
{
    ToolSituation s;
    s.modifiers = event.modifiers;
    const CMaskData *mask = paper_.CurrentMask();
    s.selectionPresent = paper_.selectionEnabled && mask && mask->IsPresent();
    s.selectionHasContent = s.selectionPresent;
    if (s.selectionPresent) {
        float x, y;
        ToPaper(event, x, y);
        s.overSelectedPixel = mask->ValueAt(int32_t(x), int32_t(y)) != 0;
    }
    return s;
}

CursorId CanvasController::Cursor(const PointerEvent &event) const { return CursorFor(modes_.Current(), SituationAt(event)); }

PointerEvent CanvasController::Offset(PointerEvent event) const
{
    if (event.tablet)
        event.x += tabletOffsetX_, event.y += tabletOffsetY_;
    return event;
}

void CanvasController::EndDrag()
{
    if (smoothSuspended_)
        window_.SuspendSmooth(false);
    smoothSuspended_ = false;
    tabletOffsetX_ = tabletOffsetY_ = 0;
    lent_.Restore(modes_);
}

void CanvasController::CancelDrag()
{
    // The stroke drawn so far stays: it ends as one step with its undo record.
    if (stroke_.Drawing())
        stroke_.Up(lastX_, lastY_);
    EndDrag();
    flags_ &= uint16_t(~(input_flag::kLeft | input_flag::kRight | input_flag::kMiddle | input_flag::kPressed));
}

void CanvasController::MouseDown(MouseButton button, const PointerEvent &event)
{
    const uint16_t held = input_flag::kLeft | input_flag::kRight | input_flag::kMiddle;
    if (flags_ & held) {
        CancelDrag();
        window_.Beep();
        return;
    }
    if (button == MouseButton::Right)
        return;
    if (button == MouseButton::Middle) {
        // The middle button lends the tool the settings name, for this drag.
        const std::optional<ToolMode> tool = MiddleButtonTool(middleButtonChoice);
        if (!tool || !lent_.Make(modes_, *tool, window_.Playing())) {
            window_.Beep();
            return;
        }
        flags_ = uint16_t((flags_ | input_flag::kMiddle | input_flag::kPressed) & ~input_flag::kMoved);
        return Press(event);
    }
    flags_ = uint16_t((flags_ | input_flag::kLeft | input_flag::kPressed) & ~input_flag::kMoved);
    if (const std::optional<ToolMode> lent = ModifierTool(modes_.Current(), SituationAt(event), ToolQuery::Press))
        lent_.Make(modes_, *lent, window_.Playing());
    Press(event);
}

void CanvasController::Press(const PointerEvent &event)
{
    const ToolMode tool = modes_.Current();
    if (!GroupAllowed(tool.group, window_.Playing())) {
        CancelDrag();
        window_.Beep();
        return;
    }
    windowX_ = pressX_ = event.x, windowY_ = pressY_ = event.y;
    ToPaper(event, lastX_, lastY_);
    switch (tool.group) {
    case tool_group::kBrush:
        stroke_.Down(lastX_, lastY_, event.pressure, event.modifiers, window_.Playing());
        break;
    case tool_group::kZoom:
        window_.ZoomAt(event.x, event.y, tool.subMode == sub_mode::kZoomIn);
        break;
    case tool_group::kView:
        startDegrees_ = paper_.view.Degrees();
        startRadius_ = pen_.maxRadius();
        if (tool.subMode != sub_mode::kPenRadius) {
            window_.SuspendSmooth(true);
            smoothSuspended_ = true;
        }
        break;
    default:
        break;
    }
}

void CanvasController::ViewDrag(ToolMode tool, const PointerEvent &event)
{
    if (event.x == windowX_ && event.y == windowY_)
        return;
    switch (tool.subMode) {
    case sub_mode::kPan:
        window_.Pan(event.x - windowX_, event.y - windowY_);
        break;
    case sub_mode::kRotate: {
        // The angle the pointer has swept about the window's centre since the press.
        const float cx = float(window_.ClientWidth() / 2), cy = float(window_.ClientHeight() / 2);
        const double ax = pressX_ - cx, ay = pressY_ - cy, bx = event.x - cx, by = event.y - cy;
        const double swept = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        window_.Rotate(float(startDegrees_ - swept * 180 / std::numbers::pi));
        break;
    }
    case sub_mode::kPenRadius: {
        const float radius = (event.x - pressX_) / paper_.view.ZoomFactor() / 2 + startRadius_;
        if (radius >= kMinPenRadius && radius <= kMaxPenRadius) {
            pen_.SetMaxRadius(radius);
            window_.PenChanged();
        }
        break;
    }
    default:
        break;
    }
    windowX_ = event.x, windowY_ = event.y;
}

void CanvasController::AutoScroll(const PointerEvent &event)
{
    if (!autoScroll)
        return;
    const float dx = std::clamp(event.x, 0.0f, float(window_.ClientWidth() - 1)) - event.x;
    const float dy = std::clamp(event.y, 0.0f, float(window_.ClientHeight() - 1)) - event.y;
    if (dx == 0 && dy == 0)
        return;
    if (!smoothSuspended_) {
        window_.SuspendSmooth(true);
        smoothSuspended_ = true;
    }
    // The paper point under the pointer moves by (dx, dy); so does the pointer, which keeps
    // it under the pen. A stylus cannot be moved: its later points are moved instead.
    window_.Pan(dx, dy);
    if (event.tablet)
        tabletOffsetX_ += dx, tabletOffsetY_ += dy;
    else
        window_.MoveCursorBy(dx, dy);
}

void CanvasController::MouseMove(const PointerEvent &input)
{
    if (!(flags_ & input_flag::kLeft) && !((flags_ & input_flag::kMiddle) && lent_.Active()))
        return;
    const PointerEvent event = Offset(input);
    flags_ |= input_flag::kMoved;
    const ToolMode tool = modes_.Current();
    if (tool.group == tool_group::kView)
        return ViewDrag(tool, event);
    if (tool.group != tool_group::kBrush)
        return;
    float x, y;
    ToPaper(event, x, y);
    if (stroke_.Move(x, y, event.pressure))
        lastX_ = x, lastY_ = y;
    AutoScroll(event);
}

void CanvasController::MouseUp(MouseButton button, const PointerEvent &input)
{
    const uint16_t flag = button == MouseButton::Left ? input_flag::kLeft : button == MouseButton::Middle ? input_flag::kMiddle : 0;
    if (!(flags_ & flag))
        return;
    const PointerEvent event = Offset(input);
    const ToolMode tool = modes_.Current();
    float x, y;
    ToPaper(event, x, y);
    stroke_.Up(x, y);
    // A click with the turning tool sets the view upright again.
    if (tool.group == tool_group::kView && tool.subMode == sub_mode::kRotate && !(flags_ & input_flag::kMoved))
        window_.Rotate(0);
    EndDrag();
    flags_ &= uint16_t(~(flag | input_flag::kPressed));
}

void CanvasController::Key(CanvasKey key, uint8_t, bool autoRepeat)
{
    if (autoRepeat)
        return;
    switch (key) {
    case CanvasKey::ZoomIn:
    case CanvasKey::ZoomOut:
        window_.ZoomAtCentre(key == CanvasKey::ZoomIn);
        return;
    case CanvasKey::Backspace:
    case CanvasKey::Delete: {
        if (!EditAllowed())
            return;
        const CMaskData *mask = paper_.CurrentMask();
        if (paper_.selectionEnabled && mask && mask->IsPresent())
            paper_.EraseSelection(image_, pen_, true);
        else
            paper_.ClearLayer(image_, paper_.ActiveLayerIndex(), true);
        return;
    }
    case CanvasKey::Insert:
        if (EditAllowed())
            paper_.FillLayer(image_, pen_, pen_.color(), true);
        return;
    case CanvasKey::Escape: {
        const ToolMode tool = modes_.Current();
        if (!(flags_ & (input_flag::kLeft | input_flag::kMiddle)) || tool.group != tool_group::kView)
            return;
        if (tool.subMode == sub_mode::kRotate)
            window_.Rotate(startDegrees_);
        CancelDrag();
        return;
    }
    case CanvasKey::Other:
        return;
    }
}

} // namespace pv
