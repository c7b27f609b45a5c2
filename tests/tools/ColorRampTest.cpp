// The colour ramp: normalisation, colour at a parameter (the default ramps at their band
// edges), the edits, nearest stop, compaction, equality and the preview.
#include "tools/CGradMngr.h"

#include "RampFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pv::test {
namespace {

CColorSlotGroup Ramp(const std::vector<std::pair<uint32_t, int32_t>> &stops)
{
    CColorSlotGroup g;
    for (size_t k = 0; k < stops.size(); ++k)
        g.SetStop(int(k), stops[k].first, 255, stops[k].second);
    g.Normalize();
    return g;
}

struct RampCase {
    int entry;
    int32_t t;
    uint32_t expected; // ramp colour order with alpha
};

TEST(ColorRamp, DefaultRampsAtTheirBoundaries)
{
    CGradMngr set;
    set.CreateDefaultSet({});
    ASSERT_EQ(set.Count(), 5);
    const RampCase cases[] = {
        // black to white
        {1, 0, 0xFF000000}, {1, 32768, 0xFF7F7F7F}, {1, 65535, 0xFFFEFEFE}, {1, 65536, 0xFFFFFFFF},
        // black to yellow
        {2, 65536, 0xFF00FFFF},
        // blue, green at the middle, red
        {3, 0, 0xFFFF0000}, {3, 16384, 0xFF7F7F00}, {3, 32768, 0xFF00FF00}, {3, 65536, 0xFF0000FF},
        // three flat bands with hard edges
        {4, 1, 0xFFFF0000}, {4, 21845, 0xFFFF0000}, {4, 21846, 0xFF00FF00}, {4, 43690, 0xFF00FF00},
        {4, 43691, 0xFF0000FF}, {4, 65535, 0xFF0000FF},
    };
    for (const RampCase &c : cases)
        EXPECT_EQ(set.Entry(c.entry).slots.ColourAt(c.t), c.expected) << "entry " << c.entry << " t " << c.t;
}

TEST(ColorRamp, NormaliseGivesTheRemainderToTheLastSegment)
{
    // Weights whose products overflow 32 bits; the segments must still reach 1.0 exactly.
    for (int32_t w : {1, 0x10000, 0x7FFFFFFF}) {
        const CColorSlotGroup g = Ramp({{0x000000, w}, {0x0000FF, w}, {0x00FF00, w}, {0xFF0000, w}});
        ASSERT_TRUE(g.Valid());
        EXPECT_EQ(Positions(g), (std::vector<int32_t>{0, 21845, 43690, 65536})) << w;
        EXPECT_EQ(g.Stop(2).length, 21846);
        EXPECT_EQ(g.ColourAt(65535), 0xFFFE0000u) << w;
    }
}

TEST(ColorRamp, InvalidRamps)
{
    EXPECT_FALSE(Ramp({{0x000000, 0}, {0xFFFFFF, 0}, {0x00FF00, 5}}).Valid()); // last weight does not count
    CColorSlotGroup none;
    EXPECT_FALSE(none.Normalize());
    EXPECT_EQ(none.ColourAt(100), 0u);
}

TEST(ColorRamp, SingleCountingStopIsUsedWhereverItLies)
{
    CColorSlotGroup g;
    g.SetStop(0, 0x111111, 255, 0x10000);
    g.Stop(0).enabled = 0;
    g.SetStop(2, 0x123456, 255, 0x10000);
    ASSERT_TRUE(g.Normalize());
    for (int32_t t : {-5, 0, 30000, 65536, 70000})
        EXPECT_EQ(g.ColourAt(t), 0xFF123456u) << t;
}

TEST(ColorRamp, AlphaInterpolatesOnlyWhenEnabled)
{
    CColorSlotGroup g = Ramp({{0x000000, 1}, {0x000000, 1}});
    g.Stop(1).alpha = 0;
    EXPECT_EQ(g.ColourAt(32768) >> 24, 255u);
    g.Stop(1).alphaEnabled = 1;
    EXPECT_EQ(g.ColourAt(32768) >> 24, 127u); // 255 + (-255 x 0.5 rounded down)
}

TEST(ColorRamp, EditsKeepTheOtherPositions)
{
    // Weights in arbitrary units: edits work in positions, so the untouched stops stay put.
    CColorSlotGroup g = Ramp({{0x000000, 3}, {0x808080, 3}, {0xFFFFFF, 1}});
    ASSERT_EQ(Positions(g), (std::vector<int32_t>{0, 32768, 65536}));

    EXPECT_EQ(g.InsertStop(1, 16384, true, 0x0000FF), 1);
    EXPECT_EQ(Positions(g), (std::vector<int32_t>{0, 16384, 32768, 65536}));
    EXPECT_EQ(g.ColourAt(16384), 0xFF0000FFu);

    EXPECT_TRUE(g.MoveStop(2, 49152));
    EXPECT_EQ(Positions(g), (std::vector<int32_t>{0, 16384, 49152, 65536}));
    EXPECT_TRUE(g.MoveStop(2, 90000)); // limited to the neighbour
    EXPECT_EQ(Positions(g), (std::vector<int32_t>{0, 16384, 65536, 65536}));

    EXPECT_TRUE(g.RemoveStop(1));
    EXPECT_EQ(Positions(g), (std::vector<int32_t>{0, 65536, 65536}));

    // The ends cannot move or go, nor a stop be inserted outside its neighbours.
    EXPECT_FALSE(g.MoveStop(0, 100));
    EXPECT_FALSE(g.RemoveStop(g.Last()));
    EXPECT_EQ(g.InsertStop(0, 0, true, 0), -1);
    EXPECT_EQ(g.InsertStop(1, 70000, true, 0), -1);
}

TEST(ColorRamp, GrowsUpToTheLimit)
{
    CColorSlotGroup g;
    EXPECT_TRUE(g.SetStop(CColorSlotGroup::kMaxStops - 1, 0, 255, 1));
    EXPECT_FALSE(g.SetStop(CColorSlotGroup::kMaxStops, 0, 255, 1));
    EXPECT_FALSE(g.SetStop(-1, 0, 255, 1));
    g.SetStop(0, 0, 255, 1);
    ASSERT_TRUE(g.Normalize());
    EXPECT_EQ(g.InsertStop(g.Last(), 100, false, 0), -1); // full
}

TEST(ColorRamp, NearestAndWithin)
{
    const CColorSlotGroup g = Ramp({{0, 1}, {0, 1}, {0, 1}});
    EXPECT_EQ(g.NearestStop(16384), 1); // a tie goes to the later stop
    EXPECT_EQ(g.NearestStop(16383), 0);
    EXPECT_EQ(g.NearestStop(60000), 2);
    EXPECT_EQ(g.StopsWithin(1, 65536), (std::vector<int>{1, 2}));
}

TEST(ColorRamp, CompactDropsStopsNotInUseAndCompares)
{
    CColorSlotGroup g;
    g.SetStop(0, 0x000000, 255, 0x10000);
    g.SetStop(1, 0x00FF00, 255, 7);
    g.Stop(1).used = 0;
    g.SetStop(3, 0xFFFFFF, 255, 0x10000);
    g.name = "grey";
    ASSERT_TRUE(g.Normalize());
    const CColorSlotGroup compact = g.Compact();
    EXPECT_EQ(compact.Highest(), 1);
    EXPECT_EQ(compact.name, "grey");
    EXPECT_TRUE(compact == Ramp({{0x000000, 0x10000}, {0xFFFFFF, 0x10000}}));
    EXPECT_FALSE(compact == Ramp({{0x000000, 0x10000}, {0xFFFFFE, 0x10000}}));
    EXPECT_FALSE(compact == g);
}

TEST(ColorRamp, PreviewRowsInPixelForm)
{
    const CColorSlotGroup g = Ramp({{0x000000, 1}, {0x00FFFF, 1}});
    uint32_t pixels[2 * 4] = {};
    g.Render(pixels, 3, 2, 4);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(pixels[y * 4 + 0], 0xFF000000u);
        EXPECT_EQ(pixels[y * 4 + 1], 0xFF7F7F00u);
        EXPECT_EQ(pixels[y * 4 + 2], 0xFFFFFF00u);
        EXPECT_EQ(pixels[y * 4 + 3], 0u);
    }
    uint32_t one = 0;
    g.Render(&one, 1, 1, 1);
    EXPECT_EQ(one, 0xFF000000u);
}

} // namespace
} // namespace pv::test
