// The canvas controller's dispatch of buttons, moves and keys.
#include "canvas/CanvasController.h"

namespace pv {

void CanvasController::ToPaper(const PointerEvent &event, float &x, float &y) const
{
    x = event.x, y = event.y;
    paper_.view.WindowToPaper(window_.ClientWidth(), window_.ClientHeight(), x, y);
}

void CanvasController::CancelDrag()
{
    // The stroke drawn so far stays: it ends as one step with its undo record.
    if (stroke_.Drawing())
        stroke_.Up(lastX_, lastY_);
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
    if (button != MouseButton::Left)
        return;
    flags_ = uint16_t((flags_ | input_flag::kLeft | input_flag::kPressed) & ~input_flag::kMoved);
    ToPaper(event, lastX_, lastY_);
    if (!stroke_.Down(lastX_, lastY_, event.pressure, event.modifiers, window_.Playing()) && window_.Playing())
        window_.Beep();
}

void CanvasController::MouseMove(const PointerEvent &event)
{
    if (!(flags_ & input_flag::kLeft))
        return;
    flags_ |= input_flag::kMoved;
    float x, y;
    ToPaper(event, x, y);
    if (stroke_.Move(x, y, event.pressure))
        lastX_ = x, lastY_ = y;
}

void CanvasController::MouseUp(MouseButton button, const PointerEvent &event)
{
    if (button != MouseButton::Left || !(flags_ & input_flag::kLeft))
        return;
    float x, y;
    ToPaper(event, x, y);
    stroke_.Up(x, y);
    flags_ &= uint16_t(~(input_flag::kLeft | input_flag::kPressed));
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
