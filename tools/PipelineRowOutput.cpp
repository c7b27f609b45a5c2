// The shape fillers' colour output through a pen's pixel pipeline.
#include "tools/PipelineRowOutput.h"

namespace pv {

void PipelineRowOutput::Row(int32_t y, int32_t x, int32_t count, const float *factors)
{
    if (coverages_.size() < size_t(count)) {
        coverages_.resize(size_t(count));
        colours_.resize(size_t(count), colour_);
    }
    for (int32_t i = 0; i < count; ++i)
        coverages_[size_t(i)] = uint8_t(factors[i] * 255.0f);
    pipeline_.ColourRow(image_, y, x, count, coverages_.data(), colours_.data());
}

} // namespace pv
