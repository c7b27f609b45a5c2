// The shape fillers' colour output and coverage rows, through a pen's pixel pipeline.
#include "tools/PipelineRowOutput.h"

#include "raster/PixelMath.h"

namespace pv {

void PipelineRowOutput::Row(int32_t y, int32_t x, int32_t count, const float *factors)
{
    // The buffers only grow, and every colour slot holds colour_, so a later larger count needs no
    // refill. Coverages are rewritten on each call.
    if (coverages_.size() < size_t(count)) {
        coverages_.resize(size_t(count));
        colours_.resize(size_t(count), colour_);
    }
    for (int32_t i = 0; i < count; ++i)
        coverages_[size_t(i)] = uint8_t(factors[i] * 255.0f);
    pipeline_.ColourRow(image_, y, x, count, coverages_.data(), colours_.data());
}

void PaintCoverageRows(const PixelPipeline &pipeline, TMTC &image, SPoint at, const TChannel &coverage, SEdgeRect box,
                       uint32_t colour, uint32_t density)
{
    const int32_t width = box.right - box.left;
    std::vector<uint8_t> coverages(static_cast<size_t>(width));
    const std::vector<uint32_t> colours(static_cast<size_t>(width), colour);
    for (int32_t y = box.top; y < box.bottom; ++y) {
        const uint8_t *row = coverage.Row(y) + box.left;
        for (int32_t i = 0; i < width; ++i)
            coverages[size_t(i)] = uint8_t(mul255(row[i], density));
        // Coverage row y lands on image row at.y + (y - box.top). For example, with box.top 10 and
        // at.y 40, row 12 goes to row 42.
        pipeline.ColourRow(image, at.y + y - box.top, at.x, width, coverages.data(), colours.data());
    }
}

} // namespace pv
