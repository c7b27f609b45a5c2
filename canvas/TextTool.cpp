// The text group: a click places the text, on the layer or into the selection.
#include "canvas/ToolHandlers.h"

namespace pv {

void TextTool::Press(const PointerEvent &event)
{
    work_.window.PlaceText({work_.LayerPixel(event), work_.modes.SubModeOf(tool_group::kText) == sub_mode::kTextInSelection,
                            work_.CombineMode(event.modifiers)});
}

} // namespace pv
