// Dithered composing: a layer pixel is composed only where a random draw falls below the
// dither amount scaled by the pixel's alpha, so a layer thins out into scattered pixels.
//
// The draw for a pixel is a function of the layer's generator record and the pixel's
// position in the layer alone, never of how many pixels were drawn before it: a partial
// recompose of a rectangle then gives exactly the pixels of a full one.
//
// A dithered compose is described by a value (routine, record, amount) that the caller keeps,
// so composes of different layers, papers or threads never share a state.
#pragma once

#include "raster/PaintRoutines.h"
#include "raster/SRandomRecord.h"

namespace pv {

// A record seeded from the millisecond clock with bounds 0 and 255.
SRandomRecord FreshDitherRecord();

// The draw of the record for position (x, y).
uint32_t DitherDrawAt(const SRandomRecord &record, int32_t x, int32_t y);

struct SDither {
    ComposeRoutine compose;
    SRandomRecord record;
    uint8_t amount;

    // Composes source into *pixel through the routine where the draw for the source
    // position (x, y) (layer coordinates) allows it.
    void Compose(uint32_t *pixel, uint32_t source, int opacity, int32_t x, int32_t y) const;
    // A run of count pixels from source position (x, y) along its row.
    void ComposeRun(uint32_t *dest, const uint32_t *source, int32_t count, int32_t x, int32_t y, int opacity) const;
};

// Composes the source rectangle onto dest at point with dithering; the positions are the
// source's coordinates.
bool ComposeDithered(const SDither &dither, const TMTC &source, TMTC &dest, SPoint point, int opacity, SExtent rect);

} // namespace pv
