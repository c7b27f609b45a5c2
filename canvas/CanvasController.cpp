// The canvas controller's dispatch of buttons, moves and keys.
#include "canvas/CanvasController.h"

namespace pv {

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

void CanvasController::CancelDrag()
{
    // The stroke drawn so far stays: it ends as one step with its undo record.
    if (stroke_.Drawing())
        stroke_.Up(lastX_, lastY_);
    lent_.Restore(modes_);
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
    windowX_ = event.x, windowY_ = event.y;
    ToPaper(event, lastX_, lastY_);
    switch (tool.group) {
    case tool_group::kBrush:
        stroke_.Down(lastX_, lastY_, event.pressure, event.modifiers, window_.Playing());
        break;
    case tool_group::kZoom:
        window_.ZoomAt(event.x, event.y, tool.subMode == sub_mode::kZoomIn);
        break;
    default:
        break;
    }
}

void CanvasController::MouseMove(const PointerEvent &event)
{
    if (!(flags_ & input_flag::kLeft) && !((flags_ & input_flag::kMiddle) && lent_.Active()))
        return;
    flags_ |= input_flag::kMoved;
    const ToolMode tool = modes_.Current();
    if (tool.group == tool_group::kView && tool.subMode == sub_mode::kPan) {
        window_.Pan(event.x - windowX_, event.y - windowY_);
        windowX_ = event.x, windowY_ = event.y;
        return;
    }
    float x, y;
    ToPaper(event, x, y);
    if (stroke_.Move(x, y, event.pressure))
        lastX_ = x, lastY_ = y;
}

void CanvasController::MouseUp(MouseButton button, const PointerEvent &event)
{
    const uint16_t flag = button == MouseButton::Left ? input_flag::kLeft : button == MouseButton::Middle ? input_flag::kMiddle : 0;
    if (!(flags_ & flag))
        return;
    float x, y;
    ToPaper(event, x, y);
    stroke_.Up(x, y);
    lent_.Restore(modes_);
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
    case CanvasKey::Other:
        return;
    }
}

} // namespace pv
