// Rows in and out of block images for the blurs and the mosaic: source rows read with every
// coordinate limited to the image (the nearest edge pixel stands for anything beyond it), the
// selection's weights of a layer row, and a row of results written into the layer's tiles.
// Each walks the tiles a row crosses a piece at a time instead of asking pixel by pixel.
#pragma once

#include "filters/FilterTarget.h"

#include <algorithm>
#include <cstdint>

namespace pv::filters {

// Calls piece(pixels, offset, n) for the pixels (x0 + offset .. x0 + offset + n - 1, y), left to
// right over count pixels, each coordinate limited to the image (the values of
// CBlockVMTC::ClampedPixel): pixels points into the image's tile memory where it can, else at
// copies of a uniform tile's or an edge pixel's colour. A piece is at most a tile wide.
template <class Piece>
void ForEachClampedPiece(const CBlockVMTC &image, int32_t x0, int32_t y, int32_t count, Piece &&piece)
{
    constexpr int32_t kLongest = 32;
    uint32_t copies[kLongest];
    const auto repeat = [&](uint32_t colour, int32_t offset, int32_t n) {
        std::fill_n(copies, std::min(n, kLongest), colour);
        for (int32_t k = 0; k < n; k += kLongest)
            piece(static_cast<const uint32_t *>(copies), offset + k, std::min(kLongest, n - k));
    };
    const int32_t width = image.Width(), height = image.Height();
    if (width == 0 || height == 0) {
        repeat(CBlockVMTC::kDefaultColour, 0, count);
        return;
    }
    y = std::clamp(y, 0, height - 1);
    const int32_t side = image.TileWidth(), mask = image.TileMask();
    int32_t i = 0;
    if (x0 < 0) {
        i = int32_t(std::min<int64_t>(count, -int64_t(x0)));
        repeat(image.Pixel(0, y), 0, i);
    }
    for (; i < count && x0 + i < width;) {
        const int32_t x = x0 + i, tile = image.TileIndexAt(x, y);
        const int32_t run = std::min({count - i, width - x, side - (x & mask)});
        if (const uint8_t *memory = image.TileMemory(tile))
            piece(reinterpret_cast<const uint32_t *>(memory) + (y & mask) * image.TileWidth() + (x & mask), i, run);
        else
            repeat(image.Uniform(tile), i, run);
        i += run;
    }
    if (i < count)
        repeat(image.Pixel(width - 1, y), i, count - i);
}

// Pixels (x0 + i, y) for i < count, each coordinate limited to the image.
void ReadClampedRow(const CBlockVMTC &image, int32_t x0, int32_t y, int32_t count, uint32_t *out);

// The selection weights of layer pixels (x0 + i, y): SelectionWeight for each.
void ReadWeights(const FilterTarget &target, int32_t x0, int32_t y, int32_t count, uint8_t *out);

// WriteResult into layer pixel (x0 + i, y) with weight weights[i] (0 leaves the pixel alone)
// and the layer's write mode. The row lies in the image and its tiles are allocated
// (ForEachBand allocates them).
void WriteRow(const FilterTarget &target, int32_t x0, int32_t y, int32_t count, const uint32_t *results,
              const uint8_t *weights);

} // namespace pv::filters
