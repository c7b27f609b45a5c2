// The tool mode manager and the tool in effect: the tool table selected and shown back (keep
// tools keeping the group's sub-mode when they show it), the tools the modifiers lend, lending a tool for a drag
// and giving it back, the middle button's choices, and the canvas cursor.
#include "app/EnvSettings.h"
#include "canvas/CModeMngr.h"
#include "canvas/CanvasInput.h"
#include "canvas/ToolChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace pv::test {
namespace {

using namespace tool_group;
using namespace sub_mode;
using modifier::kAlt, modifier::kCtrl, modifier::kShift, modifier::kSpace;

// Prints an optional tool mode as "group/sub-mode" numbers, or "none" when empty. Tests compare
// these strings rather than the optionals, so a failure shows both modes readably. The uint8_t
// group is promoted to int by std::to_string, so it prints as a number and not as a character.
std::string Describe(std::optional<ToolMode> mode)
{
    return mode ? std::to_string(mode->group) + "/" + std::to_string(mode->subMode) : "none";
}

TEST(ModeMngr, StartsWithTheBrushAndFloodFill)
{
    // A default-built manager has the brush group current and remembers sub-mode 0 for every group
    // except fill, which starts at flood fill.
    const CModeMngr modes;
    EXPECT_EQ(kBrush, modes.Group());
    for (uint8_t group = 0; group < kCount; ++group)
        EXPECT_EQ(group == kFill ? kFloodFill : 0, modes.SubModeOf(group)) << "group " << int(group);
}

TEST(ModeMngr, SubModeCountsByGroup)
{
    // Indexed by group, so this table's order must follow the group constants; each entry is how
    // many sub-modes SubModeCount reports for that group.
    const int32_t counts[kCount] = {1, 2, 1, 3, 4, 6, 5, 4, 4, 2};
    for (uint8_t group = 0; group < kCount; ++group)
        EXPECT_EQ(counts[group], SubModeCount(group)) << "group " << int(group);
    // A group at or past kCount has no sub-modes, so its count is 0 rather than an error.
    EXPECT_EQ(0, SubModeCount(kCount));
}

// Each tool is selected from another group whose sub-mode was set first, so a keep tool shows
// that it kept it; the tool window then shows the tool for the resulting sub-mode.
TEST(ModeMngr, ToolsSelectTheirGroupAndSubModeAndAreShownBack)
{
    // Fields: tool is the index passed to SelectTool; remembered is the sub-mode first set on the
    // target group; group and subMode are the expected current mode; shown is what CurrentTool
    // reports back. Some tools keep a remembered sub-mode only when it is one of theirs. Tool 12
    // keeps a remembered polyline but turns a remembered rectangle into a straight line, and tool
    // 8 keeps move-layer-and-selection but turns move-selection into move-layer.
    const struct {
        int tool;
        int32_t remembered;
        uint8_t group;
        int32_t subMode;
        int shown;
    } cases[] = {
        {0, 0, kBrush, 0, 0},
        {1, kPenRadius, kView, kRotate, 1},
        {2, kRotate, kView, kPan, 2},
        {3, kMagicWand, kFill, kClearLayer, 3},
        {4, kFillLayer, kFill, kFloodFill, 4},
        {5, kZoomOut, kZoom, kZoomIn, 5},
        {6, kZoomIn, kZoom, kZoomOut, 6},
        {7, kMoveLayer, kMove, kCut, 7},
        {8, kMoveLayerAndSelection, kMove, kMoveLayerAndSelection, 8},
        {8, kMoveSelection, kMove, kMoveLayer, 8}, // moving the selection has no button of its own
        {9, 0, kEyedropper, 0, 9},
        {10, kPolygon, kFigureStroke, kPolygon, 10},
        {11, kEllipse, kFigureFill, kEllipse, 11},
        {12, kPolyline, kFigureStroke, kPolyline, 12},
        {12, kRectangle, kFigureStroke, kStraightLine, 12},
        {13, kRectangle, kFigureFill, kFreehand, 13},
        {14, kTextInSelection, kText, kTextOnLayer, 14},
        {15, kTextOnLayer, kText, kTextInSelection, 15},
        {16, kFreehand, kSelection, kRectangle, 16},
        {16, kEllipse, kSelection, kEllipse, 16},
        {17, kPolygon, kSelection, kPolygon, 17},
        {17, kRectangle, kSelection, kPolygon, 17},
        {18, kFloodFill, kFill, kMagicWand, 18},
        {19, kMoveLayer, kMove, kGradation, 19},
        {20, kCut, kMove, kCrop, 20},
    };
    // A fresh manager per case, so no sub-mode remembered by an earlier case leaks into the next.
    for (const auto &c : cases) {
        CModeMngr modes;
        // Stores the remembered sub-mode in the target group and makes that group current.
        ASSERT_TRUE(modes.SetTool(c.group, c.remembered));
        // Moves away to another group (text, or the brush when the target is text itself), so
        // SelectTool has to switch groups and read back the sub-mode stored just before.
        ASSERT_TRUE(modes.SetTool(c.group == kText ? kBrush : kText, kKeep));
        ASSERT_TRUE(modes.SelectTool(c.tool));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((ToolMode{c.group, c.subMode}), modes.Current()) << "tool " << c.tool;
        // CurrentTool maps the resulting mode back to a tool index. Move-selection has no tool of
        // its own and is replaced by move-layer, so tool 8 still shows 8.
        EXPECT_EQ(c.shown, modes.CurrentTool()) << "tool " << c.tool;
    }
}

TEST(ModeMngr, OutOfRangeGroupsSubModesAndToolsChangeNothing)
{
    // Starts from view/rotate so each failed call can be checked against a known mode.
    CModeMngr modes;
    ASSERT_TRUE(modes.SetTool(kView, kRotate));
    const struct {
        uint8_t group;
        int32_t subMode;
    } cases[] = {{kCount, 0}, {kZoom, 2}, {kMove, 6}, {kView, -2}, {kBrush, 1}};
    // Each case is a group past the end, or a sub-mode outside the group's range. For example, the
    // brush has only sub-mode 0, so 1 is refused.
    for (const auto &c : cases) {
        // A refused SetTool returns false and must leave the current mode untouched, which the
        // next check confirms after every case.
        EXPECT_FALSE(modes.SetTool(c.group, c.subMode)) << int(c.group) << "/" << c.subMode;
        EXPECT_EQ((ToolMode{kView, kRotate}), modes.Current());
    }
    // Tool indices are valid only from 0 up to kToolCount minus one.
    EXPECT_FALSE(modes.SelectTool(-1));
    EXPECT_FALSE(modes.SelectTool(kToolCount));
    EXPECT_EQ((ToolMode{kView, kRotate}), modes.Current());
    // SubModeOf reports -1 for a group out of range instead of reading past the table.
    EXPECT_EQ(-1, modes.SubModeOf(kCount));
}

TEST(ModeMngr, OnlyZoomEyedropperAndViewRunDuringAReplay)
{
    // The second argument says whether a replay is running.
    for (uint8_t group = 0; group < kCount; ++group) {
        // Outside a replay, every group is allowed.
        EXPECT_TRUE(GroupAllowed(group, false)) << "group " << int(group);
        // During a replay, only the zoom, eyedropper and view groups stay allowed; every other
        // group is refused.
        EXPECT_EQ(group == kZoom || group == kEyedropper || group == kView, GroupAllowed(group, true))
            << "group " << int(group);
    }
}

// CaptionOf gives each tool a caption and a hint. Tools 0 and 20 have two different parts. Tools 3
// and 13 have a single text, which serves as both. An index of kToolCount yields two empty strings
// instead of failing.
TEST(ModeMngr, CaptionAndHintSplitAtTheBar)
{
    const struct {
        int tool;
        std::string_view caption, hint;
    } cases[] = {
        {0, "筆で描画(B)", "ｱｸﾃｨﾌﾞﾚｲﾔに筆で描画します"},
        {20, "ﾄﾘﾐﾝｸﾞ(C)", "矩形範囲に画像をﾄﾘﾐﾝｸﾞします"},
        {3, "ｱｸﾃｨﾌﾞﾚｲﾔをｸﾘｱします", "ｱｸﾃｨﾌﾞﾚｲﾔをｸﾘｱします"},
        {13, "囲んだ領域を塗りつぶします", "囲んだ領域を塗りつぶします"},
        {kToolCount, "", ""},
    };
    for (const auto &c : cases) {
        const ToolCaption text = CaptionOf(c.tool);
        EXPECT_EQ(c.caption, text.caption) << "tool " << c.tool;
        EXPECT_EQ(c.hint, text.hint) << "tool " << c.tool;
    }
}

// ModifierTool returns the tool that the held keys and the pointer's place lend over the current
// tool, or none. Space pans, Space+Ctrl zooms in, and Space+Ctrl+Alt zooms out. Alt rotates the
// view and Alt+Ctrl changes the pen radius. Shift lends the eyedropper. Alt wins over Shift, and
// Shift wins over Space. Ctrl alone lends nothing to the brush.
TEST(TemporaryTool, ModifiersLendTheirTool)
{
    const ToolMode brush{kBrush, 0}, wand{kFill, kMagicWand}, floodFill{kFill, kFloodFill};
    const ToolMode selection{kSelection, kRectangle}, zoomIn{kZoom, kZoomIn}, zoomOut{kZoom, kZoomOut};
    const ToolMode pan{kView, kPan}, eyedropper{kEyedropper, 0};
    // An empty optional stands for "no tool is lent".
    const std::optional<ToolMode> none;
    // Zoom cases: Ctrl lends the opposite zoom direction even with Space or Shift also held.
    // Selection cases: Shift lends nothing to the selection group, or to the wand while a
    // selection exists. Flood fill with a selection still gets the eyedropper.
    const struct {
        const char *name;
        ToolMode current;
        uint8_t modifiers;
        bool selectionPresent, overSelectedPixel;
        std::optional<ToolMode> lent;
    } cases[] = {
        {"nothing held", brush, 0, false, false, none},
        {"Space", brush, kSpace, false, false, pan},
        {"Space+Ctrl", brush, kSpace | kCtrl, false, false, zoomIn},
        {"Space+Ctrl+Alt", brush, kSpace | kCtrl | kAlt, false, false, zoomOut},
        {"Space+Alt", brush, kSpace | kAlt, false, false, pan},
        {"Alt", brush, kAlt, false, false, ToolMode{kView, kRotate}},
        {"Alt+Ctrl", brush, kAlt | kCtrl, false, false, ToolMode{kView, kPenRadius}},
        {"Ctrl alone", brush, kCtrl, false, false, none},
        {"Shift", brush, kShift, false, false, eyedropper},
        {"Shift+Space", brush, kShift | kSpace, false, false, eyedropper},
        {"Shift+Alt", brush, kShift | kAlt, false, false, ToolMode{kView, kRotate}},
        {"Shift in the selection group", selection, kShift, true, false, none},
        {"Shift, wand with a selection", wand, kShift, true, false, none},
        {"Shift, wand without a selection", wand, kShift, false, false, eyedropper},
        {"Shift, flood fill with a selection", floodFill, kShift, true, false, eyedropper},
        {"Ctrl, zoom in", zoomIn, kCtrl, false, false, zoomOut},
        {"Ctrl, zoom out", zoomOut, kCtrl, false, false, zoomIn},
        {"Ctrl+Space, zoom out", zoomOut, kCtrl | kSpace, false, false, zoomIn},
        {"Ctrl+Shift, zoom in", zoomIn, kCtrl | kShift, false, false, zoomOut},
        {"over the selection", selection, 0, true, true, ToolMode{kMove, kMoveSelection}},
        {"over the selection with Shift", selection, kShift, true, true, none},
        {"over the selection with Ctrl", selection, kCtrl, true, true, none},
        {"over the selection with the brush", brush, 0, true, true, none},
    };
    for (const auto &c : cases) {
        // The selection flag is passed twice, as both present and having content, so in this table
        // a present selection always has content.
        const ToolSituation situation{c.modifiers, c.selectionPresent, c.selectionPresent, c.overSelectedPixel};
        // Over a selected pixel with no key held, the selection group is lent move-selection.
        // Shift, Ctrl, or a tool from another group gets nothing there.
        EXPECT_EQ(Describe(c.lent), Describe(ModifierTool(c.current, situation))) << c.name;
    }
}

TEST(TemporaryTool, GivingBackRestoresTheChosenToolAndTheLentGroupsSubMode)
{
    CModeMngr modes;
    // Sets zoom out first, so the test can check that giving the tool back also restores the zoom
    // group's sub-mode, not just the current group.
    ASSERT_TRUE(modes.SetTool(kZoom, kZoomOut));
    ASSERT_TRUE(modes.SetTool(kSelection, kEllipse));
    TemporaryTool lent;
    // The last argument is the replay flag. Outside a replay, any group can be lent.
    ASSERT_TRUE(lent.Make(modes, {kZoom, kZoomIn}, false));
    EXPECT_TRUE(lent.Active());
    EXPECT_EQ((ToolMode{kZoom, kZoomIn}), modes.Current());

    // A second lend during the drag neither switches nor forgets what to go back to.
    EXPECT_FALSE(lent.Make(modes, {kView, kPan}, false));
    // The refused second lend leaves zoom in current and keeps the saved selection/ellipse to
    // return to.
    EXPECT_EQ((ToolMode{kZoom, kZoomIn}), modes.Current());

    lent.Restore(modes);
    EXPECT_FALSE(lent.Active());
    // Restore brings back the tool that was chosen before the lend.
    EXPECT_EQ((ToolMode{kSelection, kEllipse}), modes.Current());
    // It also restores the lent group's own sub-mode: lending zoom in did not overwrite the
    // zoom-out the user had chosen.
    EXPECT_EQ(kZoomOut, modes.SubModeOf(kZoom));

    // Restore with nothing lent is a no-op, so calling it twice is harmless.
    lent.Restore(modes); // nothing lent: nothing changes
    EXPECT_EQ((ToolMode{kSelection, kEllipse}), modes.Current());
}

TEST(TemporaryTool, WithinTheChosenGroupTheSubModeComesBack)
{
    CModeMngr modes;
    ASSERT_TRUE(modes.SetTool(kSelection, kEllipse));
    TemporaryTool lent;
    // Lending another sub-mode of the group already current still saves the group's own sub-mode.
    ASSERT_TRUE(lent.Make(modes, {kSelection, kFreehand}, false));
    EXPECT_EQ((ToolMode{kSelection, kFreehand}), modes.Current());
    // Giving back turns freehand back into the ellipse chosen earlier.
    lent.Restore(modes);
    EXPECT_EQ((ToolMode{kSelection, kEllipse}), modes.Current());
}

TEST(TemporaryTool, AGroupThatEditsIsNotLentDuringAReplay)
{
    CModeMngr modes;
    ASSERT_TRUE(modes.SetTool(kView, kRotate));
    TemporaryTool lent;
    // During a replay the move group is not allowed, so Make returns false, records nothing to
    // give back, and switches nothing.
    EXPECT_FALSE(lent.Make(modes, {kMove, kMoveLayer}, true));
    EXPECT_FALSE(lent.Active());
    EXPECT_EQ((ToolMode{kView, kRotate}), modes.Current());
    // The refused lend did not write into the move group's remembered sub-mode either.
    EXPECT_EQ(kMoveLayer, modes.SubModeOf(kMove));

    // View is allowed during a replay, so this lend succeeds, and Restore goes back to
    // view/rotate.
    EXPECT_TRUE(lent.Make(modes, {kView, kPan}, true));
    lent.Restore(modes);
    EXPECT_EQ((ToolMode{kView, kRotate}), modes.Current());
}

TEST(MiddleButton, ElevenChoicesWithTheirNames)
{
    const struct {
        ToolMode tool;
        std::string_view name;
    } choices[] = {
        {{kView, kPan}, "表示位置の移動"},
        {{kView, kRotate}, "表示の回転"},
        {{kView, kPenRadius}, "ﾍﾟﾝ半径の変更"},
        {{kMove, kMoveLayer}, "ﾚｲﾔの移動"},
        {{kMove, kGradation}, "ｸﾞﾗﾃﾞｰｼｮﾝ"},
        {{kFigureFill, kRectangle}, "矩形塗りつぶし"},
        {{kFigureFill, kFreehand}, "自由形状塗りつぶし"},
        {{kFill, kFloodFill}, "自動範囲塗りつぶし"},
        {{kSelection, kRectangle}, "矩形選択範囲"},
        {{kSelection, kFreehand}, "自由形状選択範囲"},
        {{kFill, kMagicWand}, "自動選択範囲"},
    };
    // The loop bound 11 must match both the expected table and kMiddleButtonFunctions; the names
    // are indexed in the same order as MiddleButtonTool's choices.
    for (int32_t choice = 0; choice < 11; ++choice) {
        EXPECT_EQ(Describe(choices[choice].tool), Describe(MiddleButtonTool(choice))) << "choice " << choice;
        EXPECT_EQ(choices[choice].name, kMiddleButtonFunctions[choice]) << "choice " << choice;
    }
    // Choices outside 0 to 10 give an empty optional, so a bad setting means no tool at all.
    EXPECT_FALSE(MiddleButtonTool(-1));
    EXPECT_FALSE(MiddleButtonTool(11));
}

// CursorFor picks a cursor from the current mode and the situation. Zoom shows plus or minus, and
// Ctrl flips it. The selection group shows a plain cross until its selection has content; then
// Shift adds a plus, Ctrl adds a minus, and a selected pixel under the pointer shows the
// move-selection cursor, with Shift winning over that. The wand shows its own plus and minus.
// Without a selection, Shift on the wand shows the eyedropper's cursor.
TEST(ModeMngrCursor, ByToolModifiersAndSelection)
{
    const ToolMode selection{kSelection, kPolygon}, wand{kFill, kMagicWand};
    const struct {
        const char *name;
        ToolMode current;
        uint8_t modifiers;
        bool selectionPresent, hasContent, overSelectedPixel;
        CursorId cursor;
    } cases[] = {
        {"zoom in", {kZoom, kZoomIn}, 0, false, false, false, CursorId::Plus},
        {"zoom out", {kZoom, kZoomOut}, 0, false, false, false, CursorId::Minus},
        {"zoom in, Ctrl", {kZoom, kZoomIn}, kCtrl, false, false, false, CursorId::Minus},
        {"selection group, no selection", selection, kShift, false, false, false, CursorId::Cross},
        {"selection group, empty selection", selection, kShift, true, false, false, CursorId::Cross},
        {"selection group, Shift", selection, kShift, true, true, false, CursorId::CrossPlus},
        {"selection group, Ctrl", selection, kCtrl, true, true, false, CursorId::CrossMinus},
        {"selection group, over a selected pixel", selection, 0, true, true, true, CursorId::MoveSel},
        {"selection group, Shift over a selected pixel", selection, kShift, true, true, true, CursorId::CrossPlus},
        {"selection group, outside the selection", selection, 0, true, true, false, CursorId::Cross},
        {"wand with a selection", wand, 0, true, true, false, CursorId::Wand},
        {"wand with a selection, Shift", wand, kShift, true, true, false, CursorId::WandPlus},
        {"wand with a selection, Ctrl", wand, kCtrl, true, true, false, CursorId::WandMinus},
        {"wand without a selection, Shift", wand, kShift, false, false, false, CursorId::Spuit},
        {"move layer", {kMove, kMoveLayer}, 0, false, false, false, CursorId::Move},
        {"move selection", {kMove, kMoveSelection}, 0, false, false, false, CursorId::MoveSel},
        {"move layer and selection", {kMove, kMoveLayerAndSelection}, 0, false, false, false, CursorId::MoveBoth},
        {"fill layer shows flood fill", {kFill, kFillLayer}, 0, false, false, false, CursorId::Bucket},
        {"pen radius", {kView, kPenRadius}, 0, false, false, false, CursorId::Hand},
        {"brush", {kBrush, 0}, 0, false, false, false, CursorId::Point2},
        {"brush, Space", {kBrush, 0}, kSpace, false, false, false, CursorId::Hand},
        {"text", {kText, kTextInSelection}, 0, false, false, false, CursorId::IBeam},
        {"invalid group", {kCount, 0}, 0, false, false, false, CursorId::Arrow},
        {"invalid sub-mode", {kFill, 4}, 0, false, false, false, CursorId::Arrow},
    };
    for (const auto &c : cases) {
        // Fields follow the order modifiers, selection present, has content, over a selected
        // pixel. Here the two selection flags vary separately, unlike in the lending test.
        const ToolSituation situation{c.modifiers, c.selectionPresent, c.hasContent, c.overSelectedPixel};
        // Compared as int so that a failing case prints the cursor numbers. Cases outside the
        // known groups or a group's sub-modes fall back to the arrow.
        EXPECT_EQ(int(c.cursor), int(CursorFor(c.current, situation))) << c.name;
    }
}

} // namespace
} // namespace pv::test
