// The shape fillers' colour output: each pixel is painted with the pen's colour and coverage
// trunc(factor · 255) through the pen's pixel pipeline (selection, tone, gradation, final
// operation). The filler's clip must be the image's rectangle.
#pragma once

#include "raster/TMTC.h"
#include "tools/PixelPipeline.h"
#include "tools/ShapeRowOutput.h"

#include <vector>

namespace pv {

class PipelineRowOutput final : public ShapeRowOutput {
public:
    PipelineRowOutput(const PixelPipeline &pipeline, TMTC &image, uint32_t colour)
        : pipeline_(pipeline), image_(image), colour_(colour)
    {
    }
    void Row(int32_t y, int32_t x, int32_t count, const float *factors) override;

private:
    const PixelPipeline &pipeline_;
    TMTC &image_;
    uint32_t colour_;
    std::vector<uint8_t> coverages_;
    std::vector<uint32_t> colours_;
};

} // namespace pv
