// The figures the selection and fill tools draw — a rectangle or an ellipse between two
// corners, and polygons — given in paper coordinates and made into shape fillers on a layer's
// image.
#pragma once

#include "document/CLayerData.h"
#include "tools/CFillMngr.h"

#include <memory>
#include <span>

namespace pv {

enum class Figure : uint8_t { Rectangle, Ellipse };

std::unique_ptr<CFillMngr> FigureFiller(Figure figure, SFillPoint a, SFillPoint b, const CLayerData &layer);
// Nothing for fewer than three points.
std::unique_ptr<CFillMngr> PolygonFiller(std::span<const SPoint> points, const CLayerData &layer);

} // namespace pv
