// The ellipse filler: the implicit form of the ellipse and its rows.
#include "tools/CEllipseFiller.h"

#include "raster/DrawingCoordinates.h"

#include <algorithm>
#include <cmath>

namespace pv {

void CEllipseFiller::SetEllipse(SFillPoint a, SFillPoint b)
{
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float top = std::min(a.y, b.y), middleY = (a.y + b.y) / 2;
    SetEllipse({left, middleY}, {right, middleY}, {(a.x + b.x) / 2, top});
}

void CEllipseFiller::SetEllipse(SFillPoint p1, SFillPoint p2, SFillPoint p3)
{
    ClearShape();
    for (const SFillPoint &p : {p1, p2, p3})
        if (!IsDrawable(p.x) || !IsDrawable(p.y))
            return;
    // The points are centre + u·cos t + v·sin t; with M = [u v], |M⁻¹ q| = 1 gives the form.
    cx_ = (double(p1.x) + p2.x) / 2;
    cy_ = (double(p1.y) + p2.y) / 2;
    const double ux = p1.x - cx_, uy = p1.y - cy_, vx = p3.x - cx_, vy = p3.y - cy_;
    const double det = ux * vy - uy * vx;
    if (std::fabs(det) <= 1e-6 * std::hypot(ux, uy) * std::hypot(vx, vy) || det == 0)
        return;
    a_ = uy * uy + vy * vy;
    b_ = -2 * (ux * uy + vx * vy);
    c_ = ux * ux + vx * vx;
    d_ = det * det;
    halfWidth_ = std::sqrt(c_);
    halfHeight_ = std::sqrt(a_);
    SetBounds(float(cx_ - halfWidth_), float(cy_ - halfHeight_), float(cx_ + halfWidth_), float(cy_ + halfHeight_));
}

// Each row meets the ellipse on its own line y. The ends of row y, b = |y - centre| from the
// centre, take the slope d = b·w / (a·k) with k = sqrt(a² - b²), a the half height and w the
// half width: left -d, right d.
void CEllipseFiller::ScanRows(float top, float bottom)
{
    const double a = halfHeight_, w = halfWidth_;
    for (int32_t y = int32_t(std::floor(top)); y < bottom; ++y) {
        const double qy = double(y) - cy_;
        // a_·qx² + b_·qy·qx + (c_·qy² - d_) = 0
        const double disc = b_ * b_ * qy * qy - 4 * a_ * (c_ * qy * qy - d_);
        if (disc < 0)
            continue;
        const double root = std::sqrt(disc), middle = -b_ * qy;
        const float xl = float(cx_ + (middle - root) / (2 * a_)), xr = float(cx_ + (middle + root) / (2 * a_));
        const double b = std::fabs(qy), k2 = a * a - b * b, k = k2 > 0 ? std::sqrt(k2) : 0.1;
        double d = b * w / (a * k);
        if (d == 0)
            d = 0.1;
        OutputSpan(y, xl, xr, float(-d), float(d), RowCoverage(y, top, bottom));
    }
}

} // namespace pv
