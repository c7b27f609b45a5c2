// The figure outlines over the canvas.
#include "FigureOverlay.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

// Each point is clamped to ±1e6, so far-off points still fit the painter's coordinates and the int
// rectangles of toAlignedRect.
QPolygonF PolygonOf(const ToolOverlay &overlay)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(overlay.points.size()));
    for (const SFillPoint p : overlay.points)
        polygon << QPointF(std::clamp(p.x, -1e6f, 1e6f), std::clamp(p.y, -1e6f, 1e6f));
    return polygon;
}

} // namespace

QRegion FigureRegion(const std::vector<ToolOverlay> &overlays)
{
    // Each edge's box, so a long thin outline does not repaint what it encloses.
    QRegion region;
    for (const ToolOverlay &overlay : overlays) {
        const QPolygonF polygon = PolygonOf(overlay);
        // A closed figure has one edge per point, the last back to the first; an open one has one
        // fewer. Three points make three edges closed and two open.
        const qsizetype edges = overlay.closed ? polygon.size() : polygon.size() - 1;
        // At least one box is taken, so a lone point of an open figure still covers itself.
        for (qsizetype i = 0; i < std::max<qsizetype>(edges, 1); ++i) {
            // The modulo wraps the closing edge's end back to the first point.
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            // Two pixels of margin around each box cover the pen's pixels at the edge's ends.
            region += QRectF(a, b).normalized().toAlignedRect().adjusted(-2, -2, 2, 2);
        }
    }
    return region;
}

void PaintFigures(QPainter &painter, const std::vector<ToolOverlay> &overlays, const QPolygonF &paperOutline)
{
    if (overlays.empty())
        return;
    painter.save();
    QPainterPath clip;
    clip.addPolygon(paperOutline);
    clip.closeSubpath();
    // The clip narrows whatever clip the painter already has; restore() lifts it again.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const ToolOverlay &overlay : overlays) {
        const QPolygonF polygon = PolygonOf(overlay);
        // Solid white goes under dotted black so the gaps show white on any colour; width 0 keeps
        // the line one pixel wide at any zoom.
        for (const QPen &pen : {QPen(Qt::white, 0, Qt::SolidLine), QPen(Qt::black, 0, Qt::DotLine)}) {
            painter.setPen(pen);
            if (overlay.closed)
                painter.drawPolygon(polygon);
            else
                painter.drawPolyline(polygon);
        }
    }
    painter.restore();
}

} // namespace pv
