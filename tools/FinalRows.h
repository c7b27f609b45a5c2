// The final operations of the pixel pipeline along a row, for the dabs whose pixels go straight
// to the final operation (no mask, tone or gradation stage): pixels[k] takes coverages[k] with
// colours[k], and a coverage of 0 leaves the pixel as it is. Exactly the bytes of the
// operations pixel by pixel; eight pixels at a time where the processor has AVX2.
#pragma once

#include <cstdint>

namespace pv {

// Alpha erase: a − a c / 255, colour kept (no colour to give).
void AlphaEraseRow(uint32_t *pixels, const uint8_t *coverages, int32_t count);
// Alpha mixing: the colours' alpha mixed in too, their colour channels only where alpha remains.
void AlphaMixRow(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count);
// Plain mix of the colour channels, alpha kept.
void PlainMixRow(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count);

// The AVX2 parts of the rows above: whole groups of eight, returning how many pixels they did
// (the rest, fewer than eight, are the caller's); 0 without AVX2.
int32_t AlphaEraseGroups(uint32_t *pixels, const uint8_t *coverages, int32_t count);
int32_t AlphaMixGroups(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count);
int32_t PlainMixGroups(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count);

} // namespace pv
