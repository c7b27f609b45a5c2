// PipelineSources: where the pixel pipeline takes the screen-tone value and the gradation
// colour of a pixel. A paper holds one while its tones and gradation are in use; without a
// source both stages are off and cost nothing.
#pragma once

#include <cstdint>

namespace pv {

class PipelineSources {
public:
    virtual ~PipelineSources() = default;
    // Whether a tone pattern is set; without one the tone stage passes coverage through.
    virtual bool HasTone() const = 0;
    // The current tone pattern's value (0..255) at a paper pixel, its offset applied.
    virtual uint8_t ToneAt(int32_t x, int32_t y) const = 0;
    // Whether a gradation can colour pixels.
    virtual bool HasGradation() const = 0;
    // The gradation colour at a paper pixel in pixel form, 0xAARRGGBB; the alpha scales
    // the coverage.
    virtual uint32_t GradationAt(int32_t x, int32_t y) const = 0;
};

} // namespace pv
