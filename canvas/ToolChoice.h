// Which tool is in effect beyond the one chosen in the tool window: the tool the modifier keys
// lend for a press or for the cursor, the middle button's tool, switching to a borrowed tool
// and back, and the cursor the canvas shows.
#pragma once

#include "canvas/CModeMngr.h"

#include <optional>

namespace pv {

// What the modifier rules look at besides the current tool.
struct ToolSituation {
    uint8_t modifiers = 0;            // modifier::k...
    bool selectionPresent = false;    // the paper has a selection
    bool selectionHasContent = false; // some mask of the selection holds a pixel
    bool overSelectedPixel = false;   // the pointer is over a selected pixel
};

// The tool the held modifiers lend in place of current for a left press (and show as the
// cursor); nothing when they lend none. In the selection group a press on a selected pixel
// without Shift or Ctrl moves the selection, as its cursor says.
std::optional<ToolMode> ModifierTool(ToolMode current, const ToolSituation &situation);

// The cursor for the current tool, or for the one the modifiers lend.
CursorId CursorFor(ToolMode current, const ToolSituation &situation);

// The tool of a middle-button choice (0..10, named by kMiddleButtonFunctions); nothing for
// another value.
std::optional<ToolMode> MiddleButtonTool(int32_t choice);

// A tool lent for one drag, and the chosen one to go back to.
class TemporaryTool {
public:
    bool Active() const { return chosen_.has_value(); }
    // Switches modes to tool and remembers what to go back to; false, changing nothing, when a
    // tool is already lent or the tool's group may not run during the replay.
    bool Make(CModeMngr &modes, ToolMode tool, bool playing);
    // Goes back to the chosen tool; the lent tool's group gets back the sub-mode it had, so a
    // borrowed tool never changes what the tool window would select. Nothing when none is lent.
    void Restore(CModeMngr &modes);

private:
    std::optional<ToolMode> chosen_;
    ToolMode lentGroupBefore_;
};

} // namespace pv
