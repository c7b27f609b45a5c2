// The blur (3 x 3) and the strong blur (5 x 5): each pixel of the region becomes the
// alpha-weighted average of the square of source pixels around it (reads limited to the
// image), written with the selection's weight and the layer's write mode; a square with no
// alpha leaves its pixel alone.
//
// The sums are exact integers and separable: every source row's premultiplied pixels summed
// with their neighbours across the square, then those sums summed down the square. A band
// reads its source rows once, a strip of columns at a time so they stay in cache.
#include "filters/Kernels.h"

#include "filters/BandScratch.h"
#include "filters/BlurRowKernels.h"
#include "filters/BlurRows.h"

#include <algorithm>
#include <vector>

namespace pv::filters {
namespace {

// Columns a band works on at a time: their row sums stay in the second-level cache.
constexpr int32_t kStrip = 256;

// x rounded down to a multiple of step.
int32_t FloorTo(int32_t x, int32_t step) { return (x >= 0 ? x : x - step + 1) / step * step; }

struct BoxBuffers {
    std::vector<uint32_t> results;
    std::vector<int32_t> premultiplied, across, sums;
    std::vector<uint8_t> selected;
};

bool BoxBlur(const FilterTarget &target, int32_t reach)
{
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region || region->width <= 0 || region->height <= 0)
        return false;
    const SExtent rect = *region;
    const int32_t side = 2 * reach + 1;
    BandScratch<BoxBuffers> spares;
    return ForEachBand(target, rect, [&](int32_t top, int32_t bottom) {
        spares.With([&](BoxBuffers &b) {
            const int32_t rows = bottom - top + 2 * reach;
            // Strips whose source rows start on a tile's edge, so that they are read in whole tile rows.
            const int32_t tile = target.source.TileWidth(), right = rect.x + rect.width;
            for (int32_t x0 = rect.x, width = 0; x0 < right; x0 += width) {
                width = std::min(right, FloorTo(x0 - reach, tile) + kStrip + reach) - x0;
                const int32_t span = width + 2 * reach;
                // Row sums across the square for the source rows top - reach .. bottom + reach - 1.
                b.premultiplied.resize(size_t(span) * 4);
                b.across.resize(size_t(rows) * size_t(width) * 4);
                const int32_t *neighbours[5];
                for (int32_t i = 0; i < side; ++i)
                    neighbours[i] = b.premultiplied.data() + 4 * i;
                for (int32_t j = 0; j < rows; ++j) {
                    ForEachClampedPiece(target.source, x0 - reach, top - reach + j, span,
                                        [&](const uint32_t *pixels, int32_t offset, int32_t n) {
                                            kernels::PremultiplyWide(pixels, n, false,
                                                                     b.premultiplied.data() + 4 * offset);
                                        });
                    kernels::SumRows(neighbours, side, width, b.across.data() + size_t(j) * size_t(width) * 4);
                }
                b.sums.resize(size_t(width) * 4);
                b.results.resize(size_t(width));
                b.selected.resize(size_t(width));
                const int32_t *down[5];
                for (int32_t y = top; y < bottom; ++y) {
                    ReadWeights(target, x0, y, width, b.selected.data());
                    if (std::all_of(b.selected.begin(), b.selected.end(), [](uint8_t w) { return w == 0; }))
                        continue;
                    for (int32_t j = 0; j < side; ++j)
                        down[j] = b.across.data() + size_t(y - top + j) * size_t(width) * 4;
                    kernels::SumRows(down, side, width, b.sums.data());
                    kernels::Averages(
                        {b.sums.data(), nullptr, nullptr, side * side, b.results.data(), b.selected.data(), width});
                    WriteRow(target, x0, y, width, b.results.data(), b.selected.data());
                }
            }
        });
    });
}

} // namespace

bool Blur(const FilterTarget &target) { return BoxBlur(target, 1); }
bool StrongBlur(const FilterTarget &target) { return BoxBlur(target, 2); }

} // namespace pv::filters
