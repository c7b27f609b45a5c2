// The random generator record and dithered composing.
#include "raster/Dither.h"
#include "raster/ImageDrivers.h"
#include "raster/SLayerParam.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(RandomRecord, DrawsAreRepeatableAndBelowTheHighBound)
{
    // Two records with the same seed produce the same sequence; b's first draw is taken separately
    // so both stay in step for the loop.
    SRandomRecord a = SeededRandomRecord(1), b = SeededRandomRecord(1);
    EXPECT_EQ(Draw(a), 8u); // 255 x 0x08088406 >> 32
    Draw(b);
    uint32_t highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const uint32_t v = Draw(a);
        ASSERT_EQ(v, Draw(b));
        highest = std::max(highest, v);
    }
    // Over 100001 draws the largest value seen is 254, which stays below the default high bound of
    // 255.
    EXPECT_EQ(highest, 254u);
    // count includes the first draw as well as the 100000 drawn in the loop.
    EXPECT_EQ(a.count, 100001u);
    // Draws from this record lie between 10 inclusive and 20 exclusive.
    SRandomRecord bounded = SeededRandomRecord(7, 10, 20);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t v = Draw(bounded);
        ASSERT_GE(v, 10u);
        ASSERT_LT(v, 20u);
    }
}

class DitherTest : public ::testing::Test {
protected:
    // Alpha rises with the pixel index, 16y + x, from 0 to 255 across the source, while blue stays
    // at 0xFF; this gives every dither test pixel a different coverage.
    void SetUp() override
    {
        source.Fill(0xFF0000FF);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                source.At(x, y) = (uint32_t(16 * y + x) << 24) | 0x0000FF;
    }
    TMTC source{16, 16};
};

TEST_F(DitherTest, APartialRecomposeGivesThePixelsOfAFullOne)
{
    const SDither dither{LayerParam(3).compose, SeededRandomRecord(12345), 180};
    TMTC full(16, 16), partial(16, 16);
    full.Fill(0xFFFFFFFF);
    partial.Fill(0xFFFFFFFF);
    ASSERT_TRUE(ComposeDithered(dither, source, full, {0, 0}, 255, {0, 0, 16, 16}));
    // Rebuild the view in pieces, in another order, as a stroke does.
    ComposeDithered(dither, source, partial, {5, 3}, 255, {5, 3, 7, 9});
    ComposeDithered(dither, source, partial, {0, 0}, 255, {0, 0, 16, 3});
    ComposeDithered(dither, source, partial, {0, 3}, 255, {0, 3, 5, 13});
    ComposeDithered(dither, source, partial, {12, 3}, 255, {12, 3, 4, 13});
    ComposeDithered(dither, source, partial, {5, 12}, 255, {5, 12, 7, 4});
    int composed = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(partial.At(x, y), full.At(x, y)) << x << "," << y;
            composed += full.At(x, y) != 0xFFFFFFFFu;
        }
    // At amount 180, some pixels compose and others do not, so the dither is neither all nor
    // nothing.
    EXPECT_GT(composed, 20);
    EXPECT_LT(composed, 200);
}

TEST_F(DitherTest, FullAmountOverAnOpaqueSourceAlwaysComposes)
{
    const SDither full{LayerParam(3).compose, FreshDitherRecord(), 255};
    for (int i = 0; i < 1000; ++i) {
        uint32_t pixel = 0xFFFFFFFF;
        // Coordinates run from 0 upward and from 0 downward, so negative positions are exercised
        // as well.
        full.Compose(&pixel, 0xFF000000, 255, i, -i);
        ASSERT_EQ(pixel, 0xFF000000u);
    }
    const SDither none{LayerParam(3).compose, FreshDitherRecord(), 0};
    uint32_t pixel = 0xFFFFFFFF;
    none.Compose(&pixel, 0xFF000000, 255, 0, 0);
    EXPECT_EQ(pixel, 0xFFFFFFFFu);
}

} // namespace
} // namespace pv
