// The brush: the pen draws along the drag; the right button may pick a colour.
#include "canvas/ToolHandlers.h"

namespace pv {

void BrushTool::Press(const PointerEvent &event)
{
    const SFillPoint p = work_.PaperPoint(event);
    work_.stroke.Down(p.x, p.y, event.pressure, event.modifiers, work_.window.Playing());
}

void BrushTool::Drag(const PointerEvent &event)
{
    work_.window.ShowPointer(work_.PaperPixel(event));
    const SFillPoint p = work_.PaperPoint(event);
    work_.stroke.Move(p.x, p.y, event.pressure);
    work_.AutoScroll(event);
}

void BrushTool::Release(const PointerEvent &event)
{
    const SFillPoint p = work_.PaperPoint(event);
    work_.stroke.Up(p.x, p.y);
    work_.RestoreSmooth();
}

void BrushTool::RightPress(const PointerEvent &event)
{
    if (work_.settings.useRBtnColPicker)
        work_.PickColour(event, event.modifiers & modifier::kShift);
}

void BrushTool::Cancel()
{
    // The stroke drawn so far stays: it ends as one step with its undo record.
    const SFillPoint p = work_.PaperPoint(work_.last);
    work_.stroke.Up(p.x, p.y);
}

} // namespace pv
