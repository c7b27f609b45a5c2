// The tool mode manager, the tool table and the way back from a group's sub-mode to its tool.
#include "canvas/CModeMngr.h"

#include <algorithm>

namespace pv {

using namespace tool_group;
using namespace sub_mode;

namespace {

// For each group, the tool shown for each of its sub-modes; the row's length is the group's
// number of sub-modes. The view group's pen radius has no button of its own and shows rotate,
// whose modifier (Alt) it shares. A tool that keeps its group's sub-mode offers the sub-modes
// that show it: the selection's rectangle and ellipse are one button, polygon and freehand
// the other.
struct GroupEntry {
    int32_t subModeCount;
    std::array<int8_t, 6> toolOfSubMode;
};
constexpr std::array<GroupEntry, kCount> kGroups = {{
    {1, {0}},                    // brush
    {2, {5, 6}},                 // zoom: in, out
    {1, {9}},                    // eyedropper
    {3, {2, 1, 1}},              // view: pan, rotate, pen radius
    {4, {4, 3, 4, 18}},          // fill: layer, clear, flood fill, magic wand
    {6, {8, 16, 8, 19, 20, 7}},  // move: layer, selection, both, gradation, crop, cut
    {5, {10, 10, 10, 12, 12}},   // figure stroke
    {4, {11, 11, 11, 13}},       // figure fill
    {4, {16, 17, 16, 17}},       // selection
    {2, {14, 15}},               // text
}};

} // namespace

const std::array<ToolEntry, kToolCount> kTools = {{
    {kBrush, 0, CursorId::Point2, "筆で描画(B)|ｱｸﾃｨﾌﾞﾚｲﾔに筆で描画します"},
    {kView, kRotate, CursorId::Hand, "表示回転|表示部分を回転させます"},
    {kView, kPan, CursorId::Hand, "表示移動|表示位置を移動させます"},
    {kFill, kClearLayer, CursorId::Dust, "ｱｸﾃｨﾌﾞﾚｲﾔをｸﾘｱします"},
    {kFill, kFloodFill, CursorId::Bucket, "塗りつぶし(K)|ｱｸﾃｨﾌﾞﾚｲﾔを塗り潰します"},
    {kZoom, kZoomIn, CursorId::Plus, "拡大表示|表示を拡大します"},
    {kZoom, kZoomOut, CursorId::Minus, "縮小表示|表示を縮小します"},
    {kMove, kCut, CursorId::Cutter, "ｲﾒｰｼﾞの一部をｶｯﾄします"},
    {kMove, kKeep, CursorId::Move, "ﾚｲﾔ移動(V)|ｱｸﾃｨﾌﾞﾚｲﾔを平行移動します"},
    {kEyedropper, 0, CursorId::Spuit, "ｽﾎﾟｲﾄ(I)|画面の色をｽﾎﾟｲﾄで取り込みます"},
    {kFigureStroke, kKeep, CursorId::Cross, "図形描画(O)|図形に沿って筆で描画します"},
    {kFigureFill, kKeep, CursorId::Cross, "図形塗りつぶし(P)|図形内の領域を塗りつぶします"},
    {kFigureStroke, kKeep, CursorId::Cross, "直線描画(N)|直線を描きます"},
    {kFigureFill, kFreehand, CursorId::Cross, "囲んだ領域を塗りつぶします"},
    {kText, kTextOnLayer, CursorId::IBeam, "文字描画(T)|ｱｸﾃｨﾌﾞﾚｲﾔに文字を描画します"},
    {kText, kTextInSelection, CursorId::IBeam, "文字選択(X)|選択範囲に文字を描画します"},
    {kSelection, kKeep, CursorId::Cross, "選択範囲(M)|矩形・楕円形の選択範囲を作成します"},
    {kSelection, kKeep, CursorId::Cross, "選択範囲(L)|自由形状・多角形の選択範囲を作成します"},
    {kFill, kMagicWand, CursorId::Wand, "自動選択(W)|ｸﾘｯｸ先の色に従って選択範囲を自動作成します"},
    {kMove, kGradation, CursorId::Cross, "ｸﾞﾗﾃﾞｰｼｮﾝ(J)|ﾄﾞﾗｯｸﾞ方向にｸﾞﾗﾃﾞｰｼｮﾝを作成します"},
    {kMove, kCrop, CursorId::Crop, "ﾄﾘﾐﾝｸﾞ(C)|矩形範囲に画像をﾄﾘﾐﾝｸﾞします"},
}};

namespace {

struct SubModeNameEntry {
    ToolMode mode;
    const char *name;
};
constexpr std::array<SubModeNameEntry, 16> kSubModeNames = {{
    {{kFill, kFillLayer}, "ﾚｲﾔ全体"},
    {{kFill, kFloodFill}, "自動範囲"},
    {{kMove, kMoveLayer}, "ﾚｲﾔ"},
    {{kMove, kMoveLayerAndSelection}, "ﾚｲﾔと選択範囲"},
    {{kFigureStroke, kRectangle}, "矩形"},
    {{kFigureStroke, kPolygon}, "多角形"},
    {{kFigureStroke, kEllipse}, "楕円"},
    {{kFigureStroke, kStraightLine}, "直線"},
    {{kFigureStroke, kPolyline}, "折れ線"},
    {{kFigureFill, kRectangle}, "矩形"},
    {{kFigureFill, kPolygon}, "多角形"},
    {{kFigureFill, kEllipse}, "楕円"},
    {{kSelection, kRectangle}, "矩形"},
    {{kSelection, kPolygon}, "多角形"},
    {{kSelection, kEllipse}, "楕円"},
    {{kSelection, kFreehand}, "自由形状"},
}};

} // namespace

std::string_view SubModeName(ToolMode mode)
{
    for (const SubModeNameEntry &entry : kSubModeNames)
        if (entry.mode == mode)
            return entry.name;
    return {};
}

std::string SubModeNameId(ToolMode mode)
{
    return "subMode" + std::to_string(mode.group) + "_" + std::to_string(mode.subMode);
}

ToolCaption CaptionOf(int tool)
{
    if (tool < 0 || tool >= kToolCount)
        return {};
    return SplitToolText(kTools[tool].hintText);
}

ToolCaption SplitToolText(std::string_view text)
{
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos)
        return {text, text};
    return {text.substr(0, bar), text.substr(bar + 1)};
}

int32_t SubModeCount(uint8_t group)
{
    return group < kCount ? kGroups[group].subModeCount : 0;
}

int ToolShownFor(ToolMode mode)
{
    if (mode.subMode < 0 || mode.subMode >= SubModeCount(mode.group))
        return -1;
    return kGroups[mode.group].toolOfSubMode[mode.subMode];
}

bool GroupAllowed(uint8_t group, bool playing)
{
    return !playing || group == kZoom || group == kEyedropper || group == kView;
}

bool CModeMngr::SetTool(uint8_t group, int32_t subMode)
{
    if (group >= kCount || (subMode != kKeep && (subMode < 0 || subMode >= SubModeCount(group))))
        return false;
    group_ = group;
    if (subMode != kKeep)
        subModes_[group] = subMode;
    return true;
}

std::vector<int32_t> SubModesOfTool(int tool)
{
    std::vector<int32_t> subModes;
    if (tool < 0 || tool >= kToolCount)
        return subModes;
    const uint8_t group = kTools[tool].group;
    for (int32_t s = 0; s < SubModeCount(group); ++s)
        if (kGroups[group].toolOfSubMode[s] == tool)
            subModes.push_back(s);
    return subModes;
}

bool CModeMngr::SelectTool(int tool)
{
    if (tool < 0 || tool >= kToolCount)
        return false;
    const ToolEntry &entry = kTools[tool];
    if (entry.subMode != kKeep)
        return SetTool(entry.group, entry.subMode);
    // The group's sub-mode is kept when this tool shows it; otherwise the tool's first.
    const std::vector<int32_t> offered = SubModesOfTool(tool);
    const int32_t kept = SubModeOf(entry.group);
    const bool keeps = offered.empty() || std::find(offered.begin(), offered.end(), kept) != offered.end();
    return SetTool(entry.group, keeps ? kKeep : offered.front());
}

} // namespace pv
