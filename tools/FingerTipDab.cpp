// The finger tip: it carries the canvas from the previous tip position to the current one. Two
// copies of the canvas alternate; each dab paints from the copy taken where the tip was before,
// a row of the copy at a time.
#include "tools/Dabs.h"
#include "tools/PixelPipeline.h"
#include "tools/ProfileDab.h"

#include "raster/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace pv {

bool TakeTipCopy(const TMTC &image, CPenTC &tip, float x, float y, float radius, uint32_t neutral)
{
    tip.R = int32_t(std::ceil(radius)) + 3;
    const int32_t side = 2 * tip.R + 1;
    tip.originX = int32_t(x) - tip.R;
    tip.originY = int32_t(y) - tip.R;
    tip.centreX = x;
    tip.centreY = y;
    tip.fractionX = x - std::floor(x);
    tip.fractionY = y - std::floor(y);
    if (!tip.image.Resize(side, side))
        return false;
    const bool columnsInside = tip.originX >= 0 && tip.originX + side <= image.Width();
    for (int32_t j = 0; j < side; ++j) {
        const int32_t y = tip.originY + j;
        uint32_t *to = tip.image.RowPixels(j);
        const auto take = [&](int32_t i, uint32_t p) { to[i] = AlphaOf(p) ? p : neutral; };
        if (columnsInside && y >= 0 && y < image.Height()) {
            const uint32_t *from = image.RowPixels(y) + tip.originX;
            for (int32_t i = 0; i < side; ++i)
                take(i, from[i]);
        } else {
            for (int32_t i = 0; i < side; ++i)
                take(i, image.ClampedAt(tip.originX + i, y));
        }
    }
    return true;
}

void FingerTipDab(DabContext &dab, float x, float y, float opacity, float radius)
{
    StrokeDabState &s = dab.track.dab;
    const int32_t ix = int32_t(x), iy = int32_t(y);
    if (ix != s.tipX || iy != s.tipY) {
        s.tipX = ix;
        s.tipY = iy;
        const int32_t previous = s.tipCount++;
        TakeTipCopy(dab.image.colour, s.tips[size_t(1 - (previous & 1))], x, y, radius, s.neutralColour);
    }
    if (s.tipCount == 0)
        return;
    const CPenTC &tip = s.tips[size_t((s.tipCount - 1) & 1)];
    if (!tip.image.IsValid())
        return;
    // The copy may be smaller than this dab when the radius grew since it was taken: reads
    // beyond it repeat its edge.
    const int32_t last = 2 * tip.R;
    ScopedFinalOp blend(dab.pipeline, s.protectAlpha ? PlainMixOp : AlphaMixOp);
    TMTC &image = dab.image.colour;
    uint32_t edges[kProfilePiece];
    ProfileRows(dab.pipeline.Profile(), image, dab.density * opacity, x, y, radius,
                [&](int32_t j, int32_t from, int32_t n, const uint8_t *coverages) {
                    const uint32_t *source = tip.image.RowPixels(std::clamp(j - iy + tip.R, 0, last));
                    const int32_t column = from - ix + tip.R; // the copy's column under pixel from
                    if (column >= 0 && column + n - 1 <= last)
                        return dab.pipeline.ColourRow(image, j, from, n, coverages, source + column);
                    for (int32_t k = 0; k < n; ++k)
                        edges[k] = source[std::clamp(column + k, 0, last)];
                    dab.pipeline.ColourRow(image, j, from, n, coverages, edges);
                });
}

} // namespace pv
