// The option window's lines.
#include "canvas/OptionLines.h"

#include "platform/PrintfText.h"
#include "raster/ColourSpaces.h"

namespace pv {

std::string PixelPositionLine(int32_t x, int32_t y) { return PrintfText("x : %4d,   y : %4d", x, y); }

std::string PixelDistanceLine(int32_t dx, int32_t dy) { return PrintfText("dx : %4d,   dy : %4d", dx, dy); }

std::string PositionLine(float x, float y) { return PrintfText("x : %4.1f,   y : %4.1f", double(x), double(y)); }

std::string DistanceLine(float dx, float dy) { return PrintfText("dx : %4.1f,   dy : %4.1f", double(dx), double(dy)); }

OptionTexts ColourLines(uint32_t colour)
{
    // Only the low 24 bits are kept, so a high byte changes neither the text lines nor the swatch
    // colour returned with them.
    colour &= 0xFFFFFF;
    const SHsv hsv = ColourToHsv(colour);
    // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; for example, 0x3380FF
    // gives r 51, g 128, b 255. Each HSV field is shifted right by 16 so that only its whole part
    // is shown.
    return {PrintfText("r : %d,  g : %d,  b : %d", int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)),
            PrintfText("h : %d,  s : %d,  v : %d", hsv.hue >> 16, hsv.saturation >> 16, hsv.value >> 16), colour};
}

} // namespace pv
