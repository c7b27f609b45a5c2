// The mosaic of cell size n: the layer is cut into n x n cells aligned to multiples of n in
// layer-image coordinates; every cell that meets the region takes the alpha-weighted average
// of its own n x n source pixels (positions past the image's edge read the nearest edge
// pixel; alpha = the sum of the alphas / n^2), written into each of its pixels with the
// selection's weight and the layer's write mode. A cell without alpha is left alone.
//
// The cells' averages are worked out first, a chunk of cell rows at a time over the workers,
// then written in bands of tile rows: every source pixel is read once whatever the cell size.
// Both go a strip of columns at a time: a row across the whole layer would touch a tile per 32
// pixels, more places at once than the processor's prefetching follows.
#include "filters/Kernels.h"

#include "filters/BandScratch.h"
#include "filters/BlurRowKernels.h"
#include "filters/BlurRows.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pv::filters {
namespace {

// The most cells whose averages are held at once.
constexpr int64_t kMostCells = 1 << 20;
// Columns read or written at a time: a few tiles, which the processor fetches in step.
constexpr int32_t kStrip = 256;
// The largest cell whose sums fit the averages' 32 bits: 181^2 x 255 x 255 < 2^31.
constexpr int32_t kMostCellFor32Bits = 181;

// Each cell's sums over its columns' sums.
template <class Sum>
void CellSums(const std::vector<int32_t> &columns, int32_t cell, int32_t across, std::vector<Sum> &sums)
{
    sums.resize(size_t(across) * 4);
    const int32_t *column = columns.data();
    for (size_t i = 0; i < size_t(across); ++i) {
        Sum cellSum[4] = {0, 0, 0, 0};
        for (int32_t x = 0; x < cell; ++x, column += 4)
            for (size_t c = 0; c < 4; ++c)
                cellSum[c] += column[c];
        std::copy_n(cellSum, 4, sums.begin() + ptrdiff_t(i) * 4);
    }
}

struct CellBuffers {
    std::vector<int32_t> columns, narrow;
    std::vector<int64_t> wide;
};

// The cells the mosaic changes: `across` of them a row from cell column firstColumn.
struct Cells {
    const FilterTarget &target;
    SExtent rect;
    int32_t cell, firstColumn, across;

    // The averages of the cells of cell rows first..first + count - 1, `across` a row; kept[i] is
    // 0 for a cell without alpha. A strip of whole cells at a time, down all the rows, so that
    // the source's tiles are read a few at once and each from its top down.
    void Average(CellBuffers &b, int32_t first, int32_t count, uint32_t *averages, uint8_t *kept) const
    {
        const int32_t stripCells = std::max(1, kStrip / cell);
        for (int32_t c0 = 0; c0 < across; c0 += stripCells) {
            const int32_t cells = std::min(stripCells, across - c0), width = cells * cell;
            for (int32_t r = 0; r < count; ++r) {
                // Each column's sums over the cell's rows, straight from the source's tiles.
                b.columns.assign(size_t(width) * 4, 0);
                for (int32_t j = 0; j < cell; ++j)
                    ForEachClampedPiece(target.source, (firstColumn + c0) * cell, (first + r) * cell + j, width,
                                        [&](const uint32_t *pixels, int32_t offset, int32_t n) {
                                            kernels::PremultiplyWide(pixels, n, true, b.columns.data() + 4 * offset);
                                        });
                const size_t at = size_t(r) * size_t(across) + size_t(c0);
                Divide(b, cells, averages + at, kept + at);
            }
        }
    }

    // The averages of `cells` cells from their columns' sums.
    void Divide(CellBuffers &b, int32_t cells, uint32_t *averages, uint8_t *kept) const
    {
        std::fill_n(kept, cells, 1);
        if (cell <= kMostCellFor32Bits) {
            CellSums(b.columns, cell, cells, b.narrow);
            kernels::Averages({b.narrow.data(), nullptr, nullptr, cell * cell, averages, kept, cells});
            return;
        }
        CellSums(b.columns, cell, cells, b.wide);
        for (size_t i = 0; i < size_t(cells); ++i) {
            const int64_t *s = b.wide.data() + 4 * i;
            if (s[3] == 0)
                kept[i] = 0;
            else
                averages[i] = uint32_t(s[3] / (int64_t(cell) * cell)) << 24 | uint32_t(s[2] / s[3]) << 16 |
                    uint32_t(s[1] / s[3]) << 8 | uint32_t(s[0] / s[3]);
        }
    }

    // Layer rows top..bottom - 1 of the region from the averages of the cell rows from
    // firstRow on, a strip of columns at a time.
    void Write(int32_t firstRow, const uint32_t *averages, const uint8_t *kept, int32_t top, int32_t bottom) const
    {
        std::array<uint32_t, kStrip> results;
        std::array<uint8_t, kStrip> left, selected;
        const int32_t right = rect.x + rect.width;
        for (int32_t x0 = rect.x; x0 < right; x0 += kStrip) {
            const int32_t width = std::min(kStrip, right - x0);
            bool anyLeft = false;
            for (int32_t y = top, spread = -1; y < bottom; ++y) {
                // A cell row's averages spread over its pixels, once for all its layer rows.
                if (y / cell != spread) {
                    spread = y / cell;
                    const size_t first = size_t(spread - firstRow) * size_t(across) + size_t(x0 / cell - firstColumn);
                    anyLeft = false;
                    for (int32_t x = x0, i = 0, end = std::min(x0 + width, (x0 / cell + 1) * cell); x < x0 + width;
                         ++i, end = std::min(x0 + width, end + cell)) {
                        anyLeft |= !kept[first + size_t(i)];
                        for (; x < end; ++x) {
                            results[size_t(x - x0)] = averages[first + size_t(i)];
                            left[size_t(x - x0)] = !kept[first + size_t(i)];
                        }
                    }
                }
                ReadWeights(target, x0, y, width, selected.data());
                if (anyLeft)
                    for (int32_t i = 0; i < width; ++i)
                        if (left[size_t(i)])
                            selected[size_t(i)] = 0;
                WriteRow(target, x0, y, width, results.data(), selected.data());
            }
        }
    }
};

} // namespace

bool Mosaic(const FilterTarget &target, int32_t cell)
{
    const std::optional<SExtent> region = FilterRegion(target);
    if (cell < 2 || !region || region->width <= 0 || region->height <= 0)
        return false;
    const SExtent rect = *region;
    const int32_t bottom = rect.y + rect.height, firstColumn = rect.x / cell;
    const int32_t firstRow = rect.y / cell, lastRow = (bottom - 1) / cell;
    const Cells cells{target, rect, cell, firstColumn, (rect.x + rect.width - 1) / cell - firstColumn + 1};
    // Cell rows are worked out in groups as high as a tile; a chunk holds enough groups to give
    // every worker some, never too many cells.
    const int32_t group = std::max(1, target.layer.TileHeight() / cell);
    const int64_t most = std::max<int64_t>(1, kMostCells / cells.across / group);
    const int32_t chunk = group * int32_t(std::clamp<int64_t>(2 * target.workers.Threads(), 1, most));
    BandScratch<CellBuffers> spares;
    std::vector<uint32_t> averages(size_t(chunk) * size_t(cells.across));
    std::vector<uint8_t> kept(averages.size());
    for (int32_t top = firstRow; top <= lastRow; top += chunk) {
        const int32_t rows = std::min(chunk, lastRow - top + 1);
        target.workers.ForEach((rows + group - 1) / group, [&](int64_t g) {
            const size_t first = size_t(g) * size_t(group);
            spares.With([&](CellBuffers &buffers) {
                cells.Average(buffers, top + int32_t(first), std::min(group, rows - int32_t(first)),
                              averages.data() + first * size_t(cells.across),
                              kept.data() + first * size_t(cells.across));
            });
        });
        const int32_t y0 = std::max(rect.y, top * cell), y1 = std::min(bottom, (top + rows) * cell);
        if (!ForEachBand(target, {rect.x, y0, rect.width, y1 - y0}, [&](int32_t bandTop, int32_t bandBottom) {
                cells.Write(top, averages.data(), kept.data(), bandTop, bandBottom);
            }))
            return false;
    }
    return true;
}

} // namespace pv::filters
