// Lays a text out glyph by glyph: line ends move the pen to the next row (or column), each
// glyph's coverage is mixed into the channel where it lands, and the pen advances by the cell
// advances and the spacings. Positions are kept in 64 bits and held within reach, so that no
// text, spacing or metric makes them wrap.
#include "tools/TextLayout.h"

#include "platform/TextCodec.h"
#include "tools/GlyphBitmap.h"

#include <algorithm>
#include <optional>

namespace pv {
namespace {

// Far beyond any channel, yet far from overflowing when a glyph's size is added.
constexpr int64_t kFarthest = int64_t{1} << 40;

void Move(int64_t &position, int64_t by) { position = std::clamp(position + by, -kFarthest, kFarthest); }

// Draws the bitmap with its top-left corner at (left, top) inside clip, turned a quarter turn
// clockwise when asked; the rectangle it covered, or nothing when it misses.
std::optional<SEdgeRect> DrawGlyph(TChannel &channel, const GlyphBitmap &bitmap, int64_t left, int64_t top, bool turned,
                                   SEdgeRect clip)
{
    const int64_t width = turned ? bitmap.height : bitmap.width;
    const int64_t height = turned ? bitmap.width : bitmap.height;
    const int64_t x0 = std::max<int64_t>(left, clip.left), x1 = std::min<int64_t>(left + width, clip.right);
    const int64_t y0 = std::max<int64_t>(top, clip.top), y1 = std::min<int64_t>(top + height, clip.bottom);
    if (x0 >= x1 || y0 >= y1)
        return std::nullopt;
    for (int64_t y = y0; y < y1; ++y) {
        for (int64_t x = x0; x < x1; ++x) {
            const int64_t dx = x - left, dy = y - top;
            // Turned, destination (dx, dy) takes column dy of row h - 1 - dx.
            const int64_t at = turned ? (bitmap.height - 1 - dx) * bitmap.width + dy : dy * bitmap.width + dx;
            channel.SetWeighted(int32_t(x), int32_t(y), 255, bitmap.coverage[size_t(at)]);
        }
    }
    return SEdgeRect{int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
}

void AddRect(TextLayoutResult &result, SEdgeRect rect)
{
    if (result.glyphs++ == 0) {
        result.rect = rect;
        return;
    }
    result.rect = {std::min(result.rect.left, rect.left), std::min(result.rect.top, rect.top),
                   std::max(result.rect.right, rect.right), std::max(result.rect.bottom, rect.bottom)};
}

} // namespace

TextLayoutResult LayoutText(const GlyphSource &font, const TextLayoutInput &input, TChannel &channel, SEdgeRect clip)
{
    TextLayoutResult result;
    channel.Fill(0);
    const std::optional<int32_t> fontHeight = font.LineHeight();
    if (!fontHeight) {
        result.glyphs = -1;
        return result;
    }
    const bool reachable = channel.IsValid() && IntersectEdge(clip, {0, 0, channel.Width(), channel.Height()});
    const int64_t lineHeight = int64_t{*fontHeight} + input.lineSpacing;
    const bool vertical = font.Vertical(), bold = font.Bold();
    int64_t x = input.start.x, y = input.start.y;
    // Vertical text runs down its columns: y takes the advances along the line, x across.
    int64_t &along = vertical ? y : x, &across = vertical ? x : y;
    const std::u32string characters = Utf8CodePoints(input.text);
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n')
                ++i;
            along = vertical ? input.start.y : input.start.x;
            Move(across, vertical ? -lineHeight : lineHeight);
            continue;
        }
        const std::optional<GlyphImage> glyph = font.Glyph(c);
        if (!glyph)
            continue; // the font has nothing for it: not even the pen moves
        std::string error;
        const std::optional<GlyphBitmap> bitmap = MakeGlyphBitmap(*glyph, bold, error);
        if (!bitmap) {
            if (result.errors.count++ == 0)
                result.errors.first = std::move(error);
            continue;
        }
        const GlyphMetrics &m = glyph->metrics;
        const int64_t left = vertical ? x + m.originY - m.boxHeight : x + m.originX;
        const int64_t top = vertical ? y + m.originX : y - m.originY;
        if (reachable)
            if (const std::optional<SEdgeRect> drawn = DrawGlyph(channel, *bitmap, left, top, vertical, clip))
                AddRect(result, *drawn);
        if (m.advanceX > 0)
            Move(along, int64_t{input.charSpacing} + m.advanceX + (bitmap->widened ? 1 : 0));
        if (m.advanceY > 0)
            Move(across, int64_t{input.lineSpacing} + m.advanceY);
    }
    return result;
}

} // namespace pv
