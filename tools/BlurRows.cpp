// The blur dab's row arithmetic, pixel by pixel after the vector groups.
#include "tools/BlurRows.h"

#include "raster/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

// a / b for a quotient below 256. In doubles while both are below 2^45: they are exact there,
// and the double quotient, off by at most 2^-45, truncates to the integer one, which lies at
// least 1 / b below the next integer. In integers beyond.
uint32_t SmallQuotient(uint64_t a, uint64_t b)
{
    constexpr uint64_t kExact = uint64_t(1) << 45;
    return a < kExact && b < kExact ? uint32_t(double(a) / double(b)) : uint32_t(a / b);
}

} // namespace

uint32_t PackWindowPixels(const uint32_t *pixels, int32_t count, uint32_t *out, bool premultiply)
{
    uint32_t alphas = 0;
    for (int32_t k = PackWindowPixelGroups(pixels, count, out, premultiply, alphas); k < count; ++k) {
        const uint32_t p = pixels[k], a = AlphaOf(p);
        alphas |= a;
        out[k] = premultiply ? a | mul255(RedOf(p), a) << 8 | mul255(GreenOf(p), a) << 16 | mul255(BlueOf(p), a) << 24
                             : a | RedOf(p) << 8 | GreenOf(p) << 16 | BlueOf(p) << 24;
    }
    return alphas;
}

void SlideWindowSums(const uint32_t *columns, int32_t span, int32_t count, WindowSums *out)
{
    if (count <= 0 || SlideWindowSumsWhole(columns, span, count, out))
        return;
    WindowSums s{};
    for (int32_t k = 0; k < span; ++k)
        for (size_t c = 0; c < 4; ++c)
            s[c] += columns[4 * k + int32_t(c)];
    out[0] = s;
    for (int32_t i = 1; i < count; ++i, columns += 4) {
        for (size_t c = 0; c < 4; ++c)
            s[c] += uint64_t(columns[4 * span + int32_t(c)]) - columns[c];
        out[i] = s;
    }
}

int64_t BlurDistance(const BlurRow &row, int32_t i)
{
    const double dx = i + 0.5 - row.x;
    return int64_t(std::sqrt(dx * dx + row.dy * row.dy) * 65536.0);
}

void BlurPixels(const BlurRow &row, int32_t first, int32_t n, const WindowSums *sums, uint8_t *coverages,
                uint32_t *colours)
{
    for (int32_t k = BlurPixelGroups(row, first, n, sums, coverages, colours); k < n; ++k) {
        const WindowSums &s = sums[k];
        const uint32_t cone = 255 - SmallQuotient(uint64_t(BlurDistance(row, first + k)) * 255, uint64_t(row.radius));
        const uint32_t coverage = cone * row.strength / 255;
        if (coverage == 0 || (row.withAlpha && s[0] == 0)) { // nothing to write, or nothing to blur in
            coverages[k] = 0;
            colours[k] = 0;
            continue;
        }
        coverages[k] = uint8_t(coverage);
        if (row.withAlpha)
            colours[k] = MakeColour(std::min(255u, SmallQuotient(s[1] * 255, s[0])),
                                    std::min(255u, SmallQuotient(s[2] * 255, s[0])),
                                    std::min(255u, SmallQuotient(s[3] * 255, s[0])), SmallQuotient(s[0], row.count));
        else
            colours[k] = MakeColour(SmallQuotient(s[1], row.count), SmallQuotient(s[2], row.count),
                                    SmallQuotient(s[3], row.count), 0);
    }
}

} // namespace pv
