// The image-level drivers.
#include "raster/ImageDrivers.h"

#include "raster/MixTables.h"
#include "raster/PixelLoops.h"
#include "raster/SLayerParam.h"

namespace pv {

namespace {

uint32_t Lowered(uint32_t pixel, uint8_t lowerOpacity)
{
    // Keeps the colour bytes and replaces the alpha with the product table entry in row
    // lowerOpacity, column alpha. For example, lowerOpacity 128 and alpha 200 read index 128 * 256
    // + 200 = 32968.
    return (pixel & 0x00FFFFFFu) | (uint32_t(ProductTable()[lowerOpacity * 256 + (pixel >> 24)]) << 24);
}

// Draws with f(dest pixel, source value), lowering each dest pixel first when asked.
template <class F>
bool DrawEach(const TMTC &source, TMTC &dest, SPoint point, SExtent rect, uint8_t lowerOpacity, F &&f)
{
    return ForEachPixelPair<uint32_t, uint32_t>(dest, source, point, rect, [&](uint32_t *d, const uint32_t *s) {
        // lowerOpacity 255 leaves the pixel as it is, with no table lookup.
        if (lowerOpacity != 255)
            *d = Lowered(*d, lowerOpacity);
        // f sees the destination after any lowering, together with the source pixel value.
        f(d, *s);
    });
}

template <class F>
bool ApplyEach(TMTC &dest, SExtent rect, uint8_t lowerOpacity, F &&f)
{
    // The same as DrawEach with no source: each pixel of the rectangle is lowered first when
    // asked, then passed to f.
    return ForEachPixel<uint32_t>(dest, rect, [&](uint32_t *d) {
        if (lowerOpacity != 255)
            *d = Lowered(*d, lowerOpacity);
        f(d);
    });
}

// The drawing operators of strokes, with their paint routine inlined in the row loop.
template <PaintRoutine Paint>
void PaintRow(uint32_t *dest, const uint32_t *source, int32_t count, int weight)
{
    for (int32_t i = 0; i < count; ++i)
        Paint(dest + i, source[i], weight);
}

// Pairs a paint routine with the row loop instantiated for it, so a routine pointer can be matched
// to its inlined loop.
struct SPaintRow {
    PaintRoutine paint;
    ComposeRowRoutine row;
};

// Matched by pointer equality in RowLoopOf. A paint routine not listed here has no row loop.
constexpr SPaintRow kPaintRows[] = {
    {PaintMultiply, PaintRow<PaintMultiply>},
    {PaintAdd, PaintRow<PaintAdd>},
    {PaintSubtract, PaintRow<PaintSubtract>},
    {PaintNormal, PaintRow<PaintNormal>},
};

// The row loop standing for op: a mode's compose loop or a stroke operator's; null if none.
ComposeRowRoutine RowLoopOf(ColourOp op)
{
    // Compose modes of the mode table are checked first, and their row loop takes priority over
    // the stroke operators.
    if (const SLayerParam *mode = LayerParamOfCompose(op))
        return mode->composeRow;
    for (const SPaintRow &row : kPaintRows)
        if (row.paint == op)
            return row.row;
    // Null sends the caller to the per-pixel path.
    return nullptr;
}

} // namespace

bool DrawWithOperator(const TMTC &source, TMTC &dest, SPoint point, ColourOp op, int parameter, SExtent rect)
{
    // A parameter of 0 returns false before any pixel is visited.
    if (parameter == 0)
        return false;
    // With a row loop, the whole clipped row goes in one call. Otherwise the operator runs pixel
    // by pixel without lowering (255).
    if (const ComposeRowRoutine row = RowLoopOf(op))
        return ForEachRowPair<uint32_t, uint32_t>(dest, source, point, rect,
                                                  [&](uint32_t *d, const uint32_t *s, int32_t width) {
                                                      row(d, s, width, parameter);
                                                  });
    return DrawEach(source, dest, point, rect, 255, [&](uint32_t *d, uint32_t s) { op(d, s, parameter); });
}

bool DrawWithOperator(const TMTC &source, TMTC &dest, SPoint point, ColourOp op, int parameter)
{
    // Draws the whole source.
    return DrawWithOperator(source, dest, point, op, parameter, {0, 0, source.Width(), source.Height()});
}

bool ApplyWithOperator(TMTC &dest, SExtent rect, ColourOp op, uint32_t colour, int parameter)
{
    // Hands the work to the image's own Apply. This path has no parameter-0 test and no lowering.
    return dest.Apply(rect, op, colour, parameter);
}

bool DrawWithOperatorLowered(const TMTC &source, TMTC &dest, SPoint point, ColourOp op, int parameter,
                             SExtent rect, uint8_t lowerOpacity)
{
    if (parameter == 0)
        return false;
    return DrawEach(source, dest, point, rect, lowerOpacity, [&](uint32_t *d, uint32_t s) { op(d, s, parameter); });
}

bool ApplyWithOperatorLowered(TMTC &dest, SExtent rect, ColourOp op, uint32_t colour, int parameter,
                              uint8_t lowerOpacity)
{
    if (parameter == 0)
        return false;
    return ApplyEach(dest, rect, lowerOpacity, [&](uint32_t *d) { op(d, colour, parameter); });
}

bool DrawWithMerge(const TMTC &source, TMTC &dest, SPoint point, const SMergeParam &param, int opacity,
                   SExtent rect, uint8_t lowerOpacity)
{
    if (opacity == 0)
        return false;
    return DrawEach(source, dest, point, rect, lowerOpacity,
                    [&](uint32_t *d, uint32_t s) { GenericMerge(d, s, opacity, param); });
}

bool ApplyWithMerge(TMTC &dest, SExtent rect, const SMergeParam &param, uint32_t colour, int opacity,
                    uint8_t lowerOpacity)
{
    if (opacity == 0)
        return false;
    return ApplyEach(dest, rect, lowerOpacity, [&](uint32_t *d) { GenericMerge(d, colour, opacity, param); });
}

PaintRoutine DrawingOperatorOf(int mode)
{
    // Modes 0 to 2 take the paint routine from the layer parameter table. Every other mode paints
    // normally.
    switch (mode) {
    case 0:
    case 1:
    case 2:
        return LayerParam(mode).paint;
    default:
        return PaintNormal;
    }
}

} // namespace pv
