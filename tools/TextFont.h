// TextFont: the text tool's font as the painter chose it — face, point size, character set,
// italic, bold and vertical writing — and the pixel height it is drawn at.
#pragma once

#include <cstdint>
#include <string>

namespace pv {

struct TextFont {
    std::string face; // UTF-8
    int32_t point = 0;
    int32_t charset = -1; // the system's character set number; -1 when the face names none
    bool italic = false, bold = false;
    bool vertical = false; // laid out in columns; the record marks the face with a leading "@"
};

// Text is drawn at the screen's customary 96 dots per inch: the pixel height of a point size.
int32_t TextPixelHeight(int32_t point);

} // namespace pv
