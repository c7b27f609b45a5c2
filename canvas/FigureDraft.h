// FigureDraft: a figure while it is drawn on the canvas, in paper coordinates — a rectangle or
// an ellipse between two corners, a straight line, a polygon or polyline built click by click,
// or a freehand outline — with the outline the overlay shows, and the constraints the modifier
// keys put on a drag (a square, a direction in steps of 15 degrees).
#pragma once

#include "tools/CFillMngr.h"

#include <cstdint>
#include <vector>

namespace pv {

enum class FigureKind : uint8_t { Rectangle, Ellipse, Line, Polygon, Polyline, Freehand };

class FigureDraft {
public:
    // A drag figure has both points at the start; a click-by-click one has its first vertex
    // there and a loose last vertex that follows the pointer until the next click fixes it.
    void Start(FigureKind kind, SFillPoint at);
    void Cancel() { active_ = false, points_.clear(); }
    bool Active() const { return active_; }
    FigureKind Kind() const { return kind_; }
    bool ClickByClick() const { return kind_ == FigureKind::Polygon || kind_ == FigureKind::Polyline; }

    // Where the pointer is: the second corner or the line's end, the loose vertex of a
    // click-by-click figure, or one more point of a freehand outline.
    void Follow(SFillPoint at);
    // A click-by-click figure takes the loose vertex at `at` as a vertex, unless it lies on the
    // last one; true when it was taken.
    bool AddVertex(SFillPoint at);
    // The last vertex of a click-by-click figure goes; false when at most one is left then.
    bool RemoveVertex();

    // The figure's points: the two corners or ends of a drag figure, the vertices taken so far
    // of a click-by-click figure, the points of a freehand outline.
    const std::vector<SFillPoint> &Points() const { return points_; }
    SFillPoint First() const { return points_.front(); }
    SFillPoint Last() const { return points_.back(); }
    // What the overlay draws: the corners of a rectangle, points along an ellipse, the vertices
    // with the loose one; joined back to the first when Closed.
    std::vector<SFillPoint> Outline() const;
    bool Closed() const { return kind_ != FigureKind::Line && kind_ != FigureKind::Polyline; }

private:
    FigureKind kind_ = FigureKind::Rectangle;
    bool active_ = false;
    std::vector<SFillPoint> points_;
    SFillPoint loose_;
};

// The corner opposite a of the square whose side is the larger extent of the rectangle a..b,
// on b's side of a.
SFillPoint Squared(SFillPoint a, SFillPoint b);
// b turned about a to the nearest multiple of 15 degrees, as far from a as it was.
SFillPoint SnappedTo15Degrees(SFillPoint a, SFillPoint b);
// The four corners of the rectangle a..b, from a round.
std::vector<SFillPoint> RectangleOutline(SFillPoint a, SFillPoint b);
// Points along the ellipse inscribed in the rectangle a..b, about two paper pixels apart and
// at least 8 (the first not repeated at the end); none when the rectangle has no area.
std::vector<SFillPoint> EllipseOutline(SFillPoint a, SFillPoint b);

} // namespace pv
