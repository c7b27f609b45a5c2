// The dabs of the legacy engine (kinds 0..4), drawn at a step position with the step's
// pressure: the pencil's soft disc and cross run, the watercolour, a box blur of whole
// quarter-pixel cells, the eraser and blur2's coverage disc.
#include "tools/BoxWindow.h"
#include "tools/Dabs.h"

#include "raster/Discs.h"
#include "raster/PixelMath.h"
#include "raster/PixelWriters.h"
#include "raster/Runs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pv {
namespace {

void LegacyPencil(DabContext &dab, float x, float y, float pressure)
{
    // The radius follows the pressure. The opacity follows it only when opacity by pressure is on.
    const float R = dab.pen.RadiusForPressure(pressure);
    const float V = dab.pen.opacityByPressure() ? pressure : 1.0f;
    TChannel &channel = dab.image.coverage;
    // A soft disc is drawn only when the radius is above one pixel.
    if (R > 1)
        SoftChannelDisc(channel, 255, false, V, R, x, y);
    // Radii below 8 also get a one-pixel run across the dab, spanning its diameter. x-major
    // strokes get a vertical column run, and y-major strokes get a horizontal row run.
    if (R < 8) {
        if (dab.xMajor)
            ColumnRun(channel, int32_t(x), 255, V, y - R, y + R);
        else
            RowRun(channel, int32_t(y), 255, V, x - R, x + R);
    }
}

void LegacyWatercolour(DabContext &dab, float x, float y, float pressure)
{
    const TStroke &pen = dab.pen;
    // With size by pressure on, the radius runs from maxRadius / 3 at pressure 0 to maxRadius at
    // pressure 1. For example, maxRadius 30 at pressure 0.5 gives 10 + 10 = 20.
    const float R = pen.sizeByPressure() ? pressure * (pen.maxRadius() * 2 / 3) + pen.maxRadius() / 3 : pen.maxRadius();
    const uint32_t colour = WatercolourColour(dab, x, y, R + 1, R + 1, R);
    // The opacity is a fixed 0.35, scaled by the pressure when opacity by pressure is on.
    const float o = pen.opacityByPressure() ? 0.35f * pressure : 0.35f;
    ColourDiscThroughWriter(dab.image.colour, dab.pipeline.Writers(), colour, pen.smoothEdge(), o, R, x, y);
}

// Pixels whose whole cell lies inside the radius (tested at the four corners, in quarter
// pixels) get the window's plain mean with a coverage falling with the squared distance.
void LegacyBlur(DabContext &dab, float x, float y)
{
    TMTC &image = dab.image.colour;
    const float r = dab.pen.maxRadius();
    const CBlockVMTC *layer = dab.surface.layerPixels;
    if (!layer)
        return;
    // The half width of the averaging window is r × effect / 100, and at least 1. For example, r =
    // 10 with effect 30 gives 3.
    const int32_t half = std::max(1, int32_t(r * dab.pen.effect() / 100));
    SExtent box{int32_t(x - r), int32_t(y - r), 0, 0};
    // The box covers the truncated ends of x ± r inclusive. For example, x = 5.5 and r = 2 give
    // columns 3..7, a width of 5.
    box.width = int32_t(x + r) - box.x + 1;
    box.height = int32_t(y + r) - box.y + 1;
    // The pixels are read from the layer and written to the work image, so the box is clipped to
    // the smaller of the two.
    if (!ClipToImage(box, std::min(image.Width(), layer->Width()), std::min(image.Height(), layer->Height())))
        return;
    // Distances are worked in quarter pixels: the positions are multiplied by 4, and so is the
    // radius before it is squared.
    const int64_t R2 = int64_t(4 * r) * int64_t(4 * r), cx = int64_t(4 * x), cy = int64_t(4 * y);
    // A radius under a quarter pixel gives R2 = 0. The dab then draws nothing, and the coverage
    // below never divides by zero.
    if (R2 == 0)
        return;
    const auto inside = [R2](int64_t dx, int64_t dy) { return dx * dx + dy * dy < R2; };
    BoxWindow &window = dab.track.dab.blurWindow;
    window.Load(*layer, box, half, false);
    const SPixelWriters &writers = dab.pipeline.Writers();
    const uint64_t count = window.Count();
    std::vector<BoxWindow::Sums> sums(size_t(box.width));
    for (int32_t j = box.y; j < box.y + box.height; ++j) {
        window.Row(j);
        window.RowSums(box.x, box.width, sums.data());
        const int64_t dy = 4 * int64_t(j) - cy;
        for (int32_t i = box.x; i < box.x + box.width; ++i) {
            const int64_t dx = 4 * int64_t(i) - cx;
            // The four tests are the corners (i, j) to (i + 1, j + 1) of the pixel's cell, each
            // one pixel being 4 quarters.
            if (!inside(dx, dy) || !inside(dx + 4, dy) || !inside(dx, dy + 4) || !inside(dx + 4, dy + 4))
                continue;
            // The coverage is 255 at the centre and falls towards 0 at the radius. For example, at
            // half the radius it is 255 − 63 = 192.
            const uint32_t coverage = uint32_t(255 - (dx * dx + dy * dy) * 255 / R2);
            const BoxWindow::Sums &s = sums[size_t(i - box.x)];
            // The sums at indices 1..3, divided by the window's pixel count, give the mean colour,
            // written with alpha 0.
            writers.Colour(image, i, j, uint8_t(coverage),
                           MakeColour(uint32_t(s[1] / count), uint32_t(s[2] / count), uint32_t(s[3] / count), 0));
        }
    }
}

} // namespace

void LegacyDab(DabContext &dab, float x, float y, float pressure)
{
    const TStroke &pen = dab.pen;
    // Pen kinds other than these five draw nothing.
    switch (pen.kind()) {
    case kPenPencil: LegacyPencil(dab, x, y, pressure); break;
    case kPenWatercolour: LegacyWatercolour(dab, x, y, pressure); break;
    case kPenBlur: LegacyBlur(dab, x, y); break;
    case kPenEraser:
        // The eraser paints a disc in the neutral colour, at full opacity or at the pressure's
        // opacity.
        ColourDiscThroughWriter(dab.image.colour, dab.pipeline.Writers(), dab.track.dab.neutralColour, pen.smoothEdge(),
                                pen.opacityByPressure() ? pressure : 1.0f, pen.maxRadius(), x, y);
        break;
    case kPenBlur2:
        // The coverage is the pressure × 32, clamped to 0..255. For example, full pressure gives
        // 32.
        SoftChannelDisc(dab.image.coverage, uint8_t(std::clamp(pressure * 32, 0.0f, 255.0f)), true, 1, pen.maxRadius(),
                        x, y);
        break;
    default: break;
    }
}

} // namespace pv
