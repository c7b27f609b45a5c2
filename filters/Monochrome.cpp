// The monochrome filter: over the whole layer image, every pixel with some alpha takes its
// grey value in red, green and blue; the alpha is kept.
#include "filters/Kernels.h"
#include "filters/PixelRuns.h"
#include "raster/PixelMath.h"

namespace pv::filters {

bool Monochrome(const FilterTarget &target)
{
    if (!FilterRegion(target))
        return false;
    const CBlockVMTC &source = target.source;
    const std::optional<SExtent> visible = VisiblePart(source, {0, 0, source.Width(), source.Height()});
    if (!visible)
        return true; // nothing but transparent pixels, which the filter leaves alone
    return ForEachRun(target, *visible, [](const PixelRun &run) {
        for (int32_t i = 0; i < run.count; ++i) {
            const uint32_t pixel = run.source[i];
            if (run.weight[i] && AlphaOf(pixel)) {
                const uint32_t g = GreyOfColour(pixel);
                PutResult(run.layer[i], MakeColour(g, g, g, 0), run.weight[i], true);
            }
        }
    });
}

} // namespace pv::filters
