// CModeMngr: which of the ten tool groups is current and which sub-mode each group is in, one
// per application. Holds the table of the 21 tools (group, sub-mode, cursor, hint text) the
// tool window shows, the way back from a group's sub-mode to the tool that shows it, and which
// groups may run while a recording is being replayed into the window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

namespace tool_group {
constexpr uint8_t kBrush = 0, kZoom = 1, kEyedropper = 2, kView = 3, kFill = 4, kMove = 5, kFigureStroke = 6,
                  kFigureFill = 7, kSelection = 8, kText = 9;
constexpr uint8_t kCount = 10;
} // namespace tool_group

// Sub-modes by group; the figure-fill and selection groups share the figure-stroke numbering
// for their first three, and number freehand 3.
namespace sub_mode {
constexpr int32_t kKeep = -1; // switch to the group and keep its remembered sub-mode
constexpr int32_t kZoomIn = 0, kZoomOut = 1;
constexpr int32_t kPan = 0, kRotate = 1, kPenRadius = 2;
constexpr int32_t kFillLayer = 0, kClearLayer = 1, kFloodFill = 2, kMagicWand = 3;
constexpr int32_t kMoveLayer = 0, kMoveSelection = 1, kMoveLayerAndSelection = 2, kGradation = 3, kCrop = 4, kCut = 5;
constexpr int32_t kRectangle = 0, kPolygon = 1, kEllipse = 2, kStraightLine = 3, kPolyline = 4, kFreehand = 3;
constexpr int32_t kTextOnLayer = 0, kTextInSelection = 1;
} // namespace sub_mode

// The canvas cursors: 5-27 are the program's own, the rest the system's.
enum class CursorId : uint8_t {
    Arrow = 0,
    Hand = 1,
    IBeam = 2,
    Plus = 5,
    Minus,
    Spoit,
    Point2,
    Dust,
    Filling,
    Cutter,
    Spuit,
    X,
    Put,
    Cross,
    CrossPlus,
    CrossMinus,
    Move,
    MoveSel,
    MoveBoth,
    Wand,
    WandPlus,
    WandMinus,
    Bucket,
    Crop,
    SpuitPlus,
    SpuitMinus, // 27
};

struct ToolMode {
    uint8_t group = tool_group::kBrush;
    int32_t subMode = 0;
    bool operator==(const ToolMode &) const = default;
};

struct ToolEntry {
    uint8_t group;
    int32_t subMode; // or sub_mode::kKeep
    CursorId cursor;
    // "caption|hint"; a text without the bar serves as both.
    const char *hintText;
};

constexpr int kToolCount = 21;
extern const std::array<ToolEntry, kToolCount> kTools;

struct ToolCaption {
    std::string_view caption, hint;
};
// The caption and the hint of a tool (0..20).
ToolCaption CaptionOf(int tool);
// A tool's "caption|hint" text split at the bar (a language table gives its own).
ToolCaption SplitToolText(std::string_view text);

// How many sub-modes a group has; 0 for a number that is no group.
int32_t SubModeCount(uint8_t group);
// The tool the tool window shows for a group's sub-mode; -1 when there is none.
int ToolShownFor(ToolMode mode);
// The sub-modes of its group that a tool (0..20) shows, in order.
std::vector<int32_t> SubModesOfTool(int tool);
// The name the option window gives a sub-mode that shares its tool button with others, and
// the language table's id for it ("subMode<group>_<sub-mode>"); empty for any other.
std::string_view SubModeName(ToolMode mode);
std::string SubModeNameId(ToolMode mode);
// Only zoom, eyedropper and view may change what is shown while a recording plays: the others
// would edit the paper under the player.
bool GroupAllowed(uint8_t group, bool playing);

class CModeMngr {
public:
    uint8_t Group() const { return group_; }
    int32_t SubModeOf(uint8_t group) const { return group < tool_group::kCount ? subModes_[group] : -1; }
    ToolMode Current() const { return {group_, subModes_[group_]}; }

    // Makes the group current and remembers subMode for it unless that is sub_mode::kKeep;
    // false, changing nothing, for a group or sub-mode out of range.
    bool SetTool(uint8_t group, int32_t subMode);
    // Switches to a tool of the table (0..20); false for another number. A tool that keeps its
    // group's sub-mode keeps it when it shows it, and otherwise takes the first it shows.
    bool SelectTool(int tool);
    int CurrentTool() const { return ToolShownFor(Current()); }

private:
    uint8_t group_ = tool_group::kBrush;
    std::array<int32_t, tool_group::kCount> subModes_ = {0, 0, 0, 0, sub_mode::kFloodFill, 0, 0, 0, 0, 0};
};

} // namespace pv
