// Figures in paper coordinates made into shape fillers on a layer's image.
#include "document/LayerFigures.h"

#include "tools/CEllipseFiller.h"
#include "tools/CPolygonFiller.h"

#include <vector>

namespace pv {
namespace {

// Paper pixel (x, y) is layer pixel (x + offsetX, y + offsetY).
SFillPoint OnLayer(SFillPoint p, const CLayerData &layer) { return {p.x + float(layer.offsetX), p.y + float(layer.offsetY)}; }

} // namespace

std::unique_ptr<CFillMngr> FigureFiller(Figure figure, SFillPoint a, SFillPoint b, const CLayerData &layer)
{
    if (figure == Figure::Rectangle) {
        auto filler = std::make_unique<CFillMngr>();
        filler->SetRect(OnLayer(a, layer), OnLayer(b, layer));
        return filler;
    }
    auto ellipse = std::make_unique<CEllipseFiller>();
    ellipse->SetEllipse(OnLayer(a, layer), OnLayer(b, layer));
    return ellipse;
}

std::unique_ptr<CFillMngr> PolygonFiller(std::span<const SPoint> points, const CLayerData &layer)
{
    if (points.size() < 3)
        return nullptr;
    std::vector<SFillPoint> vertices;
    vertices.reserve(points.size());
    for (const SPoint p : points)
        vertices.push_back(OnLayer({float(p.x), float(p.y)}, layer));
    auto polygon = std::make_unique<CPolygonFiller>();
    polygon->SetPolygon(vertices);
    return polygon;
}

} // namespace pv
