// Masks meeting layers: made from a layer's brightness or transparency, written into or
// multiplied into a layer's alpha where the two lie over each other on the paper.
#include "document/LayerMasks.h"

#include "raster/MixTables.h"

namespace pv {
namespace {

// Calls f(maskX, maskY, layerX, layerY) over the paper area where the mask's image and the
// layer's image meet.
template <class F> bool ForEachSharedPixel(const CMaskData &mask, const CLayerData &layer, F &&f)
{
    if (!mask.Image() || !layer.Image())
        return false;
    SEdgeRect shared = mask.Rect();
    if (!IntersectEdge(shared, layer.ImageRectOnPaper()))
        return true;
    for (int32_t y = shared.top; y < shared.bottom; ++y)
        for (int32_t x = shared.left; x < shared.right; ++x)
            f(x + mask.ox, y + mask.oy, x + layer.offsetX, y + layer.offsetY);
    return true;
}

} // namespace

bool MaskFromLayerBrightness(CMaskData &mask, const CLayerData &layer)
{
    if (!layer.Image() || !mask.CreateImage(layer.Image()->Width(), layer.Image()->Height()))
        return false;
    mask.ox = layer.offsetX;
    mask.oy = layer.offsetY;
    mask.name = "明度(" + layer.name + ")";
    const bool ok = mask.Image()->FromColour(*layer.Image(), true);
    mask.UpdateThumbnail();
    return ok;
}

bool MaskFromLayerTransparency(CMaskData &mask, const CLayerData &layer)
{
    if (!layer.Image() || !mask.CreateImage(layer.Image()->Width(), layer.Image()->Height()))
        return false;
    mask.ox = layer.offsetX;
    mask.oy = layer.offsetY;
    mask.name = "ﾏｽｸ(" + layer.name + ")";
    const bool ok = mask.Image()->FromAlpha(*layer.Image());
    mask.UpdateThumbnail();
    return ok;
}

bool WriteMaskIntoLayerAlpha(const CMaskData &mask, CLayerData &layer)
{
    if (!mask.Image() || !layer.Image())
        return false;
    layer.SetAlphaOfWholeImage(0);
    CBlockVMTC &pixels = *layer.Image();
    return ForEachSharedPixel(mask, layer, [&](int32_t mx, int32_t my, int32_t lx, int32_t ly) {
        const uint8_t v = mask.Image()->Value(mx, my);
        if (v != 0)
            pixels.WritePixel(lx, ly, (pixels.Pixel(lx, ly) & 0x00FFFFFFu) | (uint32_t(v) << 24));
    });
}

bool MultiplyLayerAlphaByMask(const CMaskData &mask, CLayerData &layer)
{
    CBlockVMTC *pixels = layer.Image();
    const uint8_t *t = ProductTable();
    return ForEachSharedPixel(mask, layer, [&](int32_t mx, int32_t my, int32_t lx, int32_t ly) {
        const uint32_t p = pixels->Pixel(lx, ly), a = p >> 24, v = mask.Image()->Value(mx, my);
        if (v != 255 && a != 0)
            pixels->WritePixel(lx, ly, (p & 0x00FFFFFFu) | (uint32_t(t[a * 256 + v]) << 24));
    });
}

} // namespace pv
