// Screen patterns: the wrapped lookup of plain tiles with offset and invert, dot-grid tiles,
// and generated tones answering through their maker.
#include "tools/CPat8Tone.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(Pat8, LookupWrapsNegativeCoordinatesAndAppliesOffsetAndInvert)
{
    // The source holds 0, 10, 20 in row 0 and 30, 40, 50 in row 1.
    TChannel source(3, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            source.At(x, y) = uint8_t(10 * (y * 3 + x));
    CPat8 pattern;
    ASSERT_TRUE(pattern.CopyFrom(source));
    EXPECT_TRUE(pattern.valid);
    EXPECT_EQ(pattern.width, 3);
    EXPECT_EQ(pattern.height, 2);
    struct Case {
        int32_t offsetX, offsetY;
        bool invert;
        int32_t x, y;
        uint8_t value;
    } cases[] = {
        {0, 0, false, 2, 1, 50},      {0, 0, false, -1, -1, 50},  {0, 0, false, -4, 7, 50},
        {1, 0, false, 0, 0, 10},      {-1, 3, false, 0, 0, 50},   {0, 0, true, 1, 0, 245},
        {0, 0, false, INT32_MIN, 0, 10}, // -2^31 ≡ 1 (mod 3)
    };
    // Coordinates wrap modulo the tile: (-4, 7) becomes (2, 1), giving 50; offset (1, 0) turns a
    // read of (0, 0) into (1, 0), giving 10; offset (-1, 3) reads (-1, 3), which wraps to (2, 1);
    // and invert turns 10 into 245.
    for (const Case &c : cases) {
        pattern.offsetX = c.offsetX, pattern.offsetY = c.offsetY, pattern.invert = c.invert;
        EXPECT_EQ(pattern.Value(c.x, c.y), c.value) << c.x << "," << c.y << " offset " << c.offsetX;
    }
}

TEST(Pat8, EmptyPatternsAreRefused)
{
    CPat8 pattern;
    TChannel scratch(256, 256);
    // An empty channel, and dot grids of size 0 or 300, are all refused, and the pattern stays
    // invalid, reading 255 everywhere.
    EXPECT_FALSE(pattern.CopyFrom(TChannel{}));
    EXPECT_FALSE(pattern.MakeDotGrid(scratch, 0, 2, 8));
    EXPECT_FALSE(pattern.MakeDotGrid(scratch, 300, 2, 8));
    EXPECT_FALSE(pattern.valid);
    EXPECT_EQ(pattern.Value(5, 5), 255);
}

TEST(Pat8, DotGridPlacesDiscsFromTheDiagonalStart)
{
    TChannel scratch(256, 256);
    CPat8 pattern;
    ASSERT_TRUE(pattern.MakeDotGrid(scratch, 64, 2, 8));
    EXPECT_EQ(pattern.width, 64);
    // Disc centres at 8/√2 + 8i ≈ 5.66 + 8i.
    for (int32_t i = 0; i < 7; ++i) {
        // A pixel next to each disc centre is fully set (255), while (1 + 8i, 1), between the
        // discs, stays 0.
        EXPECT_EQ(pattern.Tile().At(5 + 8 * i, 5), 255) << i;
        EXPECT_EQ(pattern.Tile().At(1 + 8 * i, 1), 0) << i;
    }
}

TEST(Pat8Tone, ValuesComeFromTheMakerWithOffsetAndInvert)
{
    SToneAttr attr;
    attr.name = "tone";
    CPat8Tone tone;
    // With no maker passed, the tone builds its own, and its preview must match a separate maker
    // built from the same attributes.
    ASSERT_TRUE(tone.Create(attr, nullptr));
    EXPECT_TRUE(tone.valid);
    EXPECT_EQ(tone.kind, CPatObj::kGenerated);
    EXPECT_EQ(tone.name, "tone");
    CToneMaker maker;
    ASSERT_TRUE(maker.Set(attr));
    for (int32_t y = 0; y < CPat8Tone::kPreviewSize; y += 7)
        for (int32_t x = 0; x < CPat8Tone::kPreviewSize; x += 5)
            EXPECT_EQ(tone.Preview().At(x, y), maker.Value(x, y));
    tone.offsetX = 3, tone.offsetY = -2;
    // A tone applies its offsets by subtraction: with offset (3, -2), Value(10, 20) reads the
    // maker at (7, 22), and invert gives 255 minus that value.
    EXPECT_EQ(tone.Value(10, 20), maker.Value(7, 22));
    tone.invert = true;
    EXPECT_EQ(tone.Value(10, 20), 255 - maker.Value(7, 22));
}

TEST(Pat8Tone, InvalidAttributesLeaveTheToneAsItWas)
{
    SToneAttr attr;
    CToneMaker shared;
    CPat8Tone tone;
    ASSERT_TRUE(tone.Create(attr, &shared));
    const uint8_t before = tone.Value(4, 9);
    SToneAttr wrong = attr;
    wrong.lines = 200; // pitch 1.5
    // A pitch of 1.5 is refused whether the tone uses the shared maker or its own, and both the
    // attributes (55 lines) and the values read remain those of the earlier build.
    EXPECT_FALSE(tone.Create(wrong, &shared));
    EXPECT_FALSE(tone.Create(wrong, nullptr));
    EXPECT_EQ(tone.Attr().lines, 55);
    EXPECT_EQ(tone.Value(4, 9), before);
}

} // namespace
} // namespace pv
