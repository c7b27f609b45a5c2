// The paper's gradation geometry.
#include "tools/CGradation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace pv {

namespace {

// The direction of a vector in turns, 0..1.
double Turns(double x, double y)
{
    // A vertical vector is handled directly and gives exactly 0.25 or 0.75; a zero vector gives
    // 0.25. atan2's range of -0.5..0.5 turns is shifted into 0..1.
    if (x == 0)
        return y >= 0 ? 0.25 : 0.75;
    const double a = std::atan2(y, x) / (2 * std::numbers::pi);
    return a < 0 ? a + 1 : a;
}

// The fraction is taken toward minus infinity, so Frac(-0.25) is 0.75.
double Frac(double s) { return s - std::floor(s); }

} // namespace

CGradation::CGradation() { DeriveAxis(); }

void CGradation::SetRamp(const CColorSlotGroup &ramp)
{
    // After Compact, the counting stops occupy slots 0 to CountingStops() - 1, and each is copied
    // as kStopBytes raw bytes.
    ramp_ = ramp.Compact();
    stops.resize(size_t(ramp_.CountingStops()) * kStopBytes);
    for (int k = 0; k < ramp_.CountingStops(); ++k)
        std::memcpy(stops.data() + size_t(k) * kStopBytes, &ramp_.Stop(k), kStopBytes);
    // The table holds kOne + 1 pixel colours, one for each parameter from 0 to kOne inclusive, so
    // a parameter indexes it directly.
    table_.resize(size_t(CColorSlotGroup::kOne) + 1);
    for (int32_t t = 0; t <= CColorSlotGroup::kOne; ++t)
        table_[size_t(t)] = SwapRedBlue(ramp_.ColourAt(t));
}

uint32_t CGradation::PixelColourAt(int32_t x, int32_t y) const
{
    // Before SetRamp has built a table, each pixel is computed by ColourAt(x, y) and converted to
    // pixel order.
    return table_.empty() ? SwapRedBlue(ColourAt(x, y)) : table_[size_t(ParameterAt(x, y))];
}

// The shape is a template parameter so that a rectangle's loop is chosen once, not per pixel.
template <int Shape>
double CGradation::ShapeValue(double dx, double dy) const
{
    // Angular: the offset's direction measured from the axis angle, wrapped into 0..1. Circular:
    // the elliptical distance over the two radii. Linear: the projection onto the axis over its
    // squared length, e.g. axis (10, 0) and offset (5, 3) give 50 / 100 = 0.5.
    if constexpr (Shape == 1) {
        const double s = Turns(dx, dy) - axisAngle;
        return s < 0 ? s + 1 : s;
    } else if constexpr (Shape == 2) {
        return std::sqrt((dx / radiusX) * (dx / radiusX) + (dy / radiusY) * (dy / radiusY));
    } else {
        return (dx * axisX + dy * axisY) / axisLengthSquared;
    }
}

template <int Shape>
double CGradation::Wrapped(double s) const
{
    // Angular repeats `repeat` times per turn. With wrap 0, only values inside (0, repeat) are
    // wrapped: with repeat 2, 1.5 becomes 0.5, while 2.5 stays and is later limited to 1. With
    // wrap 1, negative values count back from 1, so -0.25 gives 0.75.
    if constexpr (Shape == 1)
        return Frac(s * repeat);
    if (wrap == 0)
        return s > 0 && s < repeat ? Frac(s) : s;
    return s >= 0 ? Frac(s) : 1 - Frac(-s);
}

// Mirroring maps 0.25 and 0.75 both to 0.5, and 0.5 to 1; anything at or below 0, or at or above
// 1, gives 0.
double CGradation::Mirrored(double s) const
{
    if (mirror == 0)
        return s;
    if (s > 0 && s <= 0.5)
        return 2 * s;
    if (s > 0.5 && s < 1)
        return 2 * (1 - s);
    return 0;
}

template <int Shape>
int32_t CGradation::Parameter(int32_t x, int32_t y) const
{
    const double s = Mirrored(Wrapped<Shape>(ShapeValue<Shape>(double(x) - startX, double(y) - startY)));
    // Limited before the fixed-point conversion: far outside the axis s is large, and a NaN
    // must not reach the integer conversion either.
    const double limited = s > 1 ? 1 : (s > 0 ? s : 0);
    // limited lies in [0, 1], so the result lies in 0..kOne, a valid table index.
    return int32_t(limited * CColorSlotGroup::kOne);
}

int32_t CGradation::ParameterAt(int32_t x, int32_t y) const
{
    // Without an axis there is no direction to grade along: the start colour everywhere.
    if (axisLengthSquared == 0)
        return 0;
    // Any shape other than 1 or 2 is graded as linear.
    switch (shape) {
    case 1:
        return Parameter<1>(x, y);
    case 2:
        return Parameter<2>(x, y);
    default:
        return Parameter<0>(x, y);
    }
}

template <int Shape>
void CGradation::RenderShape(uint32_t *pixels, int stride, int32_t x0, int32_t y0, int width, int height) const
{
    for (int y = 0; y < height; ++y) {
        // stride counts pixels, not bytes.
        uint32_t *row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width; ++x)
            row[x] = table_[size_t(Parameter<Shape>(x0 + x, y0 + y))];
    }
}

void CGradation::Render(uint32_t *pixels, int stride, int32_t x0, int32_t y0, int width, int height) const
{
    // Without a table or without an axis, the per-pixel path is taken, which handles both cases.
    if (table_.empty() || axisLengthSquared == 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(stride) + size_t(x)] = PixelColourAt(x0 + x, y0 + y);
        return;
    }
    switch (shape) {
    case 1:
        return RenderShape<1>(pixels, stride, x0, y0, width, height);
    case 2:
        return RenderShape<2>(pixels, stride, x0, y0, width, height);
    default:
        return RenderShape<0>(pixels, stride, x0, y0, width, height);
    }
}

void CGradation::SetGeometry(int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    startX16 = sx;
    startY16 = sy;
    endX16 = ex;
    endY16 = ey;
    // The 16.16 inputs become float pixels, e.g. 0x18000 gives 1.5.
    startX = float(sx) / 65536;
    startY = float(sy) / 65536;
    endX = float(ex) / 65536;
    endY = float(ey) / 65536;
    DeriveAxis();
}

void CGradation::SetGeometryPixels(float sx, float sy, float ex, float ey)
{
    // Recorded points are untrusted: a NaN counts as 0 rather than reach the conversion.
    const auto fixed = [](float v) {
        // Values are limited to the int32 range before conversion, so a coordinate such as 40000
        // px (over 2³¹ in 16.16) becomes the largest int32.
        return std::isnan(v) ? 0 : int32_t(std::clamp(double(v) * 65536.0, -2147483648.0, 2147483647.0));
    };
    SetGeometry(fixed(sx), fixed(sy), fixed(ex), fixed(ey));
}

bool CGradation::SetSettings(int newShape, int newMirror, int newRepeat, int newWrap)
{
    // Out-of-range settings are rejected, leaving every field unchanged.
    if (newShape < 0 || newShape > 2 || newMirror < 0 || newMirror > 1 || newWrap < 0 || newWrap > 1 || newRepeat <= 0)
        return false;
    shape = uint8_t(newShape);
    mirror = uint8_t(newMirror);
    wrap = uint8_t(newWrap);
    repeat = newRepeat;
    inverseRepeat = 1.0f / float(newRepeat);
    // The axis is derived again because the radii depend on the shape.
    DeriveAxis();
    return true;
}

void CGradation::DeriveAxis()
{
    axisX = endX - startX;
    axisY = endY - startY;
    axisLengthSquared = axisX * axisX + axisY * axisY;
    axisAngle = float(Turns(axisX, axisY));
    // The circular radii keep their signs, which the squares in ShapeValue cancel. For the other
    // shapes, axis (3, -4) gives both radii 4.
    if (shape == 2) {
        // The circular shape's radii are the axis components, a zero one replaced by the other.
        radiusX = axisX != 0 ? axisX : axisY;
        radiusY = axisY != 0 ? axisY : axisX;
    } else {
        radiusX = radiusY = std::max(std::fabs(axisX), std::fabs(axisY));
    }
}

} // namespace pv
