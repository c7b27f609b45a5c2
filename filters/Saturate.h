// Real numbers to the integers the colour filters' tables store, truncated toward zero and
// limited to a range first, so that no value (a huge one, an infinity, not a number) converts
// outside what the integer holds.
#pragma once

#include <cstdint>

namespace pv::filters {

// trunc(value) limited to [low, high]; not a number gives low.
inline int32_t TruncatedIn(double value, int32_t low, int32_t high)
{
    if (!(value > low))
        return low;
    if (value >= high)
        return high;
    return int32_t(value);
}

inline uint32_t TruncatedByte(double value) { return uint32_t(TruncatedIn(value, 0, 255)); }

} // namespace pv::filters
