// The seed fills' vector kernels (SeedFillKernelsAvx2.cpp), behind SeedFillRows: the caller
// checks VectorKernelsAvailable() first. Each returns how many items it did; the caller does
// the rest.
#pragma once

#include <cstdint>

namespace pv::kernels {

// Bits of the zero (zero = true) or non-zero bytes of bytes[0..n), n ≤ 64, for the groups of
// 32 it does.
int32_t ByteBitsAvx2(const uint8_t *bytes, int32_t n, bool zero, uint64_t &bits);
// Coverage of pixels by squared RGB distance from seed, eight at a time, for a tolerance
// below 2^16.
int32_t RgbCoversAvx2(const uint32_t *pixels, int32_t n, uint32_t seed, uint32_t tolerance, uint8_t *cover);

} // namespace pv::kernels
