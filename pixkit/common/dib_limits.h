// What a DIB may be: the bit counts it may have, its largest size, and the length of its rows.
#pragma once

#include <cstdint>

namespace pixkit {

// Images are refused beyond this many bytes of pixels (and beyond kMaxSide pixels a side).
constexpr uint64_t kMaxPixelBytes = uint64_t{1} << 30;
constexpr int32_t kMaxSide = 32767;

// Bytes of one row: width x bit count, padded to 4 bytes (64-bit, never overflows for int32).
inline uint64_t DibStride(int64_t width, int bitCount)
{
    return ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32) * 4;
}

inline bool IsSupportedBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

} // namespace pixkit
