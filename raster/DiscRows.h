// The soft colour disc's weights along a row with AVX2 (DiscRowsAvx2.cpp), for the rows of
// the dabs that paint discs a row at a time.
#pragma once

#include <cstdint>

namespace pv {

// The inside weights (full × (255 − trunc(d² × 255 / radius²))) >> 8 of pixels 0..count − 1
// whose top-left corners lie (start + 4k, dy) from the centre (in quarter pixels, all inside,
// radius² below 2^44 so that every double here is exact), in whole groups of eight: returns
// how many pixels it did; 0 without AVX2.
int32_t FalloffWeightGroups(uint8_t *weights, int32_t count, int64_t start, int64_t dy, int64_t radius2, uint32_t full);

} // namespace pv
