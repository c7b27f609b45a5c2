// The pixel writers through which the channel disc and the colour disc "through the writer"
// put their pixels: by default the exact weighted sets of the images; a stroke passes its
// pixel pipeline instead. A writer pair travels with the context it reads (the pipeline), so
// two strokes on two papers, or on two threads, never see each other's writers.
#pragma once

#include "raster/TChannel.h"
#include "raster/TMTC.h"

namespace pv {

using ChannelWriter = void (*)(const void *context, TChannel &channel, int32_t x, int32_t y, uint8_t weight,
                               uint8_t value);
using ColourWriter = void (*)(const void *context, TMTC &image, int32_t x, int32_t y, uint8_t weight,
                              uint32_t colour);

// The exact weighted sets (nothing outside the image); they read no context.
void ExactChannelWriter(const void *context, TChannel &channel, int32_t x, int32_t y, uint8_t weight, uint8_t value);
void ExactColourWriter(const void *context, TMTC &image, int32_t x, int32_t y, uint8_t weight, uint32_t colour);

struct SPixelWriters {
    ChannelWriter channel = ExactChannelWriter;
    ColourWriter colour = ExactColourWriter;
    const void *context = nullptr; // handed to both writers

    void Channel(TChannel &target, int32_t x, int32_t y, uint8_t weight, uint8_t value) const
    {
        channel(context, target, x, y, weight, value);
    }
    void Colour(TMTC &target, int32_t x, int32_t y, uint8_t weight, uint32_t value) const
    {
        colour(context, target, x, y, weight, value);
    }
};

} // namespace pv
