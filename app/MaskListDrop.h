// MaskListDrop: what letting go of a mask dragged in the selection window's list does. Let go
// on another mask's row, it is combined into that mask (in the way the user then chooses); let
// go between rows, it moves there. Rows are the list's indices.
#pragma once

#include <cstdint>

namespace pv {

enum class DropPlace { Before, Onto, After };

struct MaskDrop {
    enum Kind { Nothing, Move, Combine } kind = Nothing;
    int32_t index = -1; // where the mask moves to, or the mask it is combined into
    bool operator==(const MaskDrop &) const = default;
};

// The mask at `from` let go at a place by `row` of a list of `count`.
MaskDrop DropOf(int32_t from, int32_t row, DropPlace place, int32_t count);

} // namespace pv
