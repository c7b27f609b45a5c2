// What a drop in the mask list does.
#include "app/MaskListDrop.h"

namespace pv {

MaskDrop DropOf(int32_t from, int32_t row, DropPlace place, int32_t count)
{
    if (from < 0 || from >= count || row < 0 || row >= count)
        return {};
    if (place == DropPlace::Onto)
        return row == from ? MaskDrop{} : MaskDrop{MaskDrop::Combine, row};
    // Taking the mask out first shifts the rows after it up by one.
    const int32_t to = place == DropPlace::After ? (from < row ? row : row + 1) : (from < row ? row - 1 : row);
    return to == from ? MaskDrop{} : MaskDrop{MaskDrop::Move, to};
}

} // namespace pv
