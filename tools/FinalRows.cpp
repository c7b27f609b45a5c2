// The final operations along a row: the vector groups, then the pixels they leave one by one.
#include "tools/FinalRows.h"

#include "tools/PixelPipeline.h"

namespace pv {

void AlphaEraseRow(uint32_t *pixels, const uint8_t *coverages, int32_t count)
{
    for (int32_t k = AlphaEraseGroups(pixels, coverages, count); k < count; ++k)
        if (coverages[k])
            AlphaErase(pixels[k], coverages[k]);
}

void AlphaMixRow(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count)
{
    for (int32_t k = AlphaMixGroups(pixels, coverages, colours, count); k < count; ++k)
        if (coverages[k])
            AlphaMix(pixels[k], coverages[k], colours[k]);
}

void PlainMixRow(uint32_t *pixels, const uint8_t *coverages, const uint32_t *colours, int32_t count)
{
    for (int32_t k = PlainMixGroups(pixels, coverages, colours, count); k < count; ++k)
        if (coverages[k])
            pixels[k] = ExactMixColour(colours[k], pixels[k], coverages[k]);
}

} // namespace pv
