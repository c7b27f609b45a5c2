// The dab context of a renderer call and the stroke's start action.
#include "tools/EngineSetup.h"

#include "raster/SLayerParam.h"

namespace pv {

DabContext BeginRendering(StrokeSurface &surface, FlowPixels &image, const TStroke &pen, StrokeTrack &track,
                          PixelPipeline &pipeline, bool legacy)
{
    // xMajor starts from the axis the previous call left in engineInt[0]. The engine sets the new
    // segment's axis itself before its dabs.
    DabContext dab{surface,
                   image,
                   pen,
                   track,
                   pipeline,
                   legacy,
                   pen.EffectiveDensity(legacy),
                   pen.EffectiveDensityByte(legacy),
                   surface.scratch->engineInt[0] != 0};
    if (track.startPending) {
        // Cleared before the start action, so the action runs once per stroke, even when there is
        // no valid colour image to draw it into.
        track.startPending = false;
        StrokeDabState &s = track.dab;
        // On a layer, the fill colour of its mode and its own protection. Otherwise white and the
        // pen's setting.
        s.neutralColour = surface.hasLayer ? LayerParam(surface.layerMode).fillColour : 0xFFFFFF;
        s.protectAlpha = surface.hasLayer ? surface.protectTransparency : pen.protectAlpha();
        const bool unshifted = legacy || track.startForm == StrokeStart::Older;
        // Only the current engine with the newer start form adds the layer offset.
        const float dx = unshifted ? 0.0f : float(image.offsetX), dy = unshifted ? 0.0f : float(image.offsetY);
        if (image.colour.IsValid())
            StartDabs(dab, track.startX + dx, track.startY + dy);
    }
    return dab;
}

} // namespace pv
