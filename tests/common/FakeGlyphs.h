// Made-up glyphs for the text tool's tests: a font answering from a table, each glyph drawn
// as rows of text ('#' grey level 64, '+' level 32, anything else nothing) and padded to four
// bytes a row as a rasteriser hands them over.
#pragma once

#include "tools/GlyphSource.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pv::test {

inline GlyphImage DrawnGlyph(const std::vector<std::string> &rows, int32_t originX, int32_t originY, int32_t advanceX,
                             int32_t advanceY = 0)
{
    const size_t width = rows.empty() ? 0 : rows[0].size(), padded = (width + 3) & ~size_t{3};
    GlyphImage glyph{{int32_t(width), int32_t(rows.size()), originX, originY, advanceX, advanceY}, {}};
    glyph.levels.assign(padded * rows.size(), 0);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < width; ++x)
            glyph.levels[y * padded + x] = rows[y][x] == '#' ? 64 : rows[y][x] == '+' ? 32 : 0;
    return glyph;
}

// A glyph without ink: it only advances.
inline GlyphImage SpaceGlyph(int32_t advanceX) { return {{0, 0, 0, 0, advanceX, 0}, {}}; }

class FakeFont final : public GlyphSource {
public:
    std::optional<int32_t> LineHeight() const override { return lineHeight; }
    std::optional<GlyphImage> Glyph(char32_t character) const override
    {
        const auto found = glyphs.find(character);
        return found == glyphs.end() ? std::nullopt : std::optional<GlyphImage>(found->second);
    }
    bool Bold() const override { return bold; }
    bool Vertical() const override { return vertical; }

    std::optional<int32_t> lineHeight = 2;
    std::map<char32_t, GlyphImage> glyphs; // characters not in it the font cannot give
    bool bold = false, vertical = false;
};

} // namespace pv::test
