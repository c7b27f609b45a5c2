// Masks meeting layers: the document knows both, the masks know no layer.
#pragma once

#include "document/CLayerData.h"
#include "selection/CMaskData.h"

namespace pv {

// Masks from a layer: the layer image's size and placement; brightness selects the dark
// (alpha·(255 − grey)/255), transparency takes the alpha.
bool MaskFromLayerBrightness(CMaskData &mask, const CLayerData &layer);
bool MaskFromLayerTransparency(CMaskData &mask, const CLayerData &layer);
// The layer's alpha becomes 0, then the mask value where mask and layer meet.
bool WriteMaskIntoLayerAlpha(const CMaskData &mask, CLayerData &layer);
// alpha = alpha · v / 255 where mask and layer meet.
bool MultiplyLayerAlphaByMask(const CMaskData &mask, CLayerData &layer);

} // namespace pv
