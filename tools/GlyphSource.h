// GlyphSource: what the text tool asks of a font — its line height and, one character at a
// time, the grey glyph bitmap with its black box, origin and cell advances, as a platform's
// font rasteriser gives them. The desktop program answers from Qt's rasteriser; tests answer
// with made-up glyphs. Recordings keep the drawn coverage, so playback never needs one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pv {

struct GlyphMetrics {
    int32_t boxWidth = 0, boxHeight = 0; // the black box
    int32_t originX = 0, originY = 0;    // the black box's top-left corner from the pen position, y upwards
    int32_t advanceX = 0, advanceY = 0;  // the cell advance
};

// One character's glyph: grey levels 0..64, boxHeight rows of (boxWidth + 3) & ~3 bytes, as the
// rasteriser hands them over (levels may hold fewer or more bytes when it misbehaves; the
// layout checks). A space has metrics and no levels.
struct GlyphImage {
    GlyphMetrics metrics;
    std::vector<uint8_t> levels;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The font's height with its external leading; nothing when its metrics cannot be obtained.
    virtual std::optional<int32_t> LineHeight() const = 0;
    // The glyph of a character (a Unicode code point); nothing when the font cannot give one.
    virtual std::optional<GlyphImage> Glyph(char32_t character) const = 0;
    // Bold glyphs are widened by one column; vertical fonts lay the text out in columns.
    virtual bool Bold() const = 0;
    virtual bool Vertical() const = 0;
};

} // namespace pv
