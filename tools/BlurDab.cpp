// The blur dab: a box blur inside the disc, read from the layer as it was before the stroke so
// that the dabs of one stroke do not compound, written into the work image with a cone of
// coverage; transparency is blurred with the colours weighted by their alpha. The dab works a
// row at a time: the row's run of pixels inside the disc, the window sums along it, the
// coverages and colours from them, then the run through the pipeline.
#include "tools/BlurRows.h"
#include "tools/BoxWindow.h"
#include "tools/Dabs.h"
#include "tools/PixelPipeline.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

constexpr int32_t kPiece = 256; // the longest piece of a row worked at once

// The run of pixels of a row inside the disc, first..last within from..to; false when the row
// has none. Distances grow away from the centre on either side, so the run holds the pixel
// nearest the centre if it holds any, and its ends are found from there.
bool RunInside(const BlurRow &row, int32_t from, int32_t to, int32_t &first, int32_t &last)
{
    const auto inside = [&row](int32_t i) { return BlurDistance(row, i) < row.radius; };
    // The pixel middle nearest x lies at floor(x - 0.5) or one to the right of it.
    const int32_t nearest = int32_t(std::floor(row.x - 0.5));
    int32_t middle = std::clamp(nearest, from, to);
    if (!inside(middle)) {
        middle = std::clamp(nearest + 1, from, to);
        if (!inside(middle))
            return false;
    }
    // A first guess from the half-width of the row, then pixel steps to the exact ends.
    const double r = double(row.radius) / 65536.0;
    const double reach = std::sqrt(std::max(0.0, r * r - row.dy * row.dy));
    first = std::clamp(int32_t(std::floor(row.x - 0.5 - reach)), from, middle);
    last = std::clamp(int32_t(std::ceil(row.x - 0.5 + reach)), middle, to);
    while (first > from && inside(first - 1))
        --first;
    while (!inside(first))
        ++first;
    while (last < to && inside(last + 1))
        ++last;
    while (!inside(last))
        --last;
    return true;
}

} // namespace

void BlurDab(DabContext &dab, float x, float y, float opacity, float radius)
{
    TMTC &image = dab.image.colour;
    const uint32_t strength = uint32_t(std::clamp(dab.density * opacity * 255.0f, 0.0f, 255.0f));
    const CBlockVMTC *layer = dab.surface.layerPixels;
    if (!layer || strength == 0 || !(radius > 0))
        return;
    const int32_t half = std::max(1, int32_t(radius * dab.pen.effect() / 100));
    SExtent box{int32_t(std::floor(x - radius)), int32_t(std::floor(y - radius)), 0, 0};
    box.width = int32_t(std::ceil(x + radius)) - box.x;
    box.height = int32_t(std::ceil(y + radius)) - box.y;
    if (!ClipToImage(box, std::min(image.Width(), layer->Width()), std::min(image.Height(), layer->Height())))
        return;
    const bool protect = dab.track.dab.protectAlpha;
    BoxWindow &window = dab.track.dab.blurWindow;
    window.Load(*layer, box, half, !protect);
    if (!protect && !window.AnyAlpha())
        return; // every window's alpha sums to 0, and such windows write nothing
    ScopedFinalOp blend(dab.pipeline, protect ? dab.pipeline.finalOp : AlphaMixOp);
    BlurRow row{x, 0, int64_t(double(radius) * 65536.0), strength, window.Count(), !protect};
    WindowSums sums[kPiece];
    uint8_t coverages[kPiece];
    uint32_t colours[kPiece];
    for (int32_t j = box.y; j < box.y + box.height; ++j) {
        window.Row(j);
        row.dy = j + 0.5 - y;
        int32_t first, last;
        if (!RunInside(row, box.x, box.x + box.width - 1, first, last))
            continue;
        for (int32_t from = first; from <= last; from += kPiece) {
            const int32_t n = std::min(kPiece, last + 1 - from);
            window.RowSums(from, n, sums);
            BlurPixels(row, from, n, sums, coverages, colours);
            dab.pipeline.ColourRow(image, j, from, n, coverages, colours);
        }
    }
}

} // namespace pv
