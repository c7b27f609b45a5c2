// The anchor table of a canvas-size change.
#include "document/CanvasAnchor.h"

#include <gtest/gtest.h>

#include <limits>

namespace pv {
namespace {

// Anchors 0 to 2 are the left column, 3 to 5 the centre and 6 to 8 the right, each running top,
// middle, bottom. Each moves the old picture by none, half or all of the size change on its axis.
// For example, anchor 5 going from 100×100 to 97×110 gives half of −3, which is −1, and all of
// +10, which is 10. Anchors outside 0 to 8 leave the picture at the origin.
TEST(CanvasAnchor, PlacesTheOldPictureByTheAnchor)
{
    // With an old width of −1 and a new width of kMax the change is 2^31, one past int32, so the
    // half is 2^30. With −kMax to kMax the change is 2^32 − 2, and the result is clamped to kMax.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int anchor;
        int32_t oldW, oldH, newW, newH;
        SPoint expected;
        const char *why;
    } cases[] = {
        {4, 100, 100, 120, 90, {10, -5}, "centre: half of +20 and of -10"},
        {5, 100, 100, 97, 110, {-1, 10}, "half of -3 is truncated toward zero"},
        // One size change (+21, -7) at every place on the grid, column by column.
        {0, 50, 50, 71, 43, {0, 0}, "left top"},
        {1, 50, 50, 71, 43, {0, -3}, "left middle"},
        {2, 50, 50, 71, 43, {0, -7}, "left bottom"},
        {3, 50, 50, 71, 43, {10, 0}, "centre top"},
        {4, 50, 50, 71, 43, {10, -3}, "centre middle"},
        {5, 50, 50, 71, 43, {10, -7}, "centre bottom"},
        {6, 50, 50, 71, 43, {21, 0}, "right top"},
        {7, 50, 50, 71, 43, {21, -3}, "right middle"},
        {8, 50, 50, 71, 43, {21, -7}, "right bottom"},
        {9, 50, 50, 71, 43, {0, 0}, "past the grid"},
        {255, 50, 50, 71, 43, {0, 0}, "a recorded byte past the grid"},
        {-1, 50, 50, 71, 43, {0, 0}, "before the grid"},
        {4, -1, -1, kMax, kMax, {1 << 30, 1 << 30}, "a change of 2^31 needs more than 32 bits"},
        {8, -kMax, 0, kMax, 0, {kMax, 0}, "an offset past int32 is held at its limit"},
    };
    for (const Case &c : cases) {
        // Each field is checked on its own, so a case that is wrong on one axis still reports the
        // other.
        const SPoint at = AnchorOffset(c.anchor, c.oldW, c.oldH, c.newW, c.newH);
        EXPECT_EQ(c.expected.x, at.x) << c.why;
        EXPECT_EQ(c.expected.y, at.y) << c.why;
    }
}

} // namespace
} // namespace pv
