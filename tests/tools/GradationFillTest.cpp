// The paper's gradation: the colour at a pixel for each shape with repeat, wrap and mirror,
// the rectangle render, and what a drag of the gradation tool does.
#include "tools/CGradMngr.h"
#include "tools/CGradation.h"
#include "tools/GradationTool.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace pv::test {
namespace {

CColorSlotGroup BlackToWhite()
{
    CColorSlotGroup g;
    g.SetStop(0, 0x000000, 255, 0x10000);
    g.SetStop(1, 0xFFFFFF, 255, 0x10000);
    g.Normalize();
    return g;
}

struct FillCase {
    int shape, mirror, repeat, wrap;
    int32_t x, y;
    uint32_t grey;
};

// Drags from (0, 0) to (8, 0) over black to white: s = x / 8 for the linear shape.
TEST(GradationFill, GreyAtPixels)
{
    const FillCase cases[] = {
        // linear, once: black before the start, white from the end on
        {0, 0, 1, 0, -4, 0, 0}, {0, 0, 1, 0, 2, 5, 63}, {0, 0, 1, 0, 4, 0, 127}, {0, 0, 1, 0, 8, 0, 255},
        {0, 0, 1, 0, 12, 0, 255},
        // three repeats: each restarts black, white holds after the third
        {0, 0, 3, 0, 8, 0, 0}, {0, 0, 3, 0, 12, 0, 127}, {0, 0, 3, 0, 24, 0, 255}, {0, 0, 3, 0, 40, 0, 255},
        {0, 0, 3, 0, -4, 0, 0},
        // endless: also before the start
        {0, 0, 1, 1, 12, 0, 127}, {0, 0, 1, 1, 100, 0, 127}, {0, 0, 1, 1, -4, 0, 127}, {0, 0, 1, 1, -2, 0, 191},
        // back and forth: white at the middle, black again at the end
        {0, 1, 1, 0, 2, 0, 127}, {0, 1, 1, 0, 4, 0, 255}, {0, 1, 1, 0, 6, 0, 127}, {0, 1, 1, 0, 8, 0, 0},
        {0, 1, 1, 1, 12, 0, 255},
        // circular: a horizontal drag gives a circle of radius 8
        {2, 0, 1, 0, 0, 4, 127}, {2, 0, 1, 0, -4, 0, 127}, {2, 0, 1, 0, 0, -8, 255}, {2, 0, 1, 0, 0, 0, 0},
        // angular: turns from the axis direction, counter to the y axis
        {1, 0, 1, 0, 0, 4, 63}, {1, 0, 1, 0, -4, 0, 127}, {1, 0, 1, 0, 0, -4, 191}, {1, 0, 2, 0, 0, 4, 127},
    };
    for (const FillCase &c : cases) {
        CGradation g;
        g.SetRamp(BlackToWhite());
        ASSERT_TRUE(g.SetSettings(c.shape, c.mirror, c.repeat, c.wrap));
        g.SetGeometryPixels(0, 0, 8, 0);
        const uint32_t grey = c.grey * 0x010101u;
        EXPECT_EQ(g.ColourAt(c.x, c.y), 0xFF000000u | grey)
            << "shape " << c.shape << " mirror " << c.mirror << " repeat " << c.repeat << " wrap " << c.wrap << " at " << c.x << "," << c.y;
    }
}

TEST(GradationFill, DegenerateAxesGiveTheStartColour)
{
    // No axis at all, and an axis so short that a far pixel's parameter is beyond any integer.
    for (int shape = 0; shape < 3; ++shape) {
        CGradation g;
        g.SetRamp(BlackToWhite());
        ASSERT_TRUE(g.SetSettings(shape, 0, 1, 1));
        g.SetGeometry(0x50000, 0x50000, 0x50000, 0x50000);
        EXPECT_EQ(g.ParameterAt(INT32_MAX, 7), 0) << shape;
        g.SetGeometry(0, 0, 1, 0);
        const int32_t t = g.ParameterAt(INT32_MAX, INT32_MIN);
        EXPECT_TRUE(t >= 0 && t <= 0x10000) << shape;
    }
    CGradation g;
    g.SetRamp(BlackToWhite());
    g.SetGeometry(0, 0, 1, 0);
    EXPECT_EQ(g.ParameterAt(INT32_MAX, 0), 0x10000);
}

TEST(GradationFill, RenderGivesPixelForm)
{
    CColorSlotGroup yellow;
    yellow.SetStop(0, 0x000000, 255, 1);
    yellow.SetStop(1, 0x00FFFF, 255, 1);
    yellow.Normalize();
    CGradation g;
    g.SetRamp(yellow);
    g.SetGeometryPixels(10, 0, 12, 0);
    uint32_t pixels[3 * 2] = {};
    g.Render(pixels, 3, 10, 5, 3, 2);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(pixels[y * 3 + 0], 0xFF000000u);
        EXPECT_EQ(pixels[y * 3 + 1], 0xFF7F7F00u);
        EXPECT_EQ(pixels[y * 3 + 2], 0xFFFFFF00u);
    }
    EXPECT_EQ(g.PixelColourAt(12, 0), 0xFFFFFF00u);
    ASSERT_EQ(g.stops.size(), 2u * CGradation::kStopBytes);
    // The second stop's colour: red in the low byte, blue 0, the top byte kept at 255.
    EXPECT_EQ(g.stops[32], 0xFF);
    EXPECT_EQ(g.stops[34], 0x00);
    EXPECT_EQ(g.stops[35], 0xFF);
}

TEST(GradationFill, SettingsOutOfRangeAreRefused)
{
    CGradation g;
    for (const auto &[shape, mirror, repeat, wrap] : {std::tuple{3, 0, 1, 0}, {0, 2, 1, 0}, {0, 0, 0, 0}, {0, 0, 1, 2}, {-1, 0, 1, 0}})
        EXPECT_FALSE(g.SetSettings(shape, mirror, repeat, wrap));
    EXPECT_EQ(g.repeat, 1);
}

TEST(GradationTool, DragSetsThePaperGradation)
{
    CGradMngr set;
    set.CreateDefaultSet({});
    set.Select(3);
    set.SetCurrentSettings({2, 1, 1, 4});
    const CGradObj &entry = set.Entry(3);

    CGradation paper;
    paper.SetGeometryPixels(1, 2, 3, 4);
    // No length: nothing changes, and nothing is filled.
    EXPECT_EQ(ApplyGradationDrag(paper, entry, 7, 7, 7, 7, false), GradationDrag::Nothing);
    EXPECT_EQ(ApplyGradationDrag(paper, entry, 7, 7, 7.000001f, 7, false), GradationDrag::Nothing);
    EXPECT_EQ(paper.startX16, 0x10000);
    EXPECT_EQ(paper.shape, 0);
    EXPECT_TRUE(paper.stops.empty());

    EXPECT_EQ(ApplyGradationDrag(paper, entry, 0, 0, 0, 10, true), GradationDrag::GeometryOnly);
    EXPECT_EQ(paper.endY16, 10 << 16);
    EXPECT_EQ(paper.shape, 2);
    EXPECT_EQ(paper.mirror, 1);
    EXPECT_EQ(paper.repeat, 4);
    EXPECT_EQ(paper.stops.size(), 3u * CGradation::kStopBytes);
    EXPECT_EQ(ApplyGradationDrag(paper, entry, 0, 0, 10, 0, false), GradationDrag::Fill);
    EXPECT_EQ(paper.endX16, 10 << 16);
}

} // namespace
} // namespace pv::test
