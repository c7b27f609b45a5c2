// A filter as its event carries it: the filter's code and its 32-bit arguments in the event's
// order (integers, or float32 bit patterns). Running a call limits every argument to its
// dialog's range first, since a recording may hold anything; a float that is not a number or
// is infinite refuses the call.
#pragma once

#include "filters/FilterTarget.h"

#include <array>
#include <cstdint>

namespace pv::filters {

enum class FilterCode : uint8_t {
    Blur = 0,
    StrongBlur = 1,
    MotionBlur = 2,
    ZoomBlur = 3,
    Sharpen = 8,
    StrongSharpen = 9,
    Levels = 16,
    Gamma = 17,
    BrightnessContrast = 18,
    HueLightnessSaturation = 19,
    Monochrome = 20,
    Posterize = 21,
    Noise = 22,
    Mosaic = 23,
    GaussianBlur = 32,
};

struct FilterCall {
    FilterCode code = FilterCode::Blur;
    std::array<uint32_t, 6> args{};
};

// How many arguments the code's event carries: 0, 2, 4 or 6; -1 for a code of no filter here.
int ArgumentCount(FilterCode code);
// Whether the layer's image is compacted after the filter (the blurs, posterise and mosaic
// leave whole tiles uniform).
bool CompactsAfter(FilterCode code);

uint32_t FloatBits(float value);
float FloatOf(uint32_t bits);

// Runs the call's kernel on the target; false when it did nothing.
bool RunFilter(const FilterTarget &target, const FilterCall &call);

} // namespace pv::filters
