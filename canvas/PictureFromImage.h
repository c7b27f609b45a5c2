// A new picture made from an image: an opened BMP, PNG or JPEG, or the clipboard's picture
// with the layer record and clip box that may come with it.
#pragma once

#include "document/TPaper.h"

#include <optional>
#include <string>

namespace pv {

// The paper set up for the image (each side cut at 10,000) and recorded with it. A record
// places the layer and sizes the paper as the copied layer was; a clip box (in the source
// paper's coordinates) makes the paper show exactly the boxed part of the image.
bool NewPictureFromImage(TPaper &paper, TFlowImage &image, const std::string &name, const TMTC &picture, int32_t dpi,
                         const LayerPlacement *record, const std::string &layerName,
                         const std::optional<SEdgeRect> &clipBox);

} // namespace pv
