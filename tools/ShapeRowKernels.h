// The vector form of the shape fillers' channel output (ShapeRowKernelsAvx2.cpp); the caller
// checks VectorKernelsAvailable() first.
#pragma once

#include <cstdint>

namespace pv::kernels {

// row[i] = max(row[i], trunc(factors[i] · value)) for factors 0..1, sixteen at a time;
// returns how many it did.
int32_t KeepLargerAvx2(uint8_t *row, const float *factors, int32_t count, float value);
// row[i] = max(row[i], value), 32 at a time; returns how many it did.
int32_t KeepLargerValueAvx2(uint8_t *row, int32_t count, uint8_t value);

} // namespace pv::kernels
