// The exact pixel writers.
#include "raster/PixelWriters.h"

namespace pv {

// Both writers ignore the context; the channel set takes value before weight, while the colour set
// takes weight first.
void ExactChannelWriter(const void *, TChannel &channel, int32_t x, int32_t y, uint8_t weight, uint8_t value)
{
    channel.SetWeighted(x, y, value, weight);
}

void ExactColourWriter(const void *, TMTC &image, int32_t x, int32_t y, uint8_t weight, uint32_t colour)
{
    image.SetWeighted(x, y, weight, colour);
}

} // namespace pv
