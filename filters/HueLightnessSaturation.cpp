// The hue-lightness-saturation filter: every pixel with some alpha in the filter's region is
// taken to hue, lightness and saturation (16.16 fixed point), its hue turned, its lightness and
// saturation sent through a table each (indexed by their integer parts, holding 16.16 values)
// and converted back; the alpha is kept.
#include "filters/Kernels.h"
#include "filters/PixelRuns.h"
#include "filters/Saturate.h"
#include "filters/ToneTables.h"
#include "raster/ColourSpaces.h"
#include "raster/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace pv::filters {
namespace {

using FixedTable = std::array<int32_t, 256>;
constexpr int64_t kOne = 65536;

// With L = trunc(s x 2.55): a negative L scales saturation down by (L + 256) / 255; otherwise
// values up to m = 256 - L are stretched by 255 / m and the rest saturate at 255. L is taken in
// whole numbers (s x 255 / 100): 2.55 has no exact binary form, and in floating point s = 100
// would give 254.
FixedTable SaturationTable(int32_t s)
{
    const int64_t L = std::clamp(s, -100, 100) * 255 / 100, m = 256 - L;
    FixedTable table{};
    for (int64_t v = 0; v < 256; ++v)
        table[size_t(v)] = int32_t(L < 0 ? (L + 256) * v * kOne / 255 : v <= m ? v * 255 * kOne / m : 255 * kOne);
    return table;
}

// Lightness 0..128 - l is bent onto 0..128 and the rest onto 128..255, the lower part with the
// exponent of |l|, the upper with that of -|l| (the curves of the brightness-contrast filter):
// a positive l lifts the middle, a negative one lowers it. For whole l the two parts hold
// 129 - l and 127 + l entries, 256 in all.
FixedTable LightnessTable(int32_t l)
{
    l = std::clamp(l, -100, 100);
    const double lower = CurveExponent(std::abs(l)), upper = CurveExponent(-std::abs(l));
    const int32_t bend = 128 - l;
    FixedTable table{};
    for (int32_t v = 0; v < 256; ++v) {
        const double value = v <= bend ? std::pow(double(v) / bend, lower) * 128
                                       : std::pow(double(v - bend) / (l + 127), upper) * 127 + 128;
        table[size_t(v)] = TruncatedIn(value * double(kOne), 0, int32_t(255 * kOne));
    }
    return table;
}

// A 16.16 component's integer part as a table index (the conversion can come a hair above 255).
size_t Index(int32_t fixed) { return size_t(std::clamp(fixed >> 16, 0, 255)); }

} // namespace

bool HueLightnessSaturation(const FilterTarget &target, int32_t hue, int32_t saturation, int32_t lightness)
{
    const std::optional<SExtent> region = FilterRegion(target);
    if (!region)
        return false;
    const std::optional<SExtent> visible = VisiblePart(target.source, *region);
    if (!visible)
        return true; // nothing but transparent pixels, which the filter leaves alone
    const FixedTable saturationTable = SaturationTable(saturation), lightnessTable = LightnessTable(lightness);
    // Hues are degrees, so whole turns change nothing; dropping them keeps the sum in range.
    const int32_t turn = int32_t(hue % 360 * kOne);
    return ForEachRun(target, *visible, [&](const PixelRun &run) {
        for (int32_t i = 0; i < run.count; ++i) {
            const uint32_t pixel = run.source[i];
            if (!run.weight[i] || !AlphaOf(pixel))
                continue;
            SHls hls = ColourToHls(pixel);
            hls.hue += turn;
            hls.lightness = lightnessTable[Index(hls.lightness)];
            hls.saturation = saturationTable[Index(hls.saturation)];
            PutResult(run.layer[i], HlsToColour(hls), run.weight[i], true);
        }
    });
}

} // namespace pv::filters
