// A mask dragged in the selection window's list: onto another row it combines into that mask,
// between rows it moves there, and back where it was nothing happens.
#include "app/MaskListDrop.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

TEST(MaskListDrop, BetweenRowsItMovesOntoARowItCombines)
{
    constexpr auto kMove = MaskDrop::Move, kCombine = MaskDrop::Combine;
    const struct {
        const char *name;
        int32_t from, row;
        DropPlace place;
        MaskDrop drop;
    } cases[] = {
        {"down, before a row", 0, 2, DropPlace::Before, {kMove, 1}},
        {"down, after a row", 0, 2, DropPlace::After, {kMove, 2}},
        {"down, after the last row", 1, 3, DropPlace::After, {kMove, 3}},
        {"up, before a row", 3, 1, DropPlace::Before, {kMove, 1}},
        {"up, after a row", 3, 1, DropPlace::After, {kMove, 2}},
        {"up, before the first row", 2, 0, DropPlace::Before, {kMove, 0}},
        {"before the next row: where it was", 1, 2, DropPlace::Before, {}},
        {"after the row before: where it was", 1, 0, DropPlace::After, {}},
        {"before itself", 1, 1, DropPlace::Before, {}},
        {"onto another", 3, 0, DropPlace::Onto, {kCombine, 0}},
        {"onto itself", 2, 2, DropPlace::Onto, {}},
        {"outside the list", 0, 4, DropPlace::Before, {}},
        {"from no mask", -1, 1, DropPlace::Onto, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.drop, DropOf(c.from, c.row, c.place, 4)) << c.name;
}

} // namespace
} // namespace pv
