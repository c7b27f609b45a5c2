// The work image: loading a layer, fitting the size, committing a rectangle.
#include "document/TFlowImage.h"

#include "document/CLayerMngr.h"

#include <algorithm>

namespace pv {

// Copies the layer's image to the work image's top-left corner, blanks what lies beyond it and
// empties coverage. When the copy fails, loadedLayer becomes -1, so the next Prepare for any layer
// reloads.
bool TFlowImage::Reload(const CLayerData &layer, int32_t layerIndex)
{
    const CBlockVMTC *image = layer.Image();
    if (!image)
        return false;
    const bool ok = image->DrawInto(colour, {0, 0});
    // Beyond the layer the work image holds nothing: pens that read their neighbourhood (the
    // watercolour, the blurs) must not pick up what another layer left there.
    const SEdgeRect beyond[] = {{image->Width(), 0, colour.Width(), colour.Height()},
                                {0, image->Height(), std::min(image->Width(), colour.Width()), colour.Height()}};
    // For a 100x80 layer in a 120x90 work image, two strips are filled: columns 100 to 120 over
    // the full height, and rows 80 to 90 under the layer's columns. A strip with no width or
    // height is skipped.
    for (const SEdgeRect &r : beyond)
        if (r.right > r.left && r.bottom > r.top)
            colour.FillRect(ToExtent(r), CBlockVMTC::kDefaultColour);
    // Coverage is emptied whether or not the copy succeeded.
    coverage.Fill(0);
    loadedLayer = ok ? layerIndex : -1;
    return ok;
}

bool TFlowImage::Prepare(const CLayerData &layer, int32_t layerIndex, bool force)
{
    const CBlockVMTC *image = layer.Image();
    if (!image)
        return false;
    offsetX = layer.offsetX;
    offsetY = layer.offsetY;
    paperWidth = layer.paperWidth;
    paperHeight = layer.paperHeight;
    // The image only grows: each side takes the larger of the layer size and the current size, so
    // an image sized for a bigger layer keeps its size.
    if (colour.Width() < image->Width() || colour.Height() < image->Height() || !colour.IsValid()) {
        const int32_t w = std::max(image->Width(), colour.Width()), h = std::max(image->Height(), colour.Height());
        // A failed resize leaves no layer loaded and reports false, which SelectLayer follows with
        // a Reload.
        if (!colour.Resize(w, h) || !coverage.Resize(w, h)) {
            loadedLayer = -1;
            return false;
        }
        return Reload(layer, layerIndex);
    }
    if (force || loadedLayer != layerIndex)
        return Reload(layer, layerIndex);
    // False also means the requested layer is already loaded and nothing was copied.
    return false;
}

bool TFlowImage::Fit(const CLayerMngr &layers, bool exact)
{
    if (layers.Count() == 0)
        return false;
    int32_t w = 0, h = 0;
    for (int32_t i = 0; i < layers.Count(); ++i)
        if (const CBlockVMTC *image = layers.At(i)->Image()) {
            w = std::max(w, image->Width());
            h = std::max(h, image->Height());
        }
    if (!exact && colour.IsValid()) {
        w = std::max(w, colour.Width());
        h = std::max(h, colour.Height());
    }
    // At the same size nothing is reallocated and the loaded layer stays.
    if (colour.IsValid() && w == colour.Width() && h == colour.Height())
        return false;
    // Marked empty before the resize, so even a failed resize forces the next stroke to reload.
    loadedLayer = -1;
    if (!colour.Resize(w, h) || !coverage.Resize(w, h))
        return false;
    colour.Fill(0x00FFFFFF);
    coverage.Fill(0);
    offsetX = offsetY = 0;
    paperWidth = layers.PaperWidth();
    paperHeight = layers.PaperHeight();
    return true;
}

// The rectangle is read and written at the same coordinates. The result is false without a layer
// image or a valid work image.
bool TFlowImage::CommitRect(CLayerData &layer, SExtent rect) const
{
    CBlockVMTC *image = layer.Image();
    return image && colour.IsValid() && image->WriteFrom(colour, {rect.x, rect.y}, 255, rect);
}

bool TFlowImage::ClearCoverage(SExtent rect) { return coverage.FillRect(rect, 0); }

} // namespace pv
