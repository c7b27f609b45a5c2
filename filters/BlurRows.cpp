// Rows in and out of block images, a tile piece at a time.
#include "filters/BlurRows.h"

#include "filters/BlurRowKernels.h"
#include "raster/CpuFeatures.h"

#include <algorithm>
#include <cstring>

namespace pv::filters {

void ReadClampedRow(const CBlockVMTC &image, int32_t x0, int32_t y, int32_t count, uint32_t *out)
{
    // Each piece lands at its offset in out, so copies of edge colours and tile memory fill the
    // row end to end.
    ForEachClampedPiece(image, x0, y, count, [out](const uint32_t *pixels, int32_t offset, int32_t n) {
        std::memcpy(out + offset, pixels, size_t(n) * 4);
    });
}

void ReadWeights(const FilterTarget &target, int32_t x0, int32_t y, int32_t count, uint8_t *out)
{
    // Without a selection every pixel gets the full weight 255.
    if (!target.selection) {
        std::memset(out, 255, size_t(count));
        return;
    }
    // Cleared first, so pixels whose mask position lies outside the mask keep weight 0.
    std::memset(out, 0, size_t(count));
    const CBlockVCH *mask = target.selection->Image();
    // Layer pixel (x, y) lies at paper (x - offset), which is mask pixel paper + origin.
    const int64_t my = int64_t(y) - target.offsetY + target.selection->oy;
    if (!mask || my < 0 || my >= mask->Height())
        return;
    const int64_t mx0 = int64_t(x0) - target.offsetX + target.selection->ox;
    // Limits the columns to the mask: with mx0 = -5, count 20 and width 10, first is 0 and last is
    // 10, so out[5..14] are read and the rest stay 0.
    const int64_t first = std::max<int64_t>(mx0, 0), last = std::min<int64_t>(mx0 + count, mask->Width());
    const int32_t side = mask->TileWidth(), tileMask = mask->TileMask(), row = int32_t(my);
    for (int64_t mx = first; mx < last;) {
        const int32_t x = int32_t(mx), tile = mask->TileIndexAt(x, row);
        // A run ends at the row's end or at the tile's right edge: side 64 and x 60 give at most
        // 4.
        const int32_t run = int32_t(std::min<int64_t>(last - mx, side - (x & tileMask)));
        uint8_t *to = out + (mx - mx0);
        // A tile without memory repeats the low byte of its uniform value.
        if (const uint8_t *memory = mask->TileMemory(tile))
            std::memcpy(to, memory + (row & tileMask) * side + (x & tileMask), size_t(run));
        else
            std::memset(to, int(mask->Uniform(tile) & 0xFF), size_t(run));
        mx += run;
    }
}

void WriteRow(const FilterTarget &target, int32_t x0, int32_t y, int32_t count, const uint32_t *results,
              const uint8_t *weights)
{
    CBlockVMTC &layer = target.layer;
    const int32_t side = layer.TileWidth(), mask = layer.TileMask();
    const bool keepAlpha = target.protectAlpha;
    for (int32_t i = 0; i < count;) {
        const int32_t x = x0 + i, tile = layer.TileIndexAt(x, y);
        const int32_t run = std::min(count - i, side - (x & mask));
        // A tile with no memory is passed over whole.
        if (uint8_t *memory = layer.TileMemory(tile)) {
            uint32_t *pixels = reinterpret_cast<uint32_t *>(memory) + (y & mask) * side + (x & mask);
            // Eights of full weight at once, then eight pixels one by one, until the run ends.
            for (int32_t j = 0; j < run;) {
                // The vector kernel stops before eight pixels that are not all of weight 255; the
                // one-by-one loop then takes up to eight of them, so j always advances.
                if (VectorKernelsAvailable())
                    j += kernels::PutFullWeightAvx2(pixels + j, results + i + j, weights + i + j, run - j, keepAlpha);
                for (const int32_t end = std::min(run, j + 8); j < end; ++j)
                    PutResult(pixels[j], results[i + j], weights[i + j], keepAlpha);
            }
        }
        i += run;
    }
}

} // namespace pv::filters
