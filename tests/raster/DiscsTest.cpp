// Channel, soft channel and colour discs, the pixel writers they go through, and the disc
// grid.
#include "PrimitivePictures.h"

#include "raster/Discs.h"
#include "raster/PixelWriters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <utility>

namespace pv {
namespace {

using test::ChannelPicture;
using test::Picture;

// Every writer call as (x, y) -> weight; the last call wins.
std::map<std::pair<int, int>, int> gWrites;

// Keeps only the weight of each call, keyed by its pixel; the image and value arguments are
// ignored, so a recording writer never changes the channel.
void RecordChannelWrite(const void *, TChannel &, int32_t x, int32_t y, uint8_t weight, uint8_t)
{
    gWrites[{x, y}] = weight;
}

// The colour twin of RecordChannelWrite: the pixel's weight is stored, and the image and colour
// are ignored.
void RecordColourWrite(const void *, TMTC &, int32_t x, int32_t y, uint8_t weight, uint32_t)
{
    gWrites[{x, y}] = weight;
}

class DiscsTest : public ::testing::Test {
protected:
    // gWrites is a global shared by every test, so it is emptied before each one; otherwise
    // weights from an earlier test would show up in Recorded.
    void SetUp() override { gWrites.clear(); }

    // Writers that record every call instead of writing.
    static constexpr SPixelWriters kRecording{RecordChannelWrite, RecordColourWrite, nullptr};

    // The recorded weights of a rectangle, -1 where nothing was written.
    static Picture Recorded(int x, int y, int width, int height)
    {
        // Rows are indexed by y and columns by x, matching how ChannelPicture lays out a channel;
        // -1 marks a pixel no writer call reached.
        Picture rows(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), -1));
        for (const auto &[at, weight] : gWrites) {
            // Shifts each recorded pixel into the rectangle's own coordinates and drops any
            // outside it, so stray writes elsewhere do not affect the comparison.
            const int i = at.first - x, j = at.second - y;
            if (i >= 0 && j >= 0 && i < width && j < height)
                rows[size_t(j)][size_t(i)] = weight;
        }
        return rows;
    }
};

TEST_F(DiscsTest, SmallChannelDiscSubSamplesEveryPixelOfItsBox)
{
    TChannel channel(20, 20);
    channel.Fill(0);
    // Radius 2 is not above 3, so by the plain rule every pixel of the box is sub-sampled on a 5 x
    // 5 grid: pixel (9, 8) holds 5 of 25 samples, giving 255 x 5 / 25 = 51, and (10, 8) holds 10,
    // giving 102. The box corners hold no sample, yet they are still written with weight 0.
    ChannelDisc(channel, 255, false, 1.0, 2.0, 10.5, 10.5, kRecording);
    EXPECT_EQ(gWrites.size(), 25u); // the box trunc(8.5)..trunc(12.5), corners not consulted
    EXPECT_EQ(Recorded(8, 8, 5, 5), (Picture{{0, 51, 102, 51, 0},
                                             {51, 255, 255, 255, 51},
                                             {102, 255, 255, 255, 102},
                                             {51, 255, 255, 255, 51},
                                             {0, 51, 102, 51, 0}}));
}

TEST_F(DiscsTest, LargerChannelDiscSkipsPixelsWithEveryCornerOutside)
{
    TChannel channel(20, 20);
    channel.Fill(0);
    // Radius 4.5 is above 3, so the corner rule applies: a pixel with all four corners inside gets
    // 255, a pixel with none is skipped, and only the rim is sub-sampled.
    ChannelDisc(channel, 255, false, 1.0, 4.5, 10.3, 10.7);
    EXPECT_EQ(ChannelPicture(channel, 5, 6, 10, 10), (Picture{{0, 0, 0, 81, 153, 153, 132, 40, 0, 0},
                                                             {0, 0, 173, 255, 255, 255, 255, 244, 81, 0},
                                                             {0, 132, 255, 255, 255, 255, 255, 255, 244, 40},
                                                             {0, 234, 255, 255, 255, 255, 255, 255, 255, 132},
                                                             {0, 255, 255, 255, 255, 255, 255, 255, 255, 153},
                                                             {0, 255, 255, 255, 255, 255, 255, 255, 255, 153},
                                                             {0, 183, 255, 255, 255, 255, 255, 255, 255, 81},
                                                             {0, 30, 244, 255, 255, 255, 255, 255, 173, 0},
                                                             {0, 0, 30, 183, 255, 255, 234, 132, 0, 0},
                                                             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
    // The same disc is drawn again through the recorder to check which pixels received a writer
    // call at all, as opposed to which values were stored.
    ChannelDisc(channel, 255, false, 1.0, 4.5, 10.3, 10.7, kRecording);
    EXPECT_FALSE(gWrites.count({6, 6})); // inside the box, every corner outside
    EXPECT_TRUE(gWrites.count({7, 6}));
}

TEST_F(DiscsTest, ChannelDiscWeightsAndKeepTheLarger)
{
    struct Case {
        const char *name;
        uint8_t value;
        bool keep;
        double opacity;
        uint8_t before;
        int centre; // pixel (10, 10), inside
        int edge;   // pixel (9, 8), 5 of 25 sub-samples
        int corner; // pixel (8, 8), none
    };
    // These cases agree with keep storing the larger of the old value and value x opacity x
    // weight, and with a plain mix moving the old value toward the new one by weight / 255. For
    // example, 200 toward 0 at edge weight 51 gives 200 - 40 = 160, and 100 scaled by 5 / 25 gives
    // 20. Opacity 7 draws the same as 1.
    const Case cases[] = {
        {"plain mix", 255, false, 1.0, 0, 255, 51, 0},
        {"half opacity", 255, false, 0.5, 0, 127, 25, 0},
        {"mix over a grey", 0, false, 1.0, 200, 0, 160, 200},
        {"keep raises", 255, true, 1.0, 100, 255, 100, 100},
        {"keep never lowers", 50, true, 1.0, 100, 100, 100, 100},
        // The rim scales the same value as the inside: 100 * 5 / 25.
        {"keep a low value", 100, true, 1.0, 0, 100, 20, 0},
        {"opacity above 1 is full", 255, false, 7.0, 0, 255, 51, 0},
    };
    for (const Case &c : cases) {
        TChannel channel(20, 20);
        // Each case starts from a fresh channel filled with its own before value, so no case sees
        // pixels left by an earlier one.
        channel.Fill(c.before);
        ChannelDisc(channel, c.value, c.keep, c.opacity, 2.0, 10.5, 10.5);
        EXPECT_EQ(channel.At(10, 10), c.centre) << c.name;
        EXPECT_EQ(channel.At(9, 8), c.edge) << c.name;
        EXPECT_EQ(channel.At(8, 8), c.corner) << c.name;
    }
}

TEST_F(DiscsTest, TinyChannelDiscStillCoversItsCentreSample)
{
    TChannel channel(20, 20);
    channel.Fill(0);
    // In fifths, the radius becomes trunc(1.5) = 1 and the centre becomes 52. Pixel 10 samples
    // offsets -2..2 on each axis, and only (0, 0) gives a squared distance below 1. That is 1
    // sample in 25, and 255 / 25 = 10.
    ChannelDisc(channel, 255, false, 1.0, 0.3, 10.5, 10.5);
    EXPECT_EQ(ChannelPicture(channel, 9, 9, 3, 3), (Picture{{0, 0, 0}, {0, 10, 0}, {0, 0, 0}}));
}

TEST_F(DiscsTest, SoftChannelDiscFallsOffFromTheCentre)
{
    TChannel channel(20, 20);
    channel.Fill(0);
    // keep is true, so each pixel holds the larger of its old value and the falloff weight; over
    // zeros that is just the falloff.
    SoftChannelDisc(channel, 255, true, 1.0, 4.0, 10.5, 10.5);
    EXPECT_EQ(ChannelPicture(channel, 6, 6, 9, 9), (Picture{{0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                           {0, 0, 0, 39, 68, 65, 26, 0, 0},
                                                           {0, 0, 71, 131, 160, 157, 122, 49, 0},
                                                           {0, 39, 131, 192, 221, 218, 182, 116, 6},
                                                           {0, 68, 160, 221, 249, 246, 211, 144, 18},
                                                           {0, 65, 157, 218, 246, 243, 208, 141, 15},
                                                           {0, 26, 122, 182, 211, 208, 173, 93, 0},
                                                           {0, 0, 49, 116, 144, 141, 93, 9, 0},
                                                           {0, 0, 0, 6, 18, 15, 0, 0, 0}}));
}

TEST_F(DiscsTest, HardSoftChannelDiscMatchesTheKeepingDisc)
{
    TChannel soft(20, 20), keeping(20, 20);
    soft.Fill(40);
    keeping.Fill(40);
    // With keep false, the soft disc at this radius gives the same pixels as the keeping hard
    // disc. The centre holds 200 x 0.75 = 150, which is larger than the 40 already there.
    SoftChannelDisc(soft, 200, false, 0.75, 4.5, 10.3, 10.7);
    ChannelDisc(keeping, 200, true, 0.75, 4.5, 10.3, 10.7);
    EXPECT_EQ(ChannelPicture(soft, 0, 0, 20, 20), ChannelPicture(keeping, 0, 0, 20, 20));
    EXPECT_EQ(soft.At(10, 10), 150);
}

TEST_F(DiscsTest, ColourDiscWeightsThroughTheWriter)
{
    TMTC image(20, 20);
    image.Fill(0);
    // The colour disc sub-samples on a 4 x 4 grid that starts at each pixel's top-left corner, not
    // centred in it. That is why the right and bottom rims weigh more than the left and top: (9,
    // 8) holds 1 sample of 16, giving 15. Pixels with no corner inside receive no call, so they
    // stay -1.
    ColourDiscThroughWriter(image, kRecording, 0xFFFFFF, false, 1.0, 2.0, 10.5, 10.5);
    EXPECT_EQ(Recorded(8, 8, 5, 5), (Picture{{-1, 15, 63, 31, -1},
                                             {15, 239, 255, 255, 63},
                                             {63, 255, 255, 255, 127},
                                             {31, 255, 255, 255, 95},
                                             {-1, 63, 127, 95, -1}}));
    // Cleared between draws so each Recorded picture shows only the calls of the draw just made.
    gWrites.clear();
    // With keep true and radius 3.5, the weights fall off from the centre instead of holding 255
    // across the inside.
    ColourDiscThroughWriter(image, kRecording, 0xFFFFFF, true, 1.0, 3.5, 10.5, 10.5);
    EXPECT_EQ(Recorded(7, 7, 7, 7), (Picture{{-1, 0, 0, 0, 0, 0, -1},
                                             {0, 0, 78, 119, 119, 78, 0},
                                             {0, 78, 161, 202, 202, 161, 73},
                                             {0, 119, 202, 244, 244, 202, 119},
                                             {0, 119, 202, 244, 244, 202, 119},
                                             {0, 78, 161, 202, 202, 161, 44},
                                             {-1, 0, 73, 119, 119, 44, -1}}));
    gWrites.clear();
    ColourDiscThroughWriter(image, kRecording, 0xFFFFFF, true, 1.0, 2.0, 10.5, 10.5); // no falloff below radius 3
    EXPECT_EQ(gWrites.at({10, 10}), 255);
}

TEST_F(DiscsTest, ColourDiscMixesByTheTableAndKeepsAlpha)
{
    TMTC image(20, 20);
    image.Fill(0x80000000u);
    // The colour passed in has a zero alpha byte, yet the stored pixels keep the image's alpha of
    // 0x80.
    ColourDisc(image, 0x00FF4000u, false, 1.0, 2.0, 10.5, 10.5);
    EXPECT_EQ(image.At(10, 10), 0x80FF4000u); // weight 255 stores the colour
    EXPECT_EQ(image.At(12, 10), 0x807E1F00u); // weight 127: red 0 + trunc(127 x 127 x 2 / 255)
    EXPECT_EQ(image.At(8, 8), 0x80000000u);   // no corner inside
}

TEST_F(DiscsTest, DiscsThatHoldNoSampleOrLieOutsideDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        double radius, x, y;
    };
    const Case cases[] = {
        {"colour disc smaller than a pixel", 0.3, 10.5, 10.5},
        {"zero radius", 0.0, 10.5, 10.5},
        {"negative radius", -4.0, 10.5, 10.5},
        {"off the image", 3.0, -20.0, 5.0},
        {"not a number", 3.0, nan, 5.0},
        {"infinite radius", inf, 5.0, 5.0},
    };
    for (const Case &c : cases) {
        TMTC image(20, 20);
        image.Fill(0);
        TChannel channel(20, 20);
        channel.Fill(0);
        // Only this through-writer call and the recorded ChannelDisc feed gWrites; SoftChannelDisc
        // is the only call that could change the channel.
        ColourDiscThroughWriter(image, kRecording, 0xFFFFFF, false, 1.0, c.radius, c.x, c.y);
        ColourDisc(image, 0xFFFFFF, false, 1.0, c.radius, c.x, c.y);
        // A channel disc of radius 0.3 does draw its centre sample, as the tiny-disc test shows,
        // so that case is run only through the colour discs.
        if (c.radius != 0.3) {
            ChannelDisc(channel, 255, false, 1.0, c.radius, c.x, c.y, kRecording);
            SoftChannelDisc(channel, 255, false, 1.0, c.radius, c.x, c.y);
        }
        EXPECT_TRUE(gWrites.empty()) << c.name;
        EXPECT_EQ(ChannelPicture(channel, 0, 0, 20, 20), Picture(20, std::vector<int>(20, 0))) << c.name;
    }
}

TEST_F(DiscsTest, DiscGridStepsUpToItsClampedLimits)
{
    struct Case {
        const char *name;
        double xStep, xLimit;
        std::vector<int> row2;
    };
    // With an x step of 4, the same four-pixel pattern repeats across row 2 as many times as the
    // limit allows; with the limit raised only to 2, it appears once.
    const std::vector<int> four = {0, 173, 224, 0, 0, 173, 224, 0, 0, 173, 224, 0, 0, 173, 224, 0};
    const std::vector<int> one = {0, 173, 224, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> none(16, 0);
    const Case cases[] = {
        {"limit beyond the width", 4, 100, four},
        {"limit below 2 is raised to 2", 4, -5, one},
        {"zero step", 0, 100, none},
        {"negative step", -4, 100, none},
        {"step that cannot move", 1e-300, 100, none},
        {"step that is not a number", std::numeric_limits<double>::quiet_NaN(), 100, none},
    };
    for (const Case &c : cases) {
        TChannel channel(16, 4);
        channel.Fill(0);
        // Only row 2 is compared; the cases vary just the x step and the x limit.
        DiscGrid(channel, 1.0, c.xStep, 100, c.xLimit, 2, 2, 2);
        EXPECT_EQ(ChannelPicture(channel, 0, 2, 16, 1), Picture{c.row2}) << c.name;
    }
    TChannel channel(16, 4);
    channel.Fill(0);
    // With the argument after the x step set to 0 instead of 100, nothing is drawn anywhere in the
    // channel.
    DiscGrid(channel, 1.0, 4, 0, 100, 100, 2, 2);
    EXPECT_EQ(ChannelPicture(channel, 0, 0, 16, 4), Picture(4, std::vector<int>(16, 0)));
}

// The corner and sub-sample rules pixel by pixel with squared distances, the plain way: the
// discs measure whole rows at a time and must give the same pixels.
struct SPlainDisc {
    // units is the number of sub-samples along a pixel side. Lengths are multiplied by it and
    // truncated toward zero, so for radius 2 and x 10.5 in fifths, radius2 is 100 and cx is 52.
    int units;
    int64_t radius2, cx, cy;

    SPlainDisc(int u, double radius, double x, double y)
        : units(u), radius2(int64_t(u * radius) * int64_t(u * radius)), cx(int64_t(u * x)), cy(int64_t(u * y))
    {
    }
    // The comparison is strict, so a point lying exactly on the rim counts as outside.
    bool Inside(int64_t dx, int64_t dy) const { return dx * dx + dy * dy < radius2; }
    // Counts how many of the pixel's four corners fall inside, from 0 to 4, measured in sub-sample
    // units.
    int Corners(int i, int j) const
    {
        const int64_t dx = units * i - cx, dy = units * j - cy;
        return int(Inside(dx, dy)) + int(Inside(dx + units, dy)) + int(Inside(dx, dy + units)) +
               int(Inside(dx + units, dy + units));
    }
    // Counts the units x units sample points that start at the pixel's top-left corner and step 1
    // / units along each axis, giving a result from 0 to units squared.
    int Samples(int i, int j) const
    {
        int n = 0;
        for (int t = 0; t < units; ++t)
            for (int s = 0; s < units; ++s)
                n += int(Inside(units * i - cx + s, units * j - cy + t));
        return n;
    }
};

TEST_F(DiscsTest, RowMeasuredDiscsMatchThePlainRules)
{
    // A fixed seed keeps the 300 discs the same on every run. The positions reach 6 pixels past
    // each edge of the 40 x 40 image, so discs are also clipped.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(-6.0, 46.0), size(0.1, 30.0);
    for (int k = 0; k < 300; ++k) {
        const double radius = size(random), x = position(random), y = position(random);
        TChannel channel(40, 40);
        channel.Fill(0);
        ChannelDisc(channel, 255, false, 1.0, radius, x, y);
        TMTC image(40, 40);
        image.Fill(0);
        ColourDiscThroughWriter(image, kRecording, 0xFFFFFF, false, 1.0, radius, x, y);
        const SPlainDisc fifths(5, radius, x, y), quarters(4, radius, x, y);
        for (int j = 0; j < 40; ++j)
            for (int i = 0; i < 40; ++i) {
                const int corners = fifths.Corners(i, j);
                // Channel rule: above radius 3, pixels are settled by their corners (none gives 0,
                // all four give 255); otherwise, and on the rim, the weight is 255 x samples / 25,
                // truncated.
                const int expected = radius > 3 && corners == 0 ? 0 : radius > 3 && corners == 4 ? 255
                                                                                                : 255 * fifths.Samples(i, j) / 25;
                ASSERT_EQ(channel.At(i, j), expected) << radius << " at " << x << ", " << y << ": " << i << ", " << j;
                const int colourCorners = quarters.Corners(i, j);
                const auto written = gWrites.find({i, j});
                const int weight = written == gWrites.end() ? -1 : written->second;
                // Colour rule: corners decide at every radius, with -1 meaning no writer call; rim
                // pixels get 255 x samples / 16 from the quarters grid.
                const int colourExpected = colourCorners == 0 ? -1 : colourCorners == 4 ? 255
                                                                                         : 255 * quarters.Samples(i, j) / 16;
                ASSERT_EQ(weight, colourExpected) << radius << " at " << x << ", " << y << ": " << i << ", " << j;
            }
        // The recorder keeps every call, so it is emptied before the next disc is compared.
        gWrites.clear();
    }
}

TEST_F(DiscsTest, HugeDiscsVisitOnlyTheImage)
{
    TChannel channel(16, 16);
    channel.Fill(0);
    // A radius of 1e7 covers the whole 16 x 16 channel with 255. The test checks only that the
    // result stays limited to the image's pixels.
    ChannelDisc(channel, 255, false, 1.0, 1e7, 8, 8);
    // keep is true and 200 is less than 255, so this disc leaves every pixel as it is.
    SoftChannelDisc(channel, 200, true, 1.0, 1e7, 8, 8);
    EXPECT_EQ(ChannelPicture(channel, 0, 0, 16, 16), Picture(16, std::vector<int>(16, 255)));
    TMTC image(16, 16);
    image.Fill(0);
    ColourDisc(image, 0xFFFFFF, false, 1.0, 1.6e7, 8 - 1.6e7, 8); // the rim runs down x = 8
    // The image's zero alpha is kept while the colour bytes become white.
    EXPECT_EQ(image.At(0, 8), 0x00FFFFFFu);
    EXPECT_EQ(image.At(9, 8), 0u);
}

} // namespace
} // namespace pv
