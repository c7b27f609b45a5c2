// Rows painted with the pen's colour through the pen's pixel pipeline (selection, tone,
// gradation, final operation): the shape fillers' output, each pixel at coverage
// trunc(factor · 255) (the filler's clip must be the image's rectangle), and a coverage
// channel's rows at their value weighed by a density.
#pragma once

#include "raster/TChannel.h"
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

// The box of the coverage (inside it), each value × density / 255, painted onto the image
// with the box's corner at `at` (the box must fit there).
void PaintCoverageRows(const PixelPipeline &pipeline, TMTC &image, SPoint at, const TChannel &coverage, SEdgeRect box,
                       uint32_t colour, uint32_t density);

} // namespace pv
