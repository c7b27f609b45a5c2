// The pen window's mappings and texts, computed without a window.
#include "tools/PenControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pv {
namespace {

TEST(PenControls, RadiusBarMapsPixelsToRadiiAndBack)
{
    struct Case {
        int px;
        float radius;
    } cases[] = {{0, 0.1f}, {1, 0.5f}, {20, 10}, {39, 19.5f}, {40, 20}, {60, 110}, {79, 195.5f}, {80, 200}, {300, 200}};
    for (const Case &c : cases) {
        TStroke pen;
        DragPenControl(pen, PenControl::MaxRadius, c.px);
        EXPECT_FLOAT_EQ(c.radius, pen.maxRadius()) << c.px;
        if (c.px > 0 && c.px <= 80) {
            EXPECT_EQ(c.px, RadiusBarOffset(c.radius)) << c.px;
        }
    }
}

TEST(PenControls, StepsAndDrags)
{
    TStroke pen;
    pen.SetMaxRadius(20);
    StepPenControl(pen, PenControl::MaxRadius, +1, false);
    EXPECT_FLOAT_EQ(20.1f, pen.maxRadius());
    StepPenControl(pen, PenControl::MaxRadius, +1, false);
    EXPECT_FLOAT_EQ(21.1f, pen.maxRadius()) << "steps of 1 above a radius of 20";

    SetDensityPercent(pen, 0);
    EXPECT_FLOAT_EQ(0.01f, pen.density());
    SetDensityPercent(pen, 100);
    EXPECT_FLOAT_EQ(1.0f, pen.density());
    SetDensityPercent(pen, 57);
    EXPECT_EQ(57, DensityPercent(pen));
    StepPenControl(pen, PenControl::Density, -1, false);
    EXPECT_EQ(56, DensityPercent(pen));

    DragPenControl(pen, PenControl::Gamma, 11);
    EXPECT_FLOAT_EQ(0.5f, pen.gamma());
    DragPenControl(pen, PenControl::Gamma, 0);
    EXPECT_FLOAT_EQ(0.01f, pen.gamma()) << "never 0";
    DragPenControl(pen, PenControl::Gamma, 33);
    EXPECT_FLOAT_EQ(3.5f, pen.gamma());

    pen.ApplyDefaults(kPenAirbrush);
    StepPenControl(pen, PenControl::Effect, +1, false);
    EXPECT_FLOAT_EQ(0.17f, pen.spacing()) << "the effect control steps the interval for kinds 5..8";
    pen.ApplyDefaults(kPenDarken);
    StepPenControl(pen, PenControl::Env, -1, false);
    EXPECT_FLOAT_EQ(49.5f, pen.effect()) << "the env control sets the exposure for kinds 7 and 8";
    pen.ApplyDefaults(kPenWatercolour);
    StepPenControl(pen, PenControl::Speed, +1, true);
    EXPECT_FLOAT_EQ(31, pen.speed());
    StepPenControl(pen, PenControl::MinSize, -1, true);
    EXPECT_FLOAT_EQ(33.1f, pen.minSize());
}

// Each bar shows the value a drag to a pixel set at that same pixel: at the bar's start, its
// middle and its end, for every reading of the shared controls (interval for kinds 5..8,
// exposure for 7 and 8), and at pixels where float steps such as 0.02 fall just short. A value
// the pen's range lifts above the drag's shows where it lies.
TEST(PenControls, BarsShowDraggedValuesWhereTheyWereDragged)
{
    struct Case {
        PenKind kind;
        PenControl control;
        int px;
        int shown;
    } cases[] = {
        {kPenWatercolour, PenControl::MinSize, 0, 0},    {kPenWatercolour, PenControl::MinSize, 40, 40},
        {kPenWatercolour, PenControl::MinSize, 80, 80},  {kPenWatercolour, PenControl::MaxRadius, 0, 0},
        {kPenWatercolour, PenControl::MaxRadius, 40, 40}, {kPenWatercolour, PenControl::MaxRadius, 80, 80},
        {kPenWatercolour, PenControl::Density, 0, 1},    {kPenWatercolour, PenControl::Density, 50, 50},
        {kPenWatercolour, PenControl::Density, 100, 100}, {kPenWatercolour, PenControl::Gamma, 0, 0},
        {kPenWatercolour, PenControl::Gamma, 13, 13},    {kPenWatercolour, PenControl::Gamma, 22, 22},
        {kPenWatercolour, PenControl::Gamma, 33, 33},    {kPenWatercolour, PenControl::Gamma, 39, 39},
        {kPenWatercolour, PenControl::Gamma, 44, 44},    {kPenWatercolour, PenControl::Effect, 0, 0},
        {kPenWatercolour, PenControl::Effect, 25, 25},   {kPenWatercolour, PenControl::Effect, 50, 50},
        {kPenWatercolour, PenControl::Env, 0, 0},        {kPenWatercolour, PenControl::Env, 25, 25},
        {kPenWatercolour, PenControl::Env, 50, 50},      {kPenWatercolour, PenControl::Speed, 0, 0},
        {kPenWatercolour, PenControl::Speed, 25, 25},    {kPenWatercolour, PenControl::Speed, 50, 50},
        {kPenBlur, PenControl::Effect, 37, 37},          {kPenAirbrush, PenControl::Effect, 0, 1},
        {kPenAirbrush, PenControl::Effect, 15, 15},      {kPenAirbrush, PenControl::Effect, 25, 25},      {kPenAirbrush, PenControl::Effect, 50, 50},
        {kPenFingerTip, PenControl::Effect, 2, 2},       {kPenDarken, PenControl::Env, 0, 0},
        {kPenDarken, PenControl::Env, 25, 25},           {kPenLighten, PenControl::Env, 50, 50},
    };
    for (const Case &c : cases) {
        TStroke pen;
        pen.ApplyDefaults(c.kind);
        DragPenControl(pen, c.control, c.px);
        EXPECT_EQ(c.shown, BarOffset(pen, c.control)) << int(c.kind) << " control " << int(c.control) << " px " << c.px;
    }
}

// Dragging to a bar's end takes the value to the top of its range; only the interval of
// kinds 5..8 stops at 1.0 (the step buttons go on to 2.0).
TEST(PenControls, BarEndsReachTheTopOfTheRange)
{
    struct Case {
        PenKind kind;
        PenControl control;
        float (*value)(const TStroke &);
        float top;
    } cases[] = {
        {kPenWatercolour, PenControl::MinSize, [](const TStroke &p) { return p.minSize(); }, 100},
        {kPenWatercolour, PenControl::MaxRadius, [](const TStroke &p) { return p.maxRadius(); }, 200},
        {kPenWatercolour, PenControl::Density, [](const TStroke &p) { return p.density(); }, 1},
        {kPenWatercolour, PenControl::Gamma, [](const TStroke &p) { return p.gamma(); }, 6},
        {kPenWatercolour, PenControl::Effect, [](const TStroke &p) { return p.effect(); }, 100},
        {kPenWatercolour, PenControl::Env, [](const TStroke &p) { return p.env(); }, 100},
        {kPenWatercolour, PenControl::Speed, [](const TStroke &p) { return p.speed(); }, 100},
        {kPenDarken, PenControl::Env, [](const TStroke &p) { return p.effect(); }, 100},
        {kPenAirbrush, PenControl::Effect, [](const TStroke &p) { return p.spacing(); }, 1},
    };
    for (const Case &c : cases) {
        TStroke pen;
        pen.ApplyDefaults(c.kind);
        DragPenControl(pen, c.control, BarSpan(c.control));
        EXPECT_FLOAT_EQ(c.top, c.value(pen)) << int(c.kind) << " control " << int(c.control);
    }
}

// Which controls the window shows for each kind, in the order minimum size, maximum radius,
// density, gamma, effect, env, speed; and whether it lets the user choose a density profile.
TEST(PenControls, ControlsOfferedPerKind)
{
    constexpr PenControl kControls[] = {PenControl::MinSize, PenControl::MaxRadius, PenControl::Density,
                                        PenControl::Gamma,   PenControl::Effect,    PenControl::Env,
                                        PenControl::Speed};
    struct Case {
        PenKind kind;
        const char *offered;
        bool profile;
    } cases[] = {
        {kPenPencil, "1111000", false},   {kPenWatercolour, "1111111", false}, {kPenBlur, "1111100", false},
        {kPenEraser, "1111000", false},   {kPenBlur2, "0111000", false},       {kPenAirbrush, "1111100", true},
        {kPenFingerTip, "1111100", true}, {kPenDarken, "1111110", true},       {kPenLighten, "1111110", true},
    };
    for (const Case &c : cases) {
        TStroke pen;
        pen.SetKind(c.kind);
        std::string offered;
        for (PenControl control : kControls)
            offered += Offered(pen, control) ? '1' : '0';
        EXPECT_EQ(c.offered, offered) << int(c.kind);
        EXPECT_EQ(c.profile, ChoosesProfile(pen)) << int(c.kind);
    }
}

// The profile previews: full at the centre, empty at the edge, never rising outwards, and
// told apart by their middles (the flat top of 0, the dome of 1, the S of 2, the line of 3,
// the hollow of 4).
TEST(PenControls, ProfilePreviewCurves)
{
    struct Case {
        int airMap;
        int column;
        int height;
    } cases[] = {
        {0, 34, 32}, {0, 35, 26}, {1, 19, 28}, {2, 10, 27}, {2, 19, 16},
        {3, 10, 24}, {3, 19, 16}, {4, 19, 4},  {9, 19, 4},  {-1, 19, 32},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.height, ProfilePreviewHeights(c.airMap)[size_t(c.column)]) << c.airMap << " column " << c.column;
    for (int airMap = 0; airMap <= TStroke::kMaxAirMap; ++airMap) {
        const auto heights = ProfilePreviewHeights(airMap);
        EXPECT_EQ(kProfilePreviewHeight, heights.front()) << airMap;
        EXPECT_EQ(0, heights.back()) << airMap;
        EXPECT_TRUE(std::is_sorted(heights.rbegin(), heights.rend())) << airMap;
    }
}

TEST(PenControls, Texts)
{
    TStroke pen;
    pen.ApplyDefaults(kPenBlur);
    EXPECT_EQ("ペンウインドウ  ぼかし", PenWindowTitle(pen));
    EXPECT_EQ("ペンウインドウ  最大半径 12.0[pixel]", PenReportText(pen, PenControl::MaxRadius));
    EXPECT_EQ("ペンウインドウ   ぼかし強度 10.0", PenReportText(pen, PenControl::Effect));
    EXPECT_EQ("ペンウインドウ  濃度 100%", PenReportText(pen, PenControl::Density));
    EXPECT_EQ("ペンウインドウ   ﾄｰﾝ ON", PenReportText(pen, PenToggle::Tone, true));
    pen.ApplyDefaults(kPenAirbrush);
    EXPECT_EQ("ペンウインドウ   描画間隔 15.0[%]", PenReportText(pen, PenControl::Effect));
    EXPECT_EQ("ﾍﾟﾝ間隔 = 15.0%|ペン直径に対する描点の間隔", PenHintText(pen, PenControl::Effect));
    EXPECT_EQ("ﾍﾟﾝの濃度 =  10%", PenHintText(pen, PenControl::Density));
    EXPECT_EQ("ｴｱｰﾌﾞﾗｼ\rﾍﾟﾝ半径 = 30.0", PenPreviewHint(pen));
    EXPECT_EQ(255, SlotHighlightOpacity(0));
    EXPECT_EQ(128, SlotHighlightOpacity(150));
    EXPECT_EQ(0, SlotHighlightOpacity(400));
}

} // namespace
} // namespace pv
