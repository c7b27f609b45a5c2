// The eyedropper: a click takes the colour under it, the left button as the main colour, the
// right as the second; hovering shows the colour in the option window.
#include "canvas/ToolHandlers.h"

namespace pv {

void EyedropperTool::Press(const PointerEvent &event) { work_.PickColour(event, false); }

void EyedropperTool::RightPress(const PointerEvent &event) { work_.PickColour(event, true); }

void EyedropperTool::Hover(const PointerEvent &event) { work_.ShowColourUnder(event); }

} // namespace pv
