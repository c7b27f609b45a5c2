// The gradation track's scale: the ramp position under a pixel, magnified and scrolled, the
// part in view, and the percent a position shows as.
#include "app/GradTrackScale.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// The track starts at pixel 6 and is 200 pixels wide; the whole ramp is 0 to 0x10000. At zoom 1, x
// = 106 is 100 of 200 pixels, so 0x8000; x = 0 and x = 400 are clamped to the ends. At zoom 8
// scrolled 400, x = 6 gives 400 of 1600 pixels, so 0x4000, and the 200 pixels in view cover
// 0x2000, up to 0x6000.
TEST(GradTrackScale, PixelsAndPositionsFollowTheZoomAndTheScroll)
{
    const struct {
        const char *name;
        int zoom;
        int32_t scroll, x, position, first, last;
    } cases[] = {
        {"whole ramp, middle", 1, 0, 106, 0x8000, 0, 0x10000},
        {"whole ramp, left of it", 1, 0, 0, 0, 0, 0x10000},
        {"whole ramp, right of it", 1, 0, 400, 0x10000, 0, 0x10000},
        {"twice, at the start", 2, 0, 106, 0x4000, 0, 0x8000},
        {"twice, scrolled to the end", 2, 200, 106, 0xC000, 0x8000, 0x10000},
        {"eight times, a quarter scrolled", 8, 400, 6, 0x4000, 0x4000, 0x6000},
    };
    for (const auto &c : cases) {
        // The first two values are left and width, which the round trip below reads back.
        const GradTrackScale scale{6, 200, c.zoom, c.scroll};
        EXPECT_EQ(c.position, scale.PositionAt(c.x)) << c.name;
        EXPECT_EQ(c.first, scale.FirstVisible()) << c.name;
        EXPECT_EQ(c.last, scale.LastVisible()) << c.name;
        // The virtual track is width times zoom, so at zoom 2 the scroll runs from 0 to 200.
        EXPECT_EQ(200 * (c.zoom - 1), scale.ScrollMaximum()) << c.name;
        // Both ends are included: each pixel must map to a position that maps back to the same
        // pixel.
        for (int32_t x = scale.left; x <= scale.left + scale.width; ++x)
            ASSERT_EQ(x, scale.XOf(scale.PositionAt(x))) << c.name << " at " << x;
    }
}

TEST(GradTrackScale, PositionsShowInPercentWithOneDecimal)
{
    const struct {
        int32_t position;
        const char *shown;
    } cases[] = {{0, "0.0"}, {0x8000, "50.0"}, {0x10000, "100.0"}, {21845, "33.3"}, {0x10000 * 2 / 3, "66.7"}, {32, "0.0"}, {33, "0.1"}};
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, PositionPercent(c.position)) << c.position;
}

} // namespace
} // namespace pv
