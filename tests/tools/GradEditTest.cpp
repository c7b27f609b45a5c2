// The gradation editor's commands on a ramp, and the gradation set: the default set, the
// two-colour entry following the pen, deleting and selecting.
#include "tools/CGradMngr.h"
#include "tools/GradEditCommands.h"

#include "RampFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pv::test {
namespace {

// Two stops, opaque black to white at alpha 0, so the split is checked against both the colours
// and the alpha the ramp already showed.
TEST(GradEdit, SplitRightKeepsTheLook)
{
    CColorSlotGroup g;
    g.SetStop(0, 0x000000, 255, 1);
    g.SetStop(1, 0xFFFFFF, 0, 1);
    g.Stop(1).alphaEnabled = 1;
    g.Normalize();
    const CColorSlotGroup before = g;
    // Splitting stop 0's segment into 4 parts adds three stops 65536 / 4 = 16384 apart, each
    // taking the colour the ramp already had at its place.
    ASSERT_TRUE(SplitRight(g, 0, 4));
    EXPECT_EQ(Positions(g), (std::vector<int32_t>{0, 16384, 32768, 49152, 65536}));
    // Only the low colour byte is compared, every 4096, with 1 allowed for rounding.
    for (int32_t t = 0; t <= 65536; t += 4096)
        EXPECT_NEAR(double(g.ColourAt(t) & 0xFF), double(before.ColourAt(t) & 0xFF), 1) << t;
    // The alpha is checked exactly at 32768, where one of the new stops sits.
    EXPECT_EQ(g.ColourAt(32768) >> 24, before.ColourAt(32768) >> 24);

    // 399 is too narrow for four parts; each refusal below must leave the positions untouched, as
    // the last check confirms.
    CColorSlotGroup narrow = RampAt({0, 399, 65536});
    EXPECT_FALSE(SplitRight(narrow, 0, 4));     // 399 < 4 x 100
    EXPECT_FALSE(SplitRight(narrow, 2, 2));     // the last stop has no right neighbour
    EXPECT_FALSE(SplitRight(narrow, 1, 17));    // at most 16 parts
    EXPECT_EQ(Positions(narrow), (std::vector<int32_t>{0, 399, 65536}));
}

TEST(GradEdit, AFullRampTakesNoMoreStops)
{
    CColorSlotGroup g;
    // kMaxStops stops, each with its own colour k and the same length, fill the ramp.
    for (int k = 0; k < CColorSlotGroup::kMaxStops; ++k)
        ASSERT_TRUE(g.SetStop(k, uint32_t(k), 255, 256));
    ASSERT_TRUE(g.Normalize());
    EXPECT_FALSE(RampCanGrow(g));
    // Even midway through the first stop's segment the insert is refused with -1 once the ramp is
    // full.
    EXPECT_EQ(-1, InsertRampColour(g, 1, g.Stop(0).position + g.Stop(0).length / 2));
    EXPECT_EQ("これ以上色を追加できません！", CannotAddStopMessage());

    // A two-stop ramp has room, and the insert returns the new stop's index.
    CColorSlotGroup room = RampAt({0, 65536});
    EXPECT_TRUE(RampCanGrow(room));
    EXPECT_GE(InsertRampColour(room, 1, 30000), 0);
}

// One command case: the starting positions, the selected stop, the expected result, and the
// positions afterwards, which equal the start whenever the command is refused.
struct MoveCase {
    const char *what;
    bool (*command)(CColorSlotGroup &, int);
    std::vector<int32_t> start;
    int selected;
    bool done;
    std::vector<int32_t> after;
};

TEST(GradEdit, StopMovingCommands)
{
    // Captureless lambdas convert to the case's plain function pointer and fix the side argument
    // of the join commands.
    const auto middle = [](CColorSlotGroup &g, int s) { return MoveToMiddle(g, s); };
    const auto joinRight = [](CColorSlotGroup &g, int s) { return JoinWith(g, s, Side::Right); };
    const auto joinLeft = [](CColorSlotGroup &g, int s) { return JoinWith(g, s, Side::Left); };
    const auto unjoin = [](CColorSlotGroup &g, int s) { return Unjoin(g, s); };
    // Middle puts the stop at (0 + 65536) / 2 = 32768. Join moves the selected stop onto its
    // neighbour's position. Unjoin moves the later stop of a pair 100 ahead, whichever of the two
    // is selected. It is refused when the next stop is closer than that (30050) or the pair sits
    // at 65536.
    const MoveCase cases[] = {
        {"middle", middle, {0, 10000, 65536}, 1, true, {0, 32768, 65536}},
        {"middle of an end", middle, {0, 10000, 65536}, 0, false, {0, 10000, 65536}},
        {"join right", joinRight, {0, 10000, 40000, 65536}, 1, true, {0, 40000, 40000, 65536}},
        {"join left", joinLeft, {0, 10000, 40000, 65536}, 2, true, {0, 10000, 10000, 65536}},
        {"join the last", joinLeft, {0, 10000, 65536}, 2, false, {0, 10000, 65536}},
        {"unjoin from the first", unjoin, {0, 30000, 30000, 65536}, 1, true, {0, 30000, 30100, 65536}},
        {"unjoin from the second", unjoin, {0, 30000, 30000, 65536}, 2, true, {0, 30000, 30100, 65536}},
        {"unjoin up to the neighbour", unjoin, {0, 30000, 30000, 30100, 65536}, 1, true, {0, 30000, 30100, 30100, 65536}},
        {"unjoin past the neighbour", unjoin, {0, 30000, 30000, 30050, 65536}, 1, false, {0, 30000, 30000, 30050, 65536}},
        {"unjoin at the end", unjoin, {0, 65536, 65536}, 1, false, {0, 65536, 65536}},
        {"unjoin without a pair", unjoin, {0, 30000, 65536}, 1, false, {0, 30000, 65536}},
    };
    for (const MoveCase &c : cases) {
        CColorSlotGroup g = RampAt(c.start);
        EXPECT_EQ(c.command(g, c.selected), c.done) << c.what;
        EXPECT_EQ(Positions(g), c.after) << c.what;
    }
}

TEST(GradEdit, ColourCommandsAndMirror)
{
    // As the checks read it, stop 0 has colour 1 and stop 2 has colour 3; stop 0 also gets alpha 9
    // here.
    CColorSlotGroup g = RampAt({0, 16384, 65536});
    g.Stop(0).alphaEnabled = 1;
    g.Stop(0).alpha = 9;
    // Copying from the left takes stop 0's colour with its alpha 9. The swap then exchanges stops
    // 1 and 2, and the alpha goes with the colour.
    ASSERT_TRUE(CopyFrom(g, 1, Side::Left));
    EXPECT_EQ(g.Stop(1).ColourWithAlpha(), 0x09000001u);
    ASSERT_TRUE(SwapWith(g, 1, Side::Right));
    EXPECT_EQ(g.Stop(1).ColourWithAlpha(), 0xFF000003u);
    EXPECT_EQ(g.Stop(2).ColourWithAlpha(), 0x09000001u);
    // The first stop has no left neighbour and the last has no right one, so both are refused.
    EXPECT_FALSE(CopyFrom(g, 0, Side::Left));
    EXPECT_FALSE(SwapWith(g, 2, Side::Right));

    CColorSlotGroup m = RampAt({0, 16384, 65536});
    // Mirroring maps each position p to 65536 - p, so 16384 becomes 49152, and the end colours
    // change places.
    ASSERT_TRUE(MirrorAll(m));
    EXPECT_EQ(Positions(m), (std::vector<int32_t>{0, 49152, 65536}));
    EXPECT_EQ(m.Stop(0).colour & 0xFFFFFF, 3u);
    EXPECT_EQ(m.Stop(2).colour & 0xFFFFFF, 1u);
}

TEST(GradSet, DefaultSetAndTwoColourEntry)
{
    CGradMngr set;
    // The settings given go to entry 0, the two-colour entry; entry 1 keeps default settings.
    set.CreateDefaultSet({1, 1, 1, 5});
    ASSERT_EQ(set.Count(), 5);
    EXPECT_EQ(set.Current(), 0);
    EXPECT_EQ(set.TwoColourIndex(), 0);
    EXPECT_EQ(set.Entry(0).slots.name, CGradMngr::kTwoColourName);
    EXPECT_EQ(set.Entry(0).Settings(), (GradSettings{1, 1, 1, 5}));
    EXPECT_EQ(set.Entry(1).Settings(), GradSettings{});
    EXPECT_EQ(set.Entry(1).slots.name, "no name");

    // Following the pen changes the serial. The ramp then runs from the second colour to the first
    // with red and blue swapped (0x445566 becomes 0x665544). The working copy of the current entry
    // 0 follows too.
    const uint32_t serial = set.Entry(0).serial;
    ASSERT_TRUE(set.FollowPenColours(0xFF112233, 0xFF445566));
    EXPECT_NE(set.Entry(0).serial, serial);
    EXPECT_EQ(set.Entry(0).slots.ColourAt(0), 0xFF665544u);
    EXPECT_EQ(set.Entry(0).slots.ColourAt(0x10000), 0xFF332211u);
    EXPECT_EQ(set.WorkingCopy().slots.ColourAt(0), 0xFF665544u);

    // Removing the two-colour entry moves the selection from 3 to 2, so it stays on the same
    // entry, and following the pen is then refused. Putting the entry back moves the selection to
    // 3 again, and the working copy equals that entry.
    set.Select(3);
    set.SetTwoColourEntry(false, {});
    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(set.Current(), 2); // the same entry
    EXPECT_FALSE(set.FollowPenColours(0, 0));
    set.SetTwoColourEntry(true, {});
    EXPECT_EQ(set.Current(), 3);
    EXPECT_EQ(set.WorkingCopy().slots, set.Entry(3).slots);
}

TEST(GradSet, DeleteDuplicateSelect)
{
    CGradMngr set;
    set.CreateDefaultSet({});
    // Duplicate appends the copy at index 5 with the same stops but its own serial.
    EXPECT_EQ(set.Duplicate(4), 5);
    EXPECT_EQ(set.Entry(5).slots, set.Entry(4).slots);
    EXPECT_NE(set.Entry(5).serial, set.Entry(4).serial);
    // Out-of-range selections clamp to the last and first entries.
    set.Select(99);
    EXPECT_EQ(set.Current(), 5);
    set.Select(-3);
    EXPECT_EQ(set.Current(), 0);
    set.Select(5);
    // Deleting the last entry while it is current moves the selection to the new last. Deleting
    // the two-colour entry at 0 clears its index and shifts the selection down by one.
    ASSERT_TRUE(set.Delete(5));
    EXPECT_EQ(set.Current(), 4);
    ASSERT_TRUE(set.Delete(0));
    EXPECT_EQ(set.TwoColourIndex(), -1);
    EXPECT_EQ(set.Current(), 3);
    // An empty set has no current entry, and both delete and loading stops are refused.
    while (set.Count() > 0)
        set.Delete(0);
    EXPECT_EQ(set.Current(), -1);
    EXPECT_FALSE(set.Delete(0));
    CColorSlotGroup out;
    EXPECT_FALSE(set.LoadStops(0, out, false));
}

} // namespace
} // namespace pv::test
