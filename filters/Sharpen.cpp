// The sharp filters: the pixel matrix with -1 all round and 9 (strong: 3) in the centre over
// every pixel of the layer image, reads clamped at the border, the colour written and the
// alpha kept. With the three-tap evaluation a pixel becomes (9c - a - b) / 7 of itself and its
// neighbours above and below (3c - a - b when strong).
#include "filters/Kernels.h"
#include "filters/PixelRuns.h"
#include "filters/TPixelMatrix.h"

#include <algorithm>
#include <array>

namespace pv::filters {

bool Sharpen(const FilterTarget &target, bool strong)
{
    if (!FilterRegion(target))
        return false;
    const float centre = strong ? 3.0f : 9.0f;
    const TPixelMatrix matrix({-1, -1, -1, -1, centre, -1, -1, -1, -1});
    const CBlockVMTC &source = target.source;
    const int32_t height = source.Height();
    return ForEachRun(target, {0, 0, source.Width(), height}, [&](const PixelRun &run) {
        std::array<uint32_t, kRunLength> aboveRow, belowRow;
        const uint32_t *above = SourceRow(source, run.x, std::max(run.y - 1, 0), run.count, aboveRow.data());
        const uint32_t *below = SourceRow(source, run.x, std::min(run.y + 1, height - 1), run.count, belowRow.data());
        std::array<uint32_t, kRunLength> results;
        matrix.EvaluateRow(above, run.source, below, run.count, results.data());
        if (!target.selection) {
            // Every weight is 255: the colour is the result's, the alpha the layer's own.
            for (int32_t i = 0; i < run.count; ++i)
                run.layer[i] = (run.layer[i] & 0xFF000000) | (results[size_t(i)] & 0x00FFFFFF);
            return;
        }
        for (int32_t i = 0; i < run.count; ++i)
            PutResult(run.layer[i], results[size_t(i)], run.weight[i], true);
    });
}

} // namespace pv::filters
