// The legacy selection slots: a polygon selected into a slot, cleared, and the slots in use
// made again when the paper changes size.
#include "selection/TSelectMng.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(SelectSlots, PolygonIntoASlotThenClearedAndResized)
{
    const std::unique_ptr<TSelectMng> slots = TSelectMng::Create(40, 30);
    ASSERT_TRUE(slots);
    const SPoint square[] = {{10, 5}, {30, 5}, {30, 25}, {10, 25}, {10, 5}};
    ASSERT_TRUE(slots->SelectPolygon(3, square));
    const TSelectSlot &slot = *slots->Slot(3);
    EXPECT_FALSE(slot.empty);
    EXPECT_EQ(5u, slot.outline.size());
    EXPECT_EQ(255, slot.channel.At(20, 15)) << "inside";
    EXPECT_EQ(0, slot.channel.At(5, 15)) << "outside";
    EXPECT_EQ(0, slot.channel.At(35, 28)) << "outside";
    EXPECT_FALSE(slots->SelectPolygon(32, square)) << "there are 32 slots";

    // A second polygon replaces the first.
    const SPoint corner[] = {{0, 0}, {8, 0}, {0, 8}, {0, 0}};
    ASSERT_TRUE(slots->SelectPolygon(3, corner));
    EXPECT_EQ(0, slot.channel.At(20, 15));
    EXPECT_EQ(255, slot.channel.At(1, 1));

    slots->ClearSlot(3);
    EXPECT_TRUE(slot.empty);
    EXPECT_EQ(0, slot.channel.At(1, 1));

    ASSERT_TRUE(slots->SelectPolygon(3, square));
    ASSERT_TRUE(slots->Resize(60, 20));
    EXPECT_EQ(60, slots->Slot(3)->channel.Width());
    EXPECT_EQ(20, slots->Slot(3)->channel.Height());
    EXPECT_TRUE(slots->Slot(3)->empty);
    EXPECT_EQ(0, slots->Slot(3)->channel.At(20, 15));
}

} // namespace
} // namespace pv
