// The modifier rules, the middle button's tools, lending a tool and the cursor choice.
#include "canvas/ToolChoice.h"
#include "canvas/CanvasInput.h"

#include <array>

namespace pv {

using namespace tool_group;
using namespace sub_mode;

namespace {

// By choice, in the order of the settings dialog's list.
constexpr std::array<ToolMode, 11> kMiddleButtonTools = {{
    {kView, kPan},
    {kView, kRotate},
    {kView, kPenRadius},
    {kMove, kMoveLayer},
    {kMove, kGradation},
    {kFigureFill, kRectangle},
    {kFigureFill, kFreehand},
    {kFill, kFloodFill},
    {kSelection, kRectangle},
    {kSelection, kFreehand},
    {kFill, kMagicWand},
}};

// The magic wand is exactly the fill group's kMagicWand sub-mode.
bool IsMagicWand(ToolMode mode)
{
    return mode == ToolMode{kFill, kMagicWand};
}

// The tools whose result joins the selection by the keys held: the wand and text into the selection.
bool CombinesWithSelection(ToolMode mode)
{
    return IsMagicWand(mode) || mode == ToolMode{kText, kTextInSelection};
}

} // namespace

std::optional<ToolMode> ModifierTool(ToolMode current, const ToolSituation &situation)
{
    const bool shift = situation.modifiers & modifier::kShift, ctrl = situation.modifiers & modifier::kCtrl;
    const bool alt = situation.modifiers & modifier::kAlt, space = situation.modifiers & modifier::kSpace;
    // The checks run in order and the first match wins, so Ctrl in the zoom group only swaps
    // sub-modes 0 and 1. As another example, Shift+Space outside the selection group gives the
    // eyedropper, not the pan tool.
    if (ctrl && current.group == kZoom)
        return ToolMode{kZoom, 1 - current.subMode};
    // Shift adds to a selection in the selection group, with the wand and with text into the
    // selection, so it cannot pick a colour there.
    if (shift && !alt && current.group != kSelection && !(CombinesWithSelection(current) && situation.selectionPresent))
        return ToolMode{kEyedropper, 0};
    // Space alone pans. Space with Ctrl zooms, out with Alt and in without it.
    if (space) {
        if (!ctrl)
            return ToolMode{kView, kPan};
        return ToolMode{kZoom, alt ? kZoomOut : kZoomIn};
    }
    // Alt is reached here only without Space, and it rotates the view, or sets the pen radius when
    // Ctrl is also held.
    if (alt)
        return ToolMode{kView, ctrl ? kPenRadius : kRotate};
    // A press on a selected pixel with no modifier moves the selection.
    if (!ctrl && !shift && current.group == kSelection && situation.overSelectedPixel)
        return ToolMode{kMove, kMoveSelection};
    return std::nullopt;
}

CursorId CursorFor(ToolMode current, const ToolSituation &situation)
{
    // The cursor follows the lent tool; for example, Space over any tool shows the pan cursor.
    const ToolMode mode = ModifierTool(current, situation).value_or(current);
    const bool shift = situation.modifiers & modifier::kShift, ctrl = situation.modifiers & modifier::kCtrl;
    if (mode.group == kZoom)
        return mode.subMode == kZoomIn ? CursorId::Plus : CursorId::Minus;
    if (mode.group == kSelection && situation.selectionPresent) {
        // A selection whose masks hold no pixel shows the plain cross, whatever keys are held.
        if (!situation.selectionHasContent)
            return CursorId::Cross;
        if (shift)
            return CursorId::CrossPlus;
        if (ctrl)
            return CursorId::CrossMinus;
        return situation.overSelectedPixel ? CursorId::MoveSel : CursorId::Cross;
    }
    if (IsMagicWand(mode) && situation.selectionPresent)
        return shift ? CursorId::WandPlus : ctrl ? CursorId::WandMinus : CursorId::Wand;
    if (mode.group == kMove && mode.subMode == kMoveSelection)
        return CursorId::MoveSel;
    if (mode.group == kMove && mode.subMode == kMoveLayerAndSelection)
        return CursorId::MoveBoth;
    const int tool = ToolShownFor(mode);
    // A mode with no shown tool gets the arrow.
    return tool < 0 ? CursorId::Arrow : kTools[tool].cursor;
}

std::optional<ToolMode> MiddleButtonTool(int32_t choice)
{
    // The valid range 0 to 10 comes from the array's size, not from a separate constant.
    if (choice < 0 || choice >= static_cast<int32_t>(kMiddleButtonTools.size()))
        return std::nullopt;
    return kMiddleButtonTools[choice];
}

bool TemporaryTool::Make(CModeMngr &modes, ToolMode tool, bool playing)
{
    // Refusing while a tool is already lent keeps the first saved tool, so lending twice cannot
    // lose the way back.
    if (Active() || !GroupAllowed(tool.group, playing))
        return false;
    const ToolMode chosen = modes.Current();
    // Saved before SetTool changes that group's sub-mode.
    const ToolMode lentGroupBefore{tool.group, modes.SubModeOf(tool.group)};
    if (!modes.SetTool(tool.group, tool.subMode))
        return false;
    // Stored only after SetTool succeeds, so a failed switch leaves Active false and nothing to
    // restore.
    chosen_ = chosen;
    lentGroupBefore_ = lentGroupBefore;
    return true;
}

void TemporaryTool::Restore(CModeMngr &modes)
{
    if (!Active())
        return;
    // The lent group's sub-mode is restored first and the chosen tool second. This way the chosen
    // tool is current at the end, even when both are in the same group.
    modes.SetTool(lentGroupBefore_.group, lentGroupBefore_.subMode);
    modes.SetTool(chosen_->group, chosen_->subMode);
    // Clearing chosen_ makes Active false, so a second Restore does nothing.
    chosen_.reset();
}

} // namespace pv
