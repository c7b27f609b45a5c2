// CPolygonFiller: fills a polygon by the even-odd rule (a self-intersecting outline leaves its
// doubly covered parts empty). Each row is sampled on its middle line: the edges crossing it
// are sorted by x and taken in pairs.
#pragma once

#include "tools/CFillMngr.h"

#include <span>
#include <vector>

namespace pv {

class CPolygonFiller final : public CFillMngr {
public:
    // The outline, closed from the last point back to the first. Fewer than 3 points, or a
    // point that is not a drawable coordinate, leave no shape.
    void SetPolygon(std::span<const SFillPoint> points);

private:
    struct ActiveEdge {
        float x;
        float slope;
        int32_t edge;
    };

    void ScanRows(float top, float bottom) override;
    // Adds or drops the two edges of a vertex the sweep passes on the line.
    void PassVertex(int32_t vertex, float line);

    std::vector<SFillPoint> vertices_;
    std::vector<int32_t> byY_; // vertex indices sorted by y
    std::vector<ActiveEdge> active_;
};

} // namespace pv
