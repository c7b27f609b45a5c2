// FlowPixels: the pixels of a canvas window's work image — a plain copy of one layer's pixels
// and an 8-bit coverage channel, on which strokes are computed before the changed rectangle
// goes into the layer once — and where that layer lies. The dabs draw into it; loading and
// committing layers is the document's work image's.
#pragma once

#include "raster/TChannel.h"
#include "raster/TMTC.h"

#include <cstdint>

namespace pv {

struct FlowPixels {
    TMTC colour;
    TChannel coverage;
    int32_t loadedLayer = -1; // the layer whose pixels the colour image holds; -1 none
    int32_t offsetX = 0, offsetY = 0;
    int32_t paperWidth = 0, paperHeight = 0;
};

} // namespace pv
