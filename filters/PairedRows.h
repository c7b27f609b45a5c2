// A strip of source rows in the forms the sums read (BlurRowKernels.h): rows first..last - 1
// over `span` columns from x0, every coordinate limited to the image, each row premultiplied
// and, when asked, paired with the next one (the last with itself).
#pragma once

#include "raster/CBlockVMTC.h"

#include <cstdint>
#include <vector>

namespace pv::filters {

class PairedRows {
public:
    void Load(const CBlockVMTC &source, int32_t first, int32_t last, int32_t x0, int32_t span, bool paired = true);

    // Row y as read, premultiplied (four lanes a pixel), and paired with row y + 1 (eight).
    const uint32_t *Pixels(int32_t y) const { return pixels_.data() + Offset(y, 1); }
    const int16_t *Row(int32_t y) const { return rows_.data() + Offset(y, 4); }
    const int16_t *Pair(int32_t y) const { return pairs_.data() + Offset(y, 8); }

private:
    size_t Offset(int32_t y, size_t lanes) const { return size_t(y - first_) * size_t(span_) * lanes; }

    std::vector<uint32_t> pixels_;
    std::vector<int16_t> rows_, pairs_;
    int32_t first_ = 0, span_ = 0;
};

} // namespace pv::filters
