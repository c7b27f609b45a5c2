// The even-odd polygon filler's sweep.
#include "tools/CPolygonFiller.h"

#include "raster/DrawingCoordinates.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pv {

void CPolygonFiller::SetPolygon(std::span<const SFillPoint> points)
{
    // The shape is cleared first, so every early return below leaves no shape.
    ClearShape();
    vertices_.assign(points.begin(), points.end());
    if (vertices_.size() < 3)
        return;
    float left = vertices_[0].x, right = left, top = vertices_[0].y, bottom = top;
    for (const SFillPoint &p : vertices_) {
        // This returns before byY_ and the bounds are set.
        if (!IsDrawable(p.x) || !IsDrawable(p.y))
            return;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    byY_.resize(vertices_.size());
    std::iota(byY_.begin(), byY_.end(), 0);
    // A stable sort keeps vertices with equal y in index order, so the sweep passes them in a
    // fixed order.
    std::stable_sort(byY_.begin(), byY_.end(), [this](int32_t a, int32_t b) { return vertices_[size_t(a)].y < vertices_[size_t(b)].y; });
    SetBounds(left, top, right, bottom);
}

// Edge i runs from vertex i to vertex i + 1 (the last back to the first).
void CPolygonFiller::PassVertex(int32_t vertex, float line)
{
    const int32_t n = int32_t(vertices_.size());
    const SFillPoint &v = vertices_[size_t(vertex)];
    // Each vertex has two edges: its outgoing edge (index vertex, towards vertex + 1) and its
    // incoming edge (index vertex − 1). Adding n − 1 keeps the index non-negative for vertex 0.
    for (const int32_t edge : {vertex, (vertex + n - 1) % n}) {
        const SFillPoint &other = vertices_[size_t(edge == vertex ? (vertex + 1) % n : edge)];
        if (other.y > line) {
            const float slope = (other.x - v.x) / (other.y - v.y);
            active_.push_back({v.x + (line - v.y) * slope, slope, edge});
        } else {
            std::erase_if(active_, [edge](const ActiveEdge &a) { return a.edge == edge; });
        }
    }
}

void CPolygonFiller::ScanRows(float top, float bottom)
{
    // Rows whose middle line lies within the polygon's extent and the area.
    const int32_t first = int32_t(std::ceil(top - 0.5f)), last = int32_t(std::floor(bottom - 0.5f));
    active_.clear();
    size_t next = 0;
    for (int32_t y = first; y <= last; ++y) {
        const float line = float(y) + 0.5f;
        // Vertices at or above the middle line are passed in y order, so the top end of an edge
        // adds it and its bottom end removes it.
        while (next < byY_.size() && vertices_[size_t(byY_[next])].y <= line)
            PassVertex(byY_[next++], line);
        std::sort(active_.begin(), active_.end(), [](const ActiveEdge &a, const ActiveEdge &b) { return a.x < b.x; });
        // With an odd count of edges, the last one is left unpaired.
        for (size_t i = 0; i + 1 < active_.size(); i += 2)
            OutputSpan(y, active_[i].x, active_[i + 1].x, active_[i].slope, active_[i + 1].slope, 1.0f);
        // Each edge steps one row down along its slope, ready for the next middle line.
        for (ActiveEdge &a : active_)
            a.x += a.slope;
    }
}

} // namespace pv
