// The shape fillers' channel output.
#include "tools/ShapeRowOutput.h"

#include "raster/CpuFeatures.h"
#include "tools/ShapeRowKernels.h"

#include <algorithm>

namespace pv {

// The vector kernel handles whole blocks of sixteen and returns how many it did; the scalar loop
// finishes the rest with the same truncation of factor · value.
void ChannelRowOutput::Row(int32_t y, int32_t x, int32_t count, const float *factors)
{
    uint8_t *row = channel_.Row(y) + x;
    const float value = value_;
    for (int32_t i = VectorKernelsAvailable() ? kernels::KeepLargerAvx2(row, factors, count, value) : 0; i < count; ++i)
        row[i] = std::max(row[i], uint8_t(factors[i] * value));
}

void ShapeRowOutput::Span(int32_t y, int32_t x, int32_t count, float *factors, int32_t head, int32_t tail, float inner)
{
    // Fills only the middle factors; the head and tail factors are already in place.
    std::fill(factors + head, factors + count - tail, inner);
    Row(y, x, count, factors);
}

void ChannelRowOutput::Span(int32_t y, int32_t x, int32_t count, float *factors, int32_t head, int32_t tail, float inner)
{
    Row(y, x, head, factors);
    uint8_t *row = channel_.Row(y) + x;
    // Truncated once for the whole middle: inner 0.5 with value 255 gives 127.
    const uint8_t value = uint8_t(inner * float(value_));
    for (int32_t i = VectorKernelsAvailable() ? kernels::KeepLargerValueAvx2(row + head, count - head - tail, value) : 0;
         i < count - head - tail; ++i)
        row[head + i] = std::max(row[head + i], value);
    // With count 10, head 2 and tail 3, this writes pixels 7..9 from factors[7..9].
    Row(y, x + count - tail, tail, factors + count - tail);
}

} // namespace pv
