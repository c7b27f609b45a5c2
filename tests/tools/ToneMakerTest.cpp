// Generated tones: the lattice a tone's pitch and angle give, the fold from paper pixels onto
// the tile, the density thresholds, and refusal of attributes the maker cannot build.
#include "tools/CToneMaker.h"
#include "tools/ToneSpots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pv {
namespace {

SToneAttr Attr(float resolution, float lines, float angle, int32_t shape = 0, float density = 10,
               int32_t softness = 10)
{
    SToneAttr attr;
    attr.resolution = resolution, attr.lines = lines, attr.angle = angle;
    attr.shape = shape, attr.density = density, attr.softness = softness;
    return attr;
}

int CountTile(const CToneMaker &maker, uint8_t value)
{
    int count = 0;
    for (int32_t y = 0; y < maker.Tile().Height(); ++y)
        for (int32_t x = 0; x < maker.Tile().Width(); ++x)
            count += maker.Tile().At(x, y) == value;
    return count;
}

TEST(ToneMaker, LatticeRepeatsOnWholePixels)
{
    struct Case {
        float resolution, lines, angle;
        int32_t n, a, b, width, height;
    } cases[] = {
        {300, 60, 0, 1, 0, 5, 5, 5},      // integer pitch at 0°: one cell
        {300, 55, 0, 11, 0, 60, 60, 60},  // pitch 60/11 needs 11 cells
        {300, 55, 45, 7, 27, 27, 54, 27},
        {300, 60, 90, 1, 5, 0, 5, 5},
    };
    for (const Case &c : cases) {
        CToneMaker maker;
        ASSERT_TRUE(maker.Set(Attr(c.resolution, c.lines, c.angle))) << c.angle;
        EXPECT_EQ(maker.CellMultiplier(), c.n) << c.lines << " " << c.angle;
        EXPECT_EQ(maker.LatticeA(), c.a) << c.lines << " " << c.angle;
        EXPECT_EQ(maker.LatticeB(), c.b) << c.lines << " " << c.angle;
        EXPECT_EQ(maker.Tile().Width(), c.width) << c.lines << " " << c.angle;
        EXPECT_EQ(maker.Tile().Height(), c.height) << c.lines << " " << c.angle;
    }
}

// Every paper pixel must land inside the tile on the pixel with its own spot value, and each
// of the lattice's A² + B² pixel classes on a tile pixel of its own, or the screen would show
// seams or stretched edges. (The tile is a bounding box of the cell, so some of its pixels
// are never read.)
TEST(ToneMaker, PaperPixelsFoldOntoTheirOwnTilePixel)
{
    for (float angle : {0.f, 15.f, 30.f, 45.f, 62.f, 90.f}) {
        CToneMaker maker;
        ASSERT_TRUE(maker.Set(Attr(300, 55, angle, 1)));
        const int32_t w = maker.Tile().Width(), h = maker.Tile().Height();
        const double a = maker.LatticeA(), b = maker.LatticeB(), length = std::hypot(a, b);
        const double pitch = length / maker.CellMultiplier();
        auto raw = [&](int32_t x, int32_t y) {
            const double px = x + 0.5, py = y + 0.5;
            const double u = (b * px - a * py) / length / pitch, v = (a * px + b * py) / length / pitch;
            return -ToneSpot(1, 2 * (u - std::floor(u)) - 1, 2 * (v - std::floor(v)) - 1);
        };
        const int32_t reach = std::max(w, h) * 2;
        double low = 1e9, high = -1e9;
        for (int32_t y = -reach; y < reach; ++y)
            for (int32_t x = -reach; x < reach; ++x)
                low = std::min(low, raw(x, y)), high = std::max(high, raw(x, y));
        std::vector<bool> reached(size_t(w) * h, false);
        int outside = 0, wrong = 0;
        for (int32_t y = -reach; y < reach; ++y)
            for (int32_t x = -reach; x < reach; ++x) {
                int32_t tx = 0, ty = 0;
                maker.TileCoordinates(x, y, tx, ty);
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) {
                    ++outside;
                    continue;
                }
                reached[size_t(ty) * w + tx] = true;
                wrong += std::fabs(maker.SpotAt(tx, ty) * (high - low) + low - raw(x, y)) > 1e-3;
            }
        EXPECT_EQ(outside, 0) << angle;
        EXPECT_EQ(wrong, 0) << angle;
        EXPECT_EQ(std::count(reached.begin(), reached.end(), true), a * a + b * b) << angle;
    }
}

TEST(ToneMaker, CoveredShareFollowsTheDensity)
{
    for (float angle : {0.f, 45.f})
        for (float density : {10.f, 50.f, 90.f}) {
            CToneMaker maker;
            ASSERT_TRUE(maker.Set(Attr(300, 55, angle, 0, density, 0)));
            const double pixels = maker.Tile().Width() * maker.Tile().Height();
            EXPECT_NEAR(CountTile(maker, 0) / pixels * 100, density, 3) << angle << " " << density;
        }
}

TEST(ToneMaker, ExtremeDensitiesKeepTheExtremeSpots)
{
    CToneMaker maker;
    for (float density : {0.f, 100.f}) {
        ASSERT_TRUE(maker.Set(Attr(300, 55, 45, 0, density, 10)));
        for (int32_t y = 0; y < maker.Tile().Height(); ++y)
            for (int32_t x = 0; x < maker.Tile().Width(); ++x) {
                if (maker.SpotAt(x, y) == 0) {
                    EXPECT_EQ(maker.Tile().At(x, y), 0) << density;
                }
                if (maker.SpotAt(x, y) == 1) {
                    EXPECT_EQ(maker.Tile().At(x, y), 255) << density;
                }
            }
    }
}

// Line(Y) at pitch 5 has five spot values, one per row; without softness a density inside a
// row's run covers the whole row.
TEST(ToneMaker, HardThresholdJumpsOverARunOfEqualSpots)
{
    struct Case {
        float density;
        int covered;
    } cases[] = {{39, 10}, {40, 15}, {50, 15}, {59, 15}, {60, 20}};
    for (const Case &c : cases) {
        CToneMaker maker;
        ASSERT_TRUE(maker.Set(Attr(300, 60, 0, 5, c.density, 0)));
        EXPECT_EQ(CountTile(maker, 0), c.covered) << c.density;
        EXPECT_EQ(CountTile(maker, 0) + CountTile(maker, 255), 25) << c.density;
    }
}

TEST(ToneMaker, ChangingOnlyDensityMatchesAFreshBuild)
{
    CToneMaker reused;
    ASSERT_TRUE(reused.Set(Attr(300, 55, 45, 0, 10, 10)));
    for (auto attr : {Attr(300, 55, 45, 0, 70, 3), Attr(300, 55, 45, 8, 70, 3), Attr(300, 42, 30, 8, 20, 5)}) {
        CToneMaker fresh;
        ASSERT_TRUE(reused.Set(attr));
        ASSERT_TRUE(fresh.Set(attr));
        ASSERT_EQ(reused.Tile().Width(), fresh.Tile().Width());
        ASSERT_EQ(reused.Tile().Height(), fresh.Tile().Height());
        for (int32_t y = 0; y < fresh.Tile().Height(); ++y)
            for (int32_t x = 0; x < fresh.Tile().Width(); ++x)
                ASSERT_EQ(reused.Tile().At(x, y), fresh.Tile().At(x, y)) << x << "," << y;
    }
}

TEST(ToneMaker, ValueIsTheInvertedTileAndCoversDotCentresFirst)
{
    CToneMaker maker;
    ASSERT_TRUE(maker.Set(Attr(300, 60, 0, 1, 10, 0)));
    // Pitch 5 at 0°: the cell centre (2, 2) holds the dot centre.
    EXPECT_EQ(maker.Value(2, 2), 255);
    EXPECT_EQ(maker.Value(2 + 5 * 7, 2 - 5 * 3), 255);
    EXPECT_EQ(maker.Value(0, 0), 0);
}

TEST(ToneMaker, RefusedAttributesLeaveTheToneAsItWas)
{
    CToneMaker maker;
    EXPECT_FALSE(maker.IsValid());
    EXPECT_EQ(maker.Value(3, 4), 255);
    ASSERT_TRUE(maker.Set(Attr(300, 60, 0)));
    for (auto attr : {Attr(300, 120, 0), Attr(300, 1.5f, 0), Attr(300, 60, 91), Attr(300, 60, 0, 10)}) {
        EXPECT_FALSE(maker.Set(attr));
        EXPECT_EQ(maker.Tile().Width(), 5);
    }
}

} // namespace
} // namespace pv
