// Colour-range coverage of pixels, rows and whole images.
#include "selection/ColorRangeCoverage.h"

#include <algorithm>

namespace pv {
namespace {

int32_t Channel(uint32_t pixel, int shift) { return int32_t((pixel >> shift) & 0xFF); }

// Rows of the source one at a time, pixel rect.x first.
template <class Rows>
bool ApplyRows(const SColorRangeArea &area, std::span<const SColorRangeEntry> entries, TChannel &coverage,
               Rows &&rowAt)
{
    const SExtent r = area.rect;
    if (r.width <= 0 || r.height <= 0)
        return true;
    if (coverage.Width() < r.width || coverage.Height() < r.height)
        return false;
    const bool limited = area.selection != nullptr && area.selection->IsPresent();
    for (int32_t j = 0; j < r.height; ++j) {
        const uint32_t *source = rowAt(r.y + j);
        if (source == nullptr)
            return false;
        uint8_t *out = coverage.Row(j);
        const int32_t paperY = area.origin.y + r.y + j;
        for (int32_t i = 0; i < r.width; ++i) {
            if (limited && area.selection->ValueAt(area.origin.x + r.x + i, paperY) == 0)
                continue;
            out[i] = ApplyColorRange(entries, source[i], out[i]);
        }
    }
    return true;
}

bool InsideSource(SExtent r, int32_t width, int32_t height)
{
    return r.x >= 0 && r.y >= 0 && int64_t(r.x) + r.width <= width && int64_t(r.y) + r.height <= height;
}

} // namespace

uint8_t ColorRangeWeight(const SColorRangeEntry &entry, uint32_t pixel)
{
    int32_t d = 0;
    for (int shift : {0, 8, 16}) {
        const int32_t delta = Channel(entry.colour, shift) - Channel(pixel, shift);
        d += delta * delta;
    }
    const int32_t t = 2 * int32_t(entry.range) * entry.range;
    if (d <= t)
        return 255;
    if (2 * d >= 3 * t)
        return 0;
    // trunc((1.5 − d/T)·512) = 256·(3T − 2d) / T, evaluated exactly in integers so that
    // results do not depend on float rounding (in single precision range 183 at d = 94057
    // gives 49 for the true 48.99997) and the fade ends exactly at d = 1.5·T. As d > T the
    // quotient stays below 256.
    return uint8_t(256 * (3 * t - 2 * d) / t);
}

uint8_t ApplyColorRange(std::span<const SColorRangeEntry> entries, uint32_t pixel, uint8_t coverage)
{
    const int32_t alpha = Channel(pixel, 24);
    if (alpha <= 1)
        return coverage;
    int32_t c = coverage;
    for (const SColorRangeEntry &e : entries) {
        int32_t v = ColorRangeWeight(e, pixel);
        // A half-transparent pixel shows less of its colour; its partial matches count more.
        if (v > 0 && v < 255 && alpha < 255)
            v = std::min(255, v + v * (255 - alpha) / 255);
        c = e.add ? std::min(c + v, 255) : std::max(c - v, 0);
    }
    return uint8_t(c);
}

SExtent ColorRangeSourceRect(int32_t width, int32_t height, SPoint origin, const CMaskData *selection)
{
    SEdgeRect part{0, 0, width, height};
    if (selection == nullptr || !selection->IsPresent())
        return ToExtent(part);
    SEdgeRect box;
    if (!selection->Image()->NonZeroBox(box))
        return {};
    const int32_t dx = -selection->ox - origin.x, dy = -selection->oy - origin.y;
    const SEdgeRect under{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
    if (!IntersectEdge(part, under))
        return {};
    return ToExtent(part);
}

bool ApplyColorRange(const TMTC &source, const SColorRangeArea &area, std::span<const SColorRangeEntry> entries,
                     TChannel &coverage)
{
    if (!InsideSource(area.rect, source.Width(), source.Height()))
        return false;
    return ApplyRows(area, entries, coverage, [&](int32_t y) { return source.RowPixels(y) + area.rect.x; });
}

bool ApplyColorRange(const CBlockVMTC &source, const SColorRangeArea &area,
                     std::span<const SColorRangeEntry> entries, TChannel &coverage)
{
    if (!InsideSource(area.rect, source.Width(), source.Height()))
        return false;
    // The tiles are read a band of rows at a time into a plain strip.
    constexpr int32_t kBand = 32;
    TMTC band(std::max(area.rect.width, 1), kBand);
    if (!band.IsValid())
        return false;
    int32_t bandTop = -kBand;
    return ApplyRows(area, entries, coverage, [&](int32_t y) -> const uint32_t * {
        if (y >= bandTop + kBand) {
            bandTop = y;
            const int32_t rows = std::min(kBand, area.rect.y + area.rect.height - y);
            if (!source.DrawInto(band, {0, 0}, 255, false, {area.rect.x, y, area.rect.width, rows}))
                return nullptr;
        }
        return band.RowPixels(y - bandTop);
    });
}

bool HasColorRangeCoverage(const TChannel &coverage)
{
    for (int32_t y = 0; y < coverage.Height(); ++y) {
        const uint8_t *row = coverage.Row(y);
        if (std::any_of(row, row + coverage.Width(), [](uint8_t v) { return v > 1; }))
            return true;
    }
    return false;
}

} // namespace pv
