// The filter dialogs' values, their event calls and the rules of their controls.
#include "filters/FilterDialogs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pv::filters {
namespace {

// The two's-complement bit pattern of the value: -5 becomes 0xFFFFFFFB, which RunFilter's int32_t
// cast turns back into -5.
uint32_t Word(int32_t value) { return uint32_t(value); }

// Digits and decimal points only: no sign, exponent or spaces, which the box never lets in.
bool DigitsAndPoints(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// The zoom box's middle, which stands for the image's middle.
constexpr int32_t kZoomBoxMiddle = 64;

} // namespace

FilterCall CallOf(const MotionBlurValues &values)
{
    // Word 0 carries the angle as float32 bits and word 1 the amount, the order RunFilter reads
    // them in.
    return {FilterCode::MotionBlur, {FloatBits(values.angle), Word(values.amount)}};
}

SPoint ZoomCentre(SPoint click, int32_t width, int32_t height)
{
    // Kept as 64 bits so that from x larger cannot overflow for large layers.
    const int64_t larger = std::max(width, height);
    const auto along = [&](int32_t at, int32_t side) {
        // The click is clamped to 0..126, so from runs -64..62. For a 1000 x 500 layer, x 0 gives
        // -64 x 1000 / 127 = -503, plus 500, which is -3: the centre may fall just outside the
        // layer.
        const int64_t from = std::clamp(at, 0, kZoomBoxSide - 1) - kZoomBoxMiddle;
        return int32_t(from * larger / kZoomBoxSide + side / 2); // division truncates toward 0
    };
    return {along(click.x, width), along(click.y, height)};
}

FilterCall CallOf(const ZoomBlurValues &values, int32_t width, int32_t height, bool protectAlpha)
{
    const SPoint centre = ZoomCentre(values.click, width, height);
    // Word 1 carries y and word 2 carries x, matching RunFilter's Centre(a[2], width) and
    // Centre(a[1], height).
    return {FilterCode::ZoomBlur, {protectAlpha ? 1u : 0u, Word(centre.y), Word(centre.x), Word(values.amount)}};
}

float GammaExponent(int32_t position)
{
    // Position 50 gives 0.75, 100 gives 1 and 150 gives 1.5.
    return position >= 100 ? 1 + float(position - 100) / 100 : 0.5f + float(position) * 0.5f / 100;
}

std::string GammaExponentText(int32_t position)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(GammaExponent(position)));
    return text;
}

FilterCall CallOf(const GammaValues &values)
{
    const uint32_t exponent = FloatBits(GammaExponent(values.position));
    // Words 1 to 3 are blue, green and red, so all three channels take the same exponent.
    return {FilterCode::Gamma, {0, exponent, exponent, exponent}};
}

FilterCall CallOf(const LevelSettings &values)
{
    // Words are filled in reverse: inputBlack goes last, in word 5, which RunFilter passes first.
    return {FilterCode::Levels,
            {0, Word(values.outputHigh), Word(values.outputLow), Word(values.inputWhite), Word(values.inputMiddle),
             Word(values.inputBlack)}};
}

FilterCall CallOf(const BrightnessContrastValues &values)
{
    return {FilterCode::BrightnessContrast, {Word(values.brightness), Word(values.contrast)}};
}

FilterCall CallOf(const HueLightnessSaturationValues &values)
{
    // Hue goes in word 3, saturation in word 2 and lightness in word 1, the order RunFilter passes
    // them to the kernel.
    return {FilterCode::HueLightnessSaturation, {0, Word(values.lightness), Word(values.saturation), Word(values.hue)}};
}

FilterCall CallOf(const PosterizeValues &values) { return {FilterCode::Posterize, {0, Word(values.levels)}}; }

FilterCall CallOf(const NoiseValues &values)
{
    // The slider's maximum of 512 gives 1024, the top of RunFilter's noise range.
    return {FilterCode::Noise, {Word(NoiseAmount(values.strength)), values.monochrome ? 1u : 0u}};
}

FilterCall CallOf(const MosaicValues &values, bool protectAlpha)
{
    return {FilterCode::Mosaic, {protectAlpha ? 1u : 0u, Word(values.cell)}};
}

int32_t GaussianSliderPosition(float strength)
{
    // Rounded, not truncated: 2.3f x 10 is 22.999998.
    const long position = std::lround(strength * 10);
    // A strength of 2.3 gives 23, and 12 gives 120, which is clamped to 100.
    return int32_t(std::clamp(position, long(kGaussianSlider.minimum), long(kGaussianSlider.maximum)));
}

float GaussianStrengthAt(int32_t position) { return float(position) / 10; }

std::string GaussianStrengthText(float strength)
{
    char text[32];
    // 1 prints as "1.0" and 10 prints as "10.0", which is the box's four-character limit.
    std::snprintf(text, sizeof text, "%3.1f", double(strength));
    return text;
}

bool GaussianTextAccepted(std::string_view text)
{
    return text.size() <= 4 && std::count(text.begin(), text.end(), '.') <= 1 && DigitsAndPoints(text);
}

GaussianCheck CheckGaussianStrength(std::string_view text)
{
    constexpr const char *kName = "ぼかし強度";
    char message[128];
    // The box allows no sign, so only the upper bound needs checking; 0 is accepted.
    if (text.empty()) {
        std::snprintf(message, sizeof message, "%sが必要です！", kName);
        return {std::nullopt, message};
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (!DigitsAndPoints(text) || error != std::errc{} || end != text.data() + text.size())
        return {std::nullopt, "不正な文字により数値を読みとれません！"};
    if (value > kGaussianMaximum) {
        std::snprintf(message, sizeof message, "%sは %d ～ %d にしてください！", kName, 0, int(kGaussianMaximum));
        return {std::nullopt, message};
    }
    return {float(value), {}};
}

// RunFilter clamps word 1 to 0..10 again, since a recording may hold any bits there.
FilterCall CallOf(const GaussianValues &values) { return {FilterCode::GaussianBlur, {0, FloatBits(values.strength)}}; }

} // namespace pv::filters
