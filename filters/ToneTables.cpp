// The tone tables of the posterise, level, gamma and brightness-contrast filters, and the
// kernel that applies them. Tables are built in double precision from the filters' formulas;
// everything per pixel is a table look-up.
#include "filters/ToneTables.h"

#include "filters/PixelRuns.h"
#include "filters/Saturate.h"
#include "raster/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace pv::filters {
namespace {

// offset / span, for a span of width 0 too: a value at or past the span's end counts as the
// whole span, one before it as none of it. The level table meets this when the input middle
// equals white (or black): the white point then still gives the output high, which is what
// setting a white point promises, and values below an input black set above white keep the
// output low. Dividing would give infinities or 0 / 0 instead.
double SpanRatio(double offset, double span)
{
    if (span != 0)
        return offset / span;
    return offset >= 0 ? 1.0 : 0.0;
}

} // namespace

// The levels' steps are real numbers: s grows by 255 / (n - 1) and t by 255 / n. Taking the
// integer part of s, as the table does, only means something when s has a fraction, and
// whole-number steps would stop short of white (three levels would give 0, 127, 254). After k
// steps s = k x 255 / (n - 1) and t = k x 255 / n, so both are computed from k exactly in
// whole numbers: adding up rounded fractions could land a hair below a level or a threshold.
ToneTable PosterizeTable(int32_t levels)
{
    levels = std::clamp(levels, 2, 255);
    ToneTable table{};
    int32_t k = 0; // steps taken
    for (int32_t v = 0; v < 256; ++v) {
        // Reaching k = n takes v x n >= 255 n, so k < n whenever a value is written: no value
        // passes 255.
        table[size_t(v)] = uint8_t(k * 255 / (levels - 1));
        if (v * levels >= (k + 1) * 255) // v >= t + 255 / n
            ++k;
    }
    return table;
}

ToneTable LevelTable(const LevelSettings &levels)
{
    const double black = levels.inputBlack, middle = levels.inputMiddle, white = levels.inputWhite;
    const double low = levels.outputLow, high = levels.outputHigh;
    ToneTable table{};
    for (int32_t v = 0; v < 256; ++v) {
        const double m = std::min(white, std::max(black, double(v)));
        const double f = middle > m ? SpanRatio(m - black, middle - black) * 0.5
                                    : SpanRatio(m - middle, white - middle) * 0.5 + 0.5;
        table[size_t(v)] = uint8_t(TruncatedByte(low + std::trunc((high - low) * f)));
    }
    return table;
}

ToneTable GammaTable(float exponent)
{
    const double g = exponent < 0 ? 0.01 : double(exponent);
    ToneTable table{};
    for (int32_t v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(TruncatedByte(std::pow(v / 255.0, g) * 255));
    return table;
}

double CurveExponent(int32_t t)
{
    const double slope = 1 - 0.007 * std::abs(std::clamp(t, -100, 100));
    return t >= 0 ? 1 / slope : slope;
}

// Brightness bends the whole range (v / 255)^e; contrast bends the lower half one way and the
// upper half the other, each over its own 0..127. The three bends are added as differences
// from the straight line.
ToneTable BrightnessContrastTable(int32_t brightness, int32_t contrast)
{
    std::array<double, 256> change{};
    const double bright = CurveExponent(-brightness);
    for (int32_t v = 0; v < 256; ++v)
        change[size_t(v)] = std::pow(v / 255.0, bright) - v / 255.0;
    const double lower = CurveExponent(contrast), upper = CurveExponent(-contrast);
    for (int32_t v = 0; v < 128; ++v) {
        change[size_t(v)] += std::pow(v / 127.0, lower) - v / 127.0;
        change[size_t(128 + v)] += std::pow(v / 127.0, upper) - v / 127.0;
    }
    ToneTable table{};
    for (int32_t v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(TruncatedByte(std::clamp(v / 255.0 + change[size_t(v)], 0.0, 1.0) * 255));
    return table;
}

bool ApplyToneTables(const FilterTarget &target, const ToneTable &red, const ToneTable &green, const ToneTable &blue)
{
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region)
        return false;
    const std::optional<SExtent> visible = VisiblePart(target.source, *region);
    if (!visible)
        return true; // nothing but transparent pixels, which the tables leave alone
    const auto tones = [&](uint32_t pixel) {
        return MakeColour(red[RedOf(pixel)], green[GreenOf(pixel)], blue[BlueOf(pixel)], 0);
    };
    return ForEachRun(target, *visible, [&](const PixelRun &run) {
        if (!target.selection) { // every weight 255: the colour replaced, the loop kept plain
            for (int32_t i = 0; i < run.count; ++i) {
                const uint32_t pixel = run.source[i];
                if (AlphaOf(pixel))
                    run.layer[i] = (run.layer[i] & 0xFF000000u) | tones(pixel);
            }
            return;
        }
        for (int32_t i = 0; i < run.count; ++i)
            if (run.weight[i] && AlphaOf(run.source[i]))
                PutResult(run.layer[i], tones(run.source[i]), run.weight[i], true);
    });
}

// ---- the filters

bool Posterize(const FilterTarget &target, int32_t levels)
{
    if (levels < 2 || levels > 254)
        return false;
    const ToneTable table = PosterizeTable(levels);
    return ApplyToneTables(target, table, table, table);
}

bool Levels(const FilterTarget &target, const LevelSettings &levels)
{
    const ToneTable table = LevelTable(levels);
    return ApplyToneTables(target, table, table, table);
}

bool Gamma(const FilterTarget &target, float red, float green, float blue)
{
    return ApplyToneTables(target, GammaTable(red), GammaTable(green), GammaTable(blue));
}

bool BrightnessContrast(const FilterTarget &target, int32_t brightness, int32_t contrast)
{
    const ToneTable table = BrightnessContrastTable(brightness, contrast);
    return ApplyToneTables(target, table, table, table);
}

} // namespace pv::filters
