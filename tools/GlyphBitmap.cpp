// A glyph's grey levels as coverage rows, checked before a single byte is read, and the
// one-column widening of bold glyphs.
#include "tools/GlyphBitmap.h"

#include "platform/PrintfText.h"

#include <algorithm>
#include <limits>

namespace pv {
namespace {

// Each row copied into one a column wider, then every pixel merged into its right-hand
// neighbour, keeping the larger.
GlyphBitmap Widened(const GlyphBitmap &bitmap)
{
    const size_t from = size_t(bitmap.width), to = from + 1;
    GlyphBitmap wide{bitmap.width + 1, bitmap.height, std::vector<uint8_t>(to * size_t(bitmap.height)), true};
    for (size_t y = 0; y < size_t(bitmap.height); ++y) {
        const uint8_t *source = bitmap.coverage.data() + y * from;
        uint8_t *row = wide.coverage.data() + y * to;
        std::copy_n(source, from, row);
        for (size_t x = 0; x < from; ++x)
            row[x + 1] = std::max(row[x + 1], source[x]);
    }
    return wide;
}

} // namespace

std::optional<GlyphBitmap> MakeGlyphBitmap(const GlyphImage &glyph, bool bold, std::string &error)
{
    const GlyphMetrics &m = glyph.metrics;
    const size_t size = glyph.levels.size();
    if (size == 0)
        return GlyphBitmap{};
    // Rows are padded to four bytes; a box of width 0 (or less) has no row to divide by.
    const int64_t rowBytes = (int64_t{m.boxWidth} + 3) & ~int64_t{3};
    const int64_t rows = rowBytes > 0 ? int64_t(size) / rowBytes : 0;
    if (rowBytes <= 0 || rowBytes >= std::numeric_limits<int32_t>::max() || int64_t(size) % rowBytes != 0) {
        const int length = int(std::min<size_t>(size, std::numeric_limits<int>::max()));
        error = PrintfText(kGlyphSizeError, m.boxWidth, m.boxHeight, length);
        return std::nullopt;
    }
    GlyphBitmap bitmap{int32_t(rowBytes), int32_t(rows), std::vector<uint8_t>(size), false};
    for (size_t i = 0; i < size; ++i)
        bitmap.coverage[i] = kGlyphGrey[std::min<size_t>(glyph.levels[i], kGlyphGrey.size() - 1)];
    return bold ? Widened(bitmap) : bitmap;
}

} // namespace pv
