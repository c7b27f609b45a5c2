// The PackBits encoder of the PSD writer: one row of channel bytes into runs and literals.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixkit::psd {

// The most bytes PackBitsEncodeRow writes for a row of `width` bytes. Every piece it emits
// costs at most twice the bytes it covers (a lone byte: header and byte; a literal of n:
// n + 1 plus a header per further 128; a run: two bytes per 128 or fewer), so twice the width.
constexpr uint64_t PackBitsRowCapacity(uint64_t width)
{
    return 2 * width;
}

// Encodes `width` bytes into `out`, which holds PackBitsRowCapacity(width) bytes; returns the
// bytes written.
size_t PackBitsEncodeRow(const uint8_t *row, size_t width, uint8_t *out);

} // namespace pixkit::psd
