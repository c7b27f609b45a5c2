// ToneSpots: the dot-shape functions of generated tones. Higher values are covered first.
#pragma once

#include <cstdint>

namespace pv {

// The spot value of shape 0..9 at cell coordinates s, t in [-1, 1); 0 for other shapes.
double ToneSpot(int32_t shape, double s, double t);

} // namespace pv
