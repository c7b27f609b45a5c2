// CGradation: the paper's gradation geometry and settings — start and end point, shape,
// mirror, wrap mode and repeat count — with the axis values derived from them, and the colour
// stops in use in their 24-byte form; and the colour the gradation gives each pixel.
#pragma once

#include "tools/CColorSlotGroup.h"

#include <cstdint>
#include <vector>

namespace pv {

class CGradation {
public:
    static constexpr int kStopBytes = 24;

    CGradation();

    // Points in 16.16 fixed point.
    void SetGeometry(int32_t startX, int32_t startY, int32_t endX, int32_t endY);
    void SetGeometryPixels(float startX, float startY, float endX, float endY);
    // Refused (false, nothing changed) unless shape is 0..2, mirror and wrap 0..1 and the
    // repeat count positive.
    bool SetSettings(int shape, int mirror, int repeat, int wrap);
    // The ramp in use: its counting stops, also kept in `stops`.
    void SetRamp(const CColorSlotGroup &ramp);
    const CColorSlotGroup &Ramp() const { return ramp_; }

    // The ramp parameter (16.16, 0..1.0) at a pixel after shape, wrap and mirror.
    int32_t ParameterAt(int32_t x, int32_t y) const;
    // The colour with alpha at a pixel, in the ramp's colour order.
    uint32_t ColourAt(int32_t x, int32_t y) const { return ramp_.ColourAt(ParameterAt(x, y)); }
    // The same in pixel form, 0xAARRGGBB.
    uint32_t PixelColourAt(int32_t x, int32_t y) const;
    // Pixel-form colours of the rectangle at (x0, y0) into rows of `stride` pixels.
    void Render(uint32_t *pixels, int stride, int32_t x0, int32_t y0, int width, int height) const;

    int32_t startX16 = 0, startY16 = 0, endX16 = 0, endY16 = 0;
    float startX = 0, startY = 0, endX = 0, endY = 0;
    uint8_t shape = 0, mirror = 0, wrap = 0;
    int32_t repeat = 1;
    float inverseRepeat = 1;
    // Derived from the points: the axis, its squared length and angle, the two radii.
    float axisX = 0, axisY = 0, axisLengthSquared = 0, axisAngle = 0, radiusX = 0, radiusY = 0;
    std::vector<uint8_t> stops; // the ramp in use, kStopBytes per stop

private:
    void DeriveAxis();
    template <int Shape> double ShapeValue(double dx, double dy) const;
    template <int Shape> double Wrapped(double s) const;
    double Mirrored(double s) const;
    template <int Shape> int32_t Parameter(int32_t x, int32_t y) const;
    template <int Shape> void RenderShape(uint32_t *pixels, int stride, int32_t x0, int32_t y0, int width, int height) const;

    CColorSlotGroup ramp_;
    // The ramp's pixel-form colour at every parameter 0..1.0, made by SetRamp.
    std::vector<uint32_t> table_;
};

} // namespace pv
