// QtGlyphSource: the text tool's glyphs from Qt's font rasteriser — each character's
// anti-aliased grey bitmap requantised to the 65 levels the layout expects, with its black box,
// origin and advance; a character the chosen face lacks comes from the face Qt falls back to.
#pragma once

#include "tools/GlyphSource.h"
#include "tools/TextFont.h"

#include <QFont>
#include <QRawFont>

namespace pv {

class QtGlyphSource final : public GlyphSource {
public:
    explicit QtGlyphSource(const TextFont &font);

    std::optional<int32_t> LineHeight() const override;
    std::optional<GlyphImage> Glyph(char32_t character) const override;
    bool Bold() const override { return bold_; }
    bool Vertical() const override { return vertical_; }

private:
    QFont font_;
    QRawFont raw_;
    bool bold_, vertical_;
};

} // namespace pv
