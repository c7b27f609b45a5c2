// The gradation track's edits: a click between stops puts one there without changing the
// ramp's look, and a drag moves a stop between its neighbours, a joined pair as one.
#include "tools/GradEditCommands.h"
#include "tools/GradTrackEdits.h"

#include "RampFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pv::test {
namespace {

TEST(GradTrackEdits, AClickPutsAStopThatKeepsTheLook)
{
    // A position on a stop, or at 0, gives a new stop joined just after it; at 0x10000 nothing is
    // added.
    const struct {
        const char *name;
        int32_t position;
        int slot; // -1: nothing added
        std::vector<int32_t> after;
    } cases[] = {
        {"in the first segment", 0x4000, 1, {0, 0x4000, 0x8000, 0x10000}},
        {"in the second segment", 0xC000, 2, {0, 0x8000, 0xC000, 0x10000}},
        {"on a stop: joined after it", 0x8000, 2, {0, 0x8000, 0x8000, 0x10000}},
        {"at the start", 0, 1, {0, 0, 0x8000, 0x10000}},
        {"at the end", 0x10000, -1, {0, 0x8000, 0x10000}},
    };
    // Each case starts from black, grey and white at alpha 0, placed at 0, 0x8000 and 0x10000,
    // because every insert changes the ramp.
    for (const auto &c : cases) {
        CColorSlotGroup g;
        g.SetStop(0, 0x000000, 255, 1);
        g.SetStop(1, 0x808080, 255, 1);
        g.SetStop(2, 0xFFFFFF, 0, 1);
        g.Stop(2).alphaEnabled = 1;
        g.Normalize();
        const CColorSlotGroup before = g;
        EXPECT_EQ(c.slot, InsertStopAt(g, c.position)) << c.name;
        EXPECT_EQ(c.after, Positions(g)) << c.name;
        // Both the low colour byte and the alpha byte must stay within 1 of the ramp before the
        // insert.
        for (int32_t t = 0; t <= 0x10000; t += 0x1000)
            for (const int shift : {0, 24})
                EXPECT_NEAR(double(g.ColourAt(t) >> shift & 0xFF), double(before.ColourAt(t) >> shift & 0xFF), 1)
                    << c.name << " at " << t;
    }

    // On a full ramp the insert is refused, and the highest slot stays at kMaxStops - 1, so
    // nothing was added.
    CColorSlotGroup full;
    for (int k = 0; k < CColorSlotGroup::kMaxStops; ++k)
        full.SetStop(k, uint32_t(k), 255, 256);
    ASSERT_TRUE(full.Normalize());
    EXPECT_EQ(-1, InsertStopAt(full, full.Stop(0).length / 2));
    EXPECT_EQ(CColorSlotGroup::kMaxStops - 1, full.Highest());
}

TEST(GradTrackEdits, TheJoinedPartnerIsAnInnerNeighbourAtTheSamePlace)
{
    // A partner must share the selected stop's position and be neither the first nor the last
    // stop, so a pair that includes an end stop has no partner.
    const struct {
        const char *name;
        std::vector<int32_t> positions;
        int selected, partner;
    } cases[] = {
        {"the one before", {0, 0x4000, 0x4000, 0x10000}, 2, 1},
        {"the one after", {0, 0x4000, 0x4000, 0x10000}, 1, 2},
        {"none apart", {0, 0x4000, 0x8000, 0x10000}, 1, -1},
        {"not the first stop", {0, 0, 0x8000, 0x10000}, 1, -1},
        {"not the last stop", {0, 0x10000, 0x10000}, 1, -1},
        {"the first stop has none", {0, 0, 0x10000}, 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.partner, JoinedPartner(RampAt(c.positions), c.selected)) << c.name;
}

TEST(GradTrackEdits, ADragMovesTheStopAndItsPartnerBetweenTheNeighbours)
{
    // A drag stops at the neighbour in its way, so 0xC000 is held at 0x8000. A joined pair moves
    // as one and can be brought onto a neighbour, as at 0x6000. A stop joined to the last stop
    // moves alone. The end stops never move, and the drag then reports false.
    const struct {
        const char *name;
        std::vector<int32_t> positions;
        int selected;
        int32_t to;
        bool moved;
        std::vector<int32_t> after;
    } cases[] = {
        {"alone", {0, 0x4000, 0x10000}, 1, 0x6000, true, {0, 0x6000, 0x10000}},
        {"held by the next stop", {0, 0x4000, 0x8000, 0x10000}, 1, 0xC000, true, {0, 0x8000, 0x8000, 0x10000}},
        {"held by the previous stop", {0, 0x4000, 0x8000, 0x10000}, 2, 0x1000, true, {0, 0x4000, 0x4000, 0x10000}},
        {"a pair to the right", {0, 0x4000, 0x4000, 0x10000}, 1, 0x9000, true, {0, 0x9000, 0x9000, 0x10000}},
        {"a pair to the left", {0, 0x4000, 0x4000, 0x10000}, 2, 0x1000, true, {0, 0x1000, 0x1000, 0x10000}},
        {"a pair held by a neighbour", {0, 0x4000, 0x4000, 0x6000, 0x10000}, 1, 0x9000, true,
         {0, 0x6000, 0x6000, 0x6000, 0x10000}},
        {"joined to the end, it leaves alone", {0, 0x10000, 0x10000}, 1, 0x8000, true, {0, 0x8000, 0x10000}},
        {"the first stop stays", {0, 0x4000, 0x10000}, 0, 0x2000, false, {0, 0x4000, 0x10000}},
        {"the last stop stays", {0, 0x4000, 0x10000}, 2, 0x8000, false, {0, 0x4000, 0x10000}},
    };
    // Each case gets a fresh ramp, and the positions must match even when the drag is refused.
    for (const auto &c : cases) {
        CColorSlotGroup g = RampAt(c.positions);
        EXPECT_EQ(c.moved, DragStop(g, c.selected, c.to)) << c.name;
        EXPECT_EQ(c.after, Positions(g)) << c.name;
    }
}

} // namespace
} // namespace pv::test
