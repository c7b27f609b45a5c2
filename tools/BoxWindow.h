// Box-window sums for the blur dabs: the (2h+1)^2 window around each pixel of a rectangle,
// read from a layer's stored pixels with coordinates clamped into the layer (edge pixels
// repeat). Column sums follow the rows down, so a further row costs one row of the window, and
// the windows of a row slide along it, so a further pixel costs two columns. A window keeps its
// buffers from one load to the next: the dabs of a stroke reuse one.
//
// Sums of a column stay below (2h + 1) × 255 and are kept in 32 bits; the sums of a window are
// handed out in 64 bits, so no window size overflows.
#pragma once

#include "raster/CBlockVMTC.h"
#include "raster/ImageRect.h"
#include "tools/BlurRows.h"

#include <cstdint>
#include <vector>

namespace pv {

class BoxWindow {
public:
    using Sums = WindowSums; // alpha, red, green, blue

    // Reads the pixels under the windows of the rectangle's pixels. With premultiply, the
    // colour sums are of c × a / 255; else of the plain channels.
    void Load(const CBlockVMTC &source, SExtent rect, int32_t half, bool premultiply);
    // Whether any pixel read has some alpha (else every window's alpha sum is 0).
    bool AnyAlpha() const { return anyAlpha_; }
    // Makes row j current; rows must come in increasing order.
    void Row(int32_t j);
    // The window sums around pixels first..first + count - 1 of the current row, all inside
    // the rectangle, into out[0..count).
    void RowSums(int32_t first, int32_t count, Sums *out) const;
    uint64_t Count() const { return uint64_t(2 * half_ + 1) * uint64_t(2 * half_ + 1); }

private:
    void ReadRegion(const CBlockVMTC &source, bool premultiply);
    void AddRow(int32_t regionRow);

    int32_t half_ = 0;
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0; // the region read: the rectangle grown by half
    std::vector<uint32_t> pixels_;  // per pixel the bytes alpha, red, green, blue, in that order in memory
    std::vector<uint32_t> columns_; // per column the four sums in the same order
    int32_t row_ = -1;              // region row of the current row's centre; -1 none yet
    bool anyAlpha_ = false;
};

} // namespace pv
