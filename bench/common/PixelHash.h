// A well-mixed 32-bit hash of an integer: the grain and the choice of tiles that make the
// benchmarks' pictures, the same on every run.
#pragma once

#include <cstdint>

namespace pv::bench {

inline uint32_t Hash(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    return v ^ (v >> 16);
}

} // namespace pv::bench
