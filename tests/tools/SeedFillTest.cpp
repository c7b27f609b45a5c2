// The seed fills: the bounded stack, the graded coverage at the edge of the tolerance, the
// alpha-aware distance, masks, a region too complex for the stack, and the finishing and
// interior passes.
#include "tools/CDynStack.h"
#include "tools/SeedFills.h"

#include "raster/CBlockVCH.h"
#include "raster/CBlockVMTC.h"
#include "raster/PixelMath.h"
#include "raster/TChannel.h"
#include "raster/TMTC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace pv {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// A picture drawn with '.' for white and '#' for black, and a clear channel of its size.
struct Picture {
    explicit Picture(const std::vector<std::string> &rows)
        : image(int32_t(rows[0].size()), int32_t(rows.size())), channel(image.Width(), image.Height())
    {
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x)
                image.At(x, y) = rows[size_t(y)][size_t(x)] == '#' ? kBlack : kWhite;
        channel.Fill(0);
    }
    // The channel drawn back: '*' for a written pixel.
    std::vector<std::string> Filled() const
    {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < channel.Height(); ++y) {
            std::string row;
            for (int32_t x = 0; x < channel.Width(); ++x)
                row += channel.At(x, y) ? '*' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    TMTC image;
    TChannel channel;
};

TEST(CDynStack, FullStackOverflowsAndResetClears)
{
    CDynStack stack(sizeof(SPoint), 3);
    ASSERT_TRUE(stack.Usable());
    for (int32_t i = 0; i < 3; ++i) {
        const SPoint p{i, -i};
        EXPECT_TRUE(stack.Push(&p));
    }
    const SPoint extra{9, 9};
    EXPECT_FALSE(stack.Push(&extra));
    EXPECT_TRUE(stack.Overflow());
    EXPECT_EQ(3u, stack.Count()) << "a full stack does not grow";
    SPoint top;
    ASSERT_TRUE(stack.Pop(&top));
    EXPECT_EQ(2, top.x);
    EXPECT_EQ(-2, top.y);
    stack.Reset();
    EXPECT_FALSE(stack.Overflow());
    EXPECT_EQ(0u, stack.Count());
    EXPECT_FALSE(stack.Pop(&top));
}

TEST(SeedFill, FillsTheFourConnectedRegionAroundTheSeed)
{
    Picture p({"..#.....",
               "..#.###.",
               "###.#...",
               "...#...."});
    CSeedFillTC fill(p.image, p.channel);
    ASSERT_TRUE(fill.Fill({7, 3}, 0));
    EXPECT_FALSE(fill.Overflow());
    const std::vector<std::string> expected{"...*****",
                                            "...*...*",
                                            "...*.***",
                                            "....****"};
    EXPECT_EQ(expected, p.Filled()) << "walls and diagonal gaps stop the fill";
    SEdgeRect box;
    ASSERT_TRUE(fill.FilledBox(box));
    EXPECT_EQ((std::array{3, 0, 8, 4}), (std::array{box.left, box.top, box.right, box.bottom}));
}

TEST(SeedFill, SeedOutsideTheImageFillsNothing)
{
    Picture p({"....", "...."});
    CSeedFillTC fill(p.image, p.channel);
    for (const SPoint seed : {SPoint{-1, 0}, SPoint{4, 0}, SPoint{0, 2}, SPoint{0, -1}}) {
        EXPECT_FALSE(fill.Fill(seed, 0));
        EXPECT_EQ((std::vector<std::string>{"....", "...."}), p.Filled());
    }
}

// Coverage max(1, (tolerance - d) · 255 / tolerance) of a pixel at distance d = ΣΔ²; the
// callers' tolerance for a range t is 2t², so a pixel t away in one channel gets 127.
TEST(SeedFill, CoverageIsGradedByDistanceUpToTheTolerance)
{
    const struct {
        uint32_t tolerance;
        uint32_t dr, dg, db; // the neighbour's difference from the black seed
        uint8_t expected;
    } cases[] = {
        {2 * 1 * 1, 0, 1, 0, 127},
        {2 * 10 * 10, 10, 0, 0, 127},
        {2 * 100 * 100, 0, 0, 100, 127},
        {2 * 255 * 255, 255, 0, 0, 127},
        {200, 0, 0, 0, 255}, // the seed's own colour
        {200, 14, 0, 0, 5},  // d = 196: 4 · 255 / 200
        {200, 8, 8, 8, 10},  // d = 192: 8 · 255 / 200
        {200, 15, 0, 0, 0},  // d = 225 lies outside
        {300, 17, 3, 1, 1},  // d = 299: 255 / 300 is 0, raised to 1
        {300, 17, 3, 2, 0},  // d = 302 lies outside
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "tolerance " << c.tolerance << " difference " << c.dr << "," << c.dg << ","
                                        << c.db);
        Picture p({"..."});
        p.image.At(0, 0) = kBlack;
        p.image.At(1, 0) = MakeColour(c.dr, c.dg, c.db, 255);
        p.image.At(2, 0) = kBlack;
        CSeedFillTC fill(p.image, p.channel);
        ASSERT_TRUE(fill.Fill({0, 0}, c.tolerance));
        EXPECT_EQ(255, p.channel.At(0, 0));
        EXPECT_EQ(c.expected, p.channel.At(1, 0));
        EXPECT_EQ(c.expected ? 255 : 0, p.channel.At(2, 0)) << "the far pixel is reached only through the near one";
    }
}

TEST(SeedFill, ToleranceStaysUntilAPositiveOneIsGiven)
{
    Picture p({".."});
    p.image.At(1, 0) = kWhite - 3; // d = 9
    CSeedFillTC fill(p.image, p.channel);
    EXPECT_EQ(CSeedFillCore::kDefaultTolerance, fill.Tolerance());
    ASSERT_TRUE(fill.Fill({0, 0}, 0));
    EXPECT_EQ(25, p.channel.At(1, 0)) << "(10 - 9) · 255 / 10 with the default tolerance";
    p.channel.Fill(0);
    ASSERT_TRUE(fill.Fill({0, 0}, 18));
    p.channel.Fill(0);
    ASSERT_TRUE(fill.Fill({0, 0}, 0));
    EXPECT_EQ(18u, fill.Tolerance());
    EXPECT_EQ(127, p.channel.At(1, 0));
}

// Seed x = 0 and one neighbour on a layer.
TEST(SeedFill, AlphaAwareDistance)
{
    const struct {
        const char *what;
        uint32_t seed, neighbour, tolerance;
        uint8_t withAlpha, plain; // coverage of the neighbour by each fill
    } cases[] = {
        {"transparent seed: alpha alone", 0x00FF0000, 0x0000FF00, 10, 255, 0},
        {"transparent seed, alpha 2: d = 8", 0x00000000, 0x02000000, 10, 51, 255},
        {"transparent seed, alpha 3: d = 18", 0x00000000, 0x03000000, 10, 0, 255},
        {"transparent pixel beside an opaque seed", kWhite, 0x00FFFFFF, 195075, 0, 255},
        {"transparent pixel at a tolerance of 0x30000", kWhite, 0x00FFFFFF, 0x30000, 1, 255},
        {"half black over white: d = 3 · 127²", kBlack, 0x80000000, 50000, 8, 255},
        {"half white over black seen as grey", 0x80FFFFFF, 0xFF808080, 10, 255, 0},
        {"half white over black against white", 0x80FFFFFF, kWhite, 10, 0, 255},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CBlockVMTC layer(3, 1);
        ASSERT_TRUE(layer.WritePixel(0, 0, c.seed));
        ASSERT_TRUE(layer.WritePixel(1, 0, c.neighbour));
        ASSERT_TRUE(layer.WritePixel(2, 0, c.neighbour));
        TChannel channel(3, 1);
        channel.Fill(0);
        CSeedFillWithAlpha withAlpha(layer, channel);
        ASSERT_TRUE(withAlpha.Fill({0, 0}, c.tolerance));
        EXPECT_EQ(255, channel.At(0, 0));
        EXPECT_EQ(c.withAlpha, channel.At(1, 0));
        channel.Fill(0);
        CSeedFill plain(layer, channel);
        ASSERT_TRUE(plain.Fill({0, 0}, c.tolerance));
        EXPECT_EQ(c.plain, channel.At(1, 0)) << "the plain fill compares colour only";
    }
}

// A comb: an open top row over teeth one pixel wide, so that the scan below the top row
// leaves one pending run per tooth.
TEST(SeedFill, RegionNeedingTooManyPendingRunsStopsWithItsPartialRegion)
{
    for (const int32_t teeth : {8000, 8193, 9000}) {
        SCOPED_TRACE(teeth);
        const int32_t width = 2 * teeth - 1, height = 4;
        TMTC image(width, height);
        image.Fill(kWhite);
        for (int32_t y = 1; y < height; ++y)
            for (int32_t x = 1; x < width; x += 2)
                image.At(x, y) = kBlack;
        TChannel channel(width, height);
        channel.Fill(0);
        CSeedFillTC fill(image, channel);
        fill.SetAntiAlias(true);
        ASSERT_TRUE(fill.Fill({width / 2, 0}, 0));
        const bool overflow = teeth > int32_t(CSeedFillCore::kCapacity);
        EXPECT_EQ(overflow, fill.Overflow());
        for (int32_t x = 0; x < width; x += 97)
            ASSERT_EQ(255, channel.At(x, 0)) << "the top row is kept, x " << x;
        int32_t teethFilled = 0;
        for (int32_t x = 0; x < width; x += 2)
            teethFilled += channel.At(x, height - 1) != 0;
        EXPECT_EQ(overflow ? 0 : teeth, teethFilled);
    }
}

// The mask's square 2..5 x 2..5 laid at offsets: a pixel (x, y) may be filled only where the
// mask at (x, y) + offset is not 0, on a plain image and on a layer alike.
TEST(SeedFill, MaskShutsOutPixelsAtTheOffset)
{
    const struct {
        SPoint seed;
        SPoint offset;
        int32_t expectedCount;
    } cases[] = {
        {{3, 3}, {0, 0}, 16},
        {{3, 3}, {1, 2}, 16},  // the square at 1..4 x 0..3 of the image
        {{7, 7}, {-5, -5}, 1}, // only its corner lies on the image
        {{0, 0}, {0, 0}, 0},   // the seed where the mask is 0
        {{1, 3}, {-2, 0}, 0},  // the seed beyond the mask's image
    };
    CBlockVCH mask(8, 8);
    ASSERT_TRUE(mask.FillRect({2, 2, 4, 4}, 255));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed.x << "," << c.seed.y << " offset " << c.offset.x << ","
                                        << c.offset.y);
        Picture p({"........", "........", "........", "........", "........", "........", "........", "........"});
        CBlockVMTC layer(8, 8);
        layer.SetColour({0, 0, 8, 8}, kWhite);
        layer.SetAlpha({0, 0, 8, 8}, 255);
        for (int pass = 0; pass < 2; ++pass) {
            p.channel.Fill(0);
            bool ran;
            if (pass == 0) {
                CSeedFillTCWithMask fill(p.image, p.channel, mask, c.offset);
                ran = fill.Fill(c.seed, 0);
            } else {
                CSeedFillWithMask fill(layer, p.channel, mask, c.offset);
                ran = fill.Fill(c.seed, 0);
            }
            EXPECT_TRUE(ran);
            int32_t count = 0;
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x)
                    if (p.channel.At(x, y)) {
                        ++count;
                        EXPECT_NE(0, mask.ValueOrZero(x + c.offset.x, y + c.offset.y)) << x << "," << y;
                    }
            EXPECT_EQ(c.expectedCount, count) << (pass == 0 ? "plain image" : "layer");
        }
    }
}

// Around a filled white square every pixel beside it (the corners too, through the row marks)
// takes the grey of the source there; a channel value far from the region stays as it was.
TEST(SeedFill, AntiAliasFinishingGivesTheRingTheSourceGrey)
{
    const int32_t side = 9;
    const auto grey = [](int32_t x, int32_t y) { return uint32_t(20 + 10 * x + y); };
    const struct {
        const char *what;
        uint32_t alpha;                // of the surroundings (the layer case)
        uint32_t (*ringValue)(uint32_t g, uint32_t alpha);
    } layerCases[] = {
        {"opaque", 255, [](uint32_t g, uint32_t) { return g; }},
        {"half transparent: over white", 128, [](uint32_t g, uint32_t a) { return ExactMix(g, 255, a); }},
        {"transparent: white", 0, [](uint32_t, uint32_t) { return 255u; }},
    };
    const auto isSquare = [](int32_t x, int32_t y) { return x >= 3 && x <= 5 && y >= 3 && y <= 5; };
    const auto isRing = [&](int32_t x, int32_t y) { return x >= 2 && x <= 6 && y >= 2 && y <= 6 && !isSquare(x, y); };

    TMTC image(side, side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            image.At(x, y) = isSquare(x, y) ? kWhite : MakeColour(grey(x, y), grey(x, y), grey(x, y), 255);
    TChannel channel(side, side);
    channel.Fill(0);
    channel.At(8, 0) = 7;
    CSeedFillTC plain(image, channel);
    plain.SetAntiAlias(true);
    ASSERT_TRUE(plain.Fill({4, 4}, 0));
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const uint32_t expected = isSquare(x, y) ? 255 : isRing(x, y) ? grey(x, y) : x == 8 && y == 0 ? 7 : 0;
            EXPECT_EQ(expected, channel.At(x, y)) << x << "," << y;
        }

    for (const auto &c : layerCases) {
        SCOPED_TRACE(c.what);
        CBlockVMTC layer(side, side);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                layer.WritePixel(x, y, isSquare(x, y) ? kWhite : MakeColour(grey(x, y), grey(x, y), grey(x, y), c.alpha));
        channel.Fill(0);
        CSeedFillWithAlpha fill(layer, channel);
        fill.SetAntiAlias(true);
        ASSERT_TRUE(fill.Fill({4, 4}, 0));
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const uint32_t expected = isSquare(x, y) ? 255 : isRing(x, y) ? c.ringValue(grey(x, y), c.alpha) : 0;
                EXPECT_EQ(expected, channel.At(x, y)) << x << "," << y;
            }
    }
}

// The interior pass looks at the fill's box only, yet gives what the whole-channel pass of
// TChannel gives.
TEST(SeedFill, InteriorPassMatchesTheWholeChannelPass)
{
    const int32_t w = 40, h = 30;
    TMTC image(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = uint32_t((x * 7 + y * 13) % 23); // graded within the tolerance
            const bool wall = (x == 20 && y < 25) || (y == 10 && x > 25);
            image.At(x, y) = wall ? kBlack : MakeColour(200 + v, 200, 200 - v, 255);
        }
    for (const SPoint seed : {SPoint{5, 5}, SPoint{30, 5}, SPoint{0, 29}}) {
        SCOPED_TRACE(testing::Message() << seed.x << "," << seed.y);
        TChannel channel(w, h), reference(w, h);
        channel.Fill(0);
        CSeedFillTC fill(image, channel);
        ASSERT_TRUE(fill.Fill(seed, 2 * 30 * 30));
        CopyChannelRect(reference, channel, {0, 0}, {0, 0, w, h});
        fill.FillInterior();
        reference.MarkEdges(SetInteriorTo255);
        int32_t graded = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                ASSERT_EQ(reference.At(x, y), channel.At(x, y)) << x << "," << y;
                graded += channel.At(x, y) != 0 && channel.At(x, y) != 255;
            }
        EXPECT_GT(graded, 0) << "the region's edge keeps its graded values";
    }
}

} // namespace
} // namespace pv
