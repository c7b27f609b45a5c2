// Tone tables: a new value for every value 0-255 of a colour channel, built once per
// application by the posterise, level, gamma and brightness-contrast filters, and the kernel
// that sends the channels of every pixel through them.
#pragma once

#include "filters/Kernels.h"

#include <array>
#include <cstdint>

namespace pv::filters {

using ToneTable = std::array<uint8_t, 256>;

// levels: 2-254.
ToneTable PosterizeTable(int32_t levels);
ToneTable LevelTable(const LevelSettings &levels);
// A negative exponent counts as 0.01.
ToneTable GammaTable(float exponent);
// brightness and contrast: -100..100.
ToneTable BrightnessContrastTable(int32_t brightness, int32_t contrast);

// The exponent of the brightness-contrast curves (and of the lightness of the hue-lightness-
// saturation filter) for a setting t: 1 / (1 - 0.007 |t|) from 0 up, 1 - 0.007 |t| below 0.
double CurveExponent(int32_t t);

// Red, green and blue of every pixel with some alpha in the filter's region through their
// tables, the alpha kept.
bool ApplyToneTables(const FilterTarget &target, const ToneTable &red, const ToneTable &green, const ToneTable &blue);

} // namespace pv::filters
