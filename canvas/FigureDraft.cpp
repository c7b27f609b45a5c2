// The figure being drawn and the constraints on its drag.
#include "canvas/FigureDraft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pv {

void FigureDraft::Start(FigureKind kind, SFillPoint at)
{
    kind_ = kind;
    active_ = true;
    loose_ = at;
    // Drag figures hold two copies of the start, so points_[1] exists for Follow; click-by-click
    // and freehand figures start with one and grow.
    points_.assign(ClickByClick() || kind == FigureKind::Freehand ? 1 : 2, at);
}

void FigureDraft::Follow(SFillPoint at)
{
    if (!active_)
        return;
    // A click-by-click figure only moves its loose vertex; freehand appends every point.
    if (ClickByClick())
        loose_ = at;
    else if (kind_ == FigureKind::Freehand)
        points_.push_back(at);
    else
        points_[1] = at;
}

bool FigureDraft::AddVertex(SFillPoint at)
{
    // The loose vertex moves even when the vertex is refused, so the overlay still follows the
    // pointer.
    loose_ = at;
    if (!active_ || !ClickByClick() || (at.x == points_.back().x && at.y == points_.back().y))
        return false;
    points_.push_back(at);
    return true;
}

bool FigureDraft::RemoveVertex()
{
    if (!active_ || !ClickByClick() || points_.empty())
        return false;
    // From 3 vertices to 2 returns true; from 2 to 1 returns false, and FigureTool then ends the
    // figure.
    points_.pop_back();
    if (!points_.empty())
        loose_ = points_.back();
    return points_.size() > 1;
}

std::vector<SFillPoint> FigureDraft::Outline() const
{
    if (!active_)
        return {};
    switch (kind_) {
    case FigureKind::Rectangle:
        return RectangleOutline(points_[0], points_[1]);
    case FigureKind::Ellipse:
        return EllipseOutline(points_[0], points_[1]);
    case FigureKind::Polygon:
    case FigureKind::Polyline: {
        std::vector<SFillPoint> outline = points_;
        // The loose vertex is drawn only where it differs from the last fixed one.
        if (loose_.x != points_.back().x || loose_.y != points_.back().y)
            outline.push_back(loose_);
        return outline;
    }
    case FigureKind::Line:
    case FigureKind::Freehand:
        break;
    }
    return points_;
}

SFillPoint Squared(SFillPoint a, SFillPoint b)
{
    const float side = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    // a = (0,0) and b = (5,-3) give a side of 5 and the corner (5,-5).
    return {a.x + std::copysign(side, b.x - a.x), a.y + std::copysign(side, b.y - a.y)};
}

SFillPoint SnappedTo15Degrees(SFillPoint a, SFillPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double step = std::numbers::pi / 12;
    // The angle is rounded to a multiple of pi/12, so 50 degrees becomes 45 while the length is
    // kept.
    const double angle = std::round(std::atan2(dy, dx) / step) * step;
    const double length = std::hypot(dx, dy);
    return {float(a.x + length * std::cos(angle)), float(a.y + length * std::sin(angle))};
}

std::vector<SFillPoint> RectangleOutline(SFillPoint a, SFillPoint b) { return {a, {b.x, a.y}, b, {a.x, b.y}}; }

std::vector<SFillPoint> EllipseOutline(SFillPoint a, SFillPoint b)
{
    const double rx = std::fabs(b.x - a.x) / 2, ry = std::fabs(b.y - a.y) / 2;
    if (rx == 0 || ry == 0)
        return {};
    const double cx = (a.x + b.x) / 2.0, cy = (a.y + b.y) / 2.0;
    // Ramanujan's perimeter, one point every two pixels of it.
    const double perimeter = std::numbers::pi * (3 * (rx + ry) - std::sqrt((3 * rx + ry) * (rx + 3 * ry)));
    // A circle of radius 10 has a perimeter of 20 pi, about 62.8, giving 32 points; the clamp
    // keeps between 8 and 100000.
    const int count = int(std::clamp(std::ceil(perimeter / 2), 8.0, 100000.0));
    std::vector<SFillPoint> points;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double t = 2 * std::numbers::pi * i / count;
        points.push_back({float(cx + rx * std::cos(t)), float(cy + ry * std::sin(t))});
    }
    return points;
}

} // namespace pv
