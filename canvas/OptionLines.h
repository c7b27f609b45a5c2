// The lines the tool handlers write into the option window: positions and distances in whole
// or fractional paper pixels, and the eyedropper's colour under the pointer.
#pragma once

#include "canvas/CanvasPort.h"

#include <string>

namespace pv {

std::string PixelPositionLine(int32_t x, int32_t y);  // "x : %4d,   y : %4d"
std::string PixelDistanceLine(int32_t dx, int32_t dy); // "dx : %4d,   dy : %4d"
std::string PositionLine(float x, float y);           // "x : %4.1f,   y : %4.1f"
std::string DistanceLine(float dx, float dy);         // "dx : %4.1f,   dy : %4.1f"

// "r : %d,  g : %d,  b : %d" and "h : %d,  s : %d,  v : %d" of a 0x00RRGGBB colour (hue,
// saturation and value the whole parts of their 16.16 values), with the colour as the swatch.
OptionTexts ColourLines(uint32_t colour);

} // namespace pv
