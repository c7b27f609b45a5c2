// ColorStop: one colour stop of a gradation ramp in its 24-byte stored form. Colours are in
// the ramp's colour order 0x00BBGGRR (red in the low byte); weights, positions and lengths
// are 16.16 fixed point.
#pragma once

// SwapRedBlue turns ramp colours into the pixel form and back.
#include "raster/PixelMath.h"

#include <cstdint>

namespace pv {

struct ColorStop {
    uint8_t used = 0;
    uint8_t enabled = 0;
    uint8_t alphaEnabled = 0;
    uint8_t alpha = 255;
    int32_t index = 0;
    uint32_t colour = 0xFF000000;
    int32_t weight = 0;   // length of the segment to the next stop, relative to the others
    int32_t position = 0; // computed, 0..0x10000
    int32_t length = 0;   // computed normalised segment length

    bool Counts() const { return used && enabled; }
    // Ramp colour order with the alpha in the top byte.
    uint32_t ColourWithAlpha() const { return (colour & 0xFFFFFF) | uint32_t(alphaEnabled ? alpha : 255) << 24; }
};

static_assert(sizeof(ColorStop) == 24);

} // namespace pv
