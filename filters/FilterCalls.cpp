// Filters by their event's code and arguments.
#include "filters/FilterCalls.h"

#include "filters/Kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pv::filters {
namespace {

int32_t Int(uint32_t word, int32_t low, int32_t high) { return std::clamp(int32_t(word), low, high); }

// A float argument limited to [low, high]; nothing when it is not a finite number.
std::optional<float> Float(uint32_t word, float low, float high)
{
    const float value = FloatOf(word);
    if (!std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, low, high);
}

// The zoom's centre may lie anywhere its dialog's 127-pixel box can put it: a click 64 pixels
// from the box's middle reaches 64/127 of the layer's larger side from the layer's middle.
int32_t Centre(uint32_t word, int32_t side, int32_t larger)
{
    const int32_t reach = 64 * larger / 127 + 1;
    return Int(word, side / 2 - reach, side / 2 + reach);
}

} // namespace

int ArgumentCount(FilterCode code)
{
    switch (code) {
    case FilterCode::Blur:
    case FilterCode::StrongBlur:
    case FilterCode::Sharpen:
    case FilterCode::StrongSharpen:
    case FilterCode::Monochrome: return 0;
    case FilterCode::MotionBlur:
    case FilterCode::BrightnessContrast:
    case FilterCode::Posterize:
    case FilterCode::Noise:
    case FilterCode::Mosaic:
    case FilterCode::GaussianBlur: return 2;
    case FilterCode::ZoomBlur:
    case FilterCode::Gamma:
    case FilterCode::HueLightnessSaturation: return 4;
    case FilterCode::Levels: return 6;
    }
    return -1;
}

bool CompactsAfter(FilterCode code)
{
    switch (code) {
    case FilterCode::Blur:
    case FilterCode::StrongBlur:
    case FilterCode::MotionBlur:
    case FilterCode::ZoomBlur:
    case FilterCode::GaussianBlur:
    case FilterCode::Posterize:
    case FilterCode::Mosaic: return true;
    default: return false;
    }
}

uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }
float FloatOf(uint32_t bits) { return std::bit_cast<float>(bits); }

bool RunFilter(const FilterTarget &target, const FilterCall &call)
{
    const auto &a = call.args;
    switch (call.code) {
    case FilterCode::Blur: return Blur(target);
    case FilterCode::StrongBlur: return StrongBlur(target);
    case FilterCode::MotionBlur: {
        const std::optional<float> angle = Float(a[0], -1e4f, 1e4f);
        return angle && MotionBlur(target, *angle, Int(a[1], 1, 100));
    }
    case FilterCode::ZoomBlur: {
        const int32_t width = target.layer.Width(), height = target.layer.Height(), larger = std::max(width, height);
        return ZoomBlur(target, Centre(a[2], width, larger), Centre(a[1], height, larger), Int(a[3], 1, 100));
    }
    case FilterCode::Sharpen: return Sharpen(target, false);
    case FilterCode::StrongSharpen: return Sharpen(target, true);
    case FilterCode::Levels:
        return Levels(target, {Int(a[5], 0, 255), Int(a[4], 0, 255), Int(a[3], 0, 255), Int(a[2], 0, 255), Int(a[1], 0, 255)});
    case FilterCode::Gamma: {
        // The dialog gives 0.5 to 2; a recording's larger exponents still make sense, up to 10.
        const std::optional<float> blue = Float(a[1], 0.01f, 10), green = Float(a[2], 0.01f, 10), red = Float(a[3], 0.01f, 10);
        return blue && green && red && Gamma(target, *red, *green, *blue);
    }
    case FilterCode::BrightnessContrast: return BrightnessContrast(target, Int(a[0], -100, 100), Int(a[1], -100, 100));
    case FilterCode::HueLightnessSaturation:
        return HueLightnessSaturation(target, Int(a[3], -200, 200), Int(a[2], -100, 100), Int(a[1], -100, 100));
    case FilterCode::Monochrome: return Monochrome(target);
    // Fewer than 2 levels or a cell of 1 is no filter at all, which the kernels refuse; raised
    // to 2 they would posterise or mosaic the layer.
    case FilterCode::Posterize: return Posterize(target, Int(a[1], 1, 255));
    case FilterCode::Noise: return Noise(target, Int(a[0], 0, 1024), a[1] != 0);
    case FilterCode::Mosaic: return Mosaic(target, Int(a[1], 1, 255));
    case FilterCode::GaussianBlur: {
        const std::optional<float> strength = Float(a[1], 0, 10);
        return strength && GaussianBlur(target, *strength);
    }
    }
    return false;
}

} // namespace pv::filters
