// Where the shape fillers put their rows: an operation that receives one row's run of pixels
// with a factor 0..1 per pixel (edge coverage times row coverage times density). The channel
// output writes value · factor keeping the larger value (selection shapes); the colour output
// through a pen's pixel pipeline is PipelineRowOutput.
#pragma once

#include "raster/TChannel.h"

#include <cstdint>

namespace pv {

class ShapeRowOutput {
public:
    virtual ~ShapeRowOutput() = default;
    // Pixels x .. x + count - 1 of row y, all inside the clip the filler was given.
    virtual void Row(int32_t y, int32_t x, int32_t count, const float *factors) = 0;
    // The same row when only its first `head` and last `tail` factors are in factors and all
    // between are `inner`; factors has room for all count. Spreads inner and calls Row unless
    // an output does better.
    virtual void Span(int32_t y, int32_t x, int32_t count, float *factors, int32_t head, int32_t tail, float inner);
};

class ChannelRowOutput final : public ShapeRowOutput {
public:
    ChannelRowOutput(TChannel &channel, uint8_t value) : channel_(channel), value_(value) {}
    // Each pixel becomes the larger of itself and trunc(factor · value).
    void Row(int32_t y, int32_t x, int32_t count, const float *factors) override;
    void Span(int32_t y, int32_t x, int32_t count, float *factors, int32_t head, int32_t tail, float inner) override;

private:
    TChannel &channel_;
    uint8_t value_;
};

} // namespace pv
