// Source rows, premultiplied and paired.
#include "filters/PairedRows.h"

#include "filters/BlurRowKernels.h"
#include "filters/BlurRows.h"

namespace pv::filters {

// Load fills each row's raw pixels and its premultiplied form first, then pairs the rows, so Row,
// Pixels and Pair all index by y - first with one, four or eight lanes a pixel.
void PairedRows::Load(const CBlockVMTC &source, int32_t first, int32_t last, int32_t x0, int32_t span, bool paired)
{
    first_ = first;
    span_ = span;
    const size_t count = size_t(last - first), width = size_t(span);
    pixels_.resize(count * width);
    rows_.resize(count * width * 4);
    // Without pairing the pair buffer is left empty, so Pair must not be read.
    pairs_.resize(paired ? count * width * 8 : 0);
    for (int32_t y = first; y < last; ++y) {
        uint32_t *pixels = pixels_.data() + Offset(y, 1);
        ReadClampedRow(source, x0, y, span, pixels);
        kernels::Premultiply(pixels, span, rows_.data() + Offset(y, 4));
    }
    // Pairing is a second pass because row y is paired with row y + 1, which must already be
    // premultiplied; the last row is paired with itself.
    for (int32_t y = first; paired && y < last; ++y)
        kernels::PairUp(Row(y), Row(y + 1 < last ? y + 1 : y), span, pairs_.data() + Offset(y, 8));
}

} // namespace pv::filters
