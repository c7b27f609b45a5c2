// A glyph's bitmap: the 65 grey levels as coverage, the padded rows checked against the black
// box (with the text the painter is shown), and the one-column widening of bold glyphs.
#include "tools/GlyphBitmap.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace pv {
namespace {

GlyphImage Levels(int32_t boxWidth, int32_t boxHeight, std::vector<uint8_t> levels)
{
    return {{boxWidth, boxHeight, 0, 0, 0, 0}, std::move(levels)};
}

TEST(GlyphBitmap, GreyLevelsBecomeCoverage)
{
    const struct {
        uint8_t level, coverage;
    } points[] = {{0, 0}, {1, 3}, {31, 123}, {32, 127}, {63, 251}, {64, 255}};
    for (const auto &p : points)
        EXPECT_EQ(p.coverage, kGlyphGrey[p.level]) << int(p.level);

    // Levels a rasteriser should not give are held at full coverage, not read past the table.
    std::string error;
    const auto bitmap = MakeGlyphBitmap(Levels(6, 1, {0, 1, 32, 64, 65, 255, 0, 0}), false, error);
    ASSERT_TRUE(bitmap) << error;
    EXPECT_EQ((std::vector<uint8_t>{0, 3, 127, 255, 255, 255, 0, 0}), bitmap->coverage);
    EXPECT_FALSE(bitmap->widened);
}

TEST(GlyphBitmap, RowsMustFillTheirPadding)
{
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
    const struct {
        const char *what;
        int32_t boxWidth, boxHeight;
        size_t size;
        int32_t width, height; // of the bitmap; 0 when refused
    } cases[] = {
        {"a width padded to four", 3, 2, 8, 4, 2},
        {"a width already a multiple of four", 4, 2, 8, 4, 2},
        {"a width padded to eight", 5, 3, 24, 8, 3},
        {"more rows than the box", 3, 2, 12, 4, 3},
        {"fewer rows than the box", 3, 2, 4, 4, 1},
        {"rows left unpadded", 3, 2, 6, 0, 0},
        {"a row cut short", 5, 2, 12, 0, 0},
        {"levels for a box without width", 0, 1, 4, 0, 0},
        {"a negative width", -8, 1, 4, 0, 0},
        {"a width that cannot be padded", kHuge, 1, 4, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto bitmap = MakeGlyphBitmap(Levels(c.boxWidth, c.boxHeight, std::vector<uint8_t>(c.size, 64)), false, error);
        if (c.width == 0) {
            EXPECT_FALSE(bitmap);
            EXPECT_EQ("ERROR!   X: " + std::to_string(c.boxWidth) + ", Y: " + std::to_string(c.boxHeight) +
                          ", len: " + std::to_string(c.size),
                      error);
            continue;
        }
        ASSERT_TRUE(bitmap) << error;
        EXPECT_EQ(c.width, bitmap->width);
        EXPECT_EQ(c.height, bitmap->height);
        EXPECT_EQ(size_t(c.width * c.height), bitmap->coverage.size());
        EXPECT_TRUE(error.empty());
    }
    // A space has no levels whatever its box: no rows, no error.
    std::string error;
    const auto space = MakeGlyphBitmap(Levels(5, 7, {}), true, error);
    ASSERT_TRUE(space);
    EXPECT_EQ(0, space->width);
    EXPECT_EQ(0, space->height);
    EXPECT_FALSE(space->widened) << "nothing to widen, so no extra advance";
    EXPECT_TRUE(error.empty());
}

TEST(GlyphBitmap, BoldWidensEachRowByOneColumn)
{
    // Each pixel also covers its right-hand neighbour, the larger value kept.
    std::string error;
    const auto bitmap = MakeGlyphBitmap(Levels(4, 2, {64, 0, 32, 0, 16, 32, 0, 64}), true, error);
    ASSERT_TRUE(bitmap) << error;
    EXPECT_TRUE(bitmap->widened);
    EXPECT_EQ(5, bitmap->width);
    EXPECT_EQ(2, bitmap->height);
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 127, 127, 0, //
                                    63, 127, 127, 255, 255}),
              bitmap->coverage);
}

} // namespace
} // namespace pv
