// The three-tap evaluation of the pixel matrix.
#include "filters/TPixelMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pv::filters {

TPixelMatrix::TPixelMatrix(const std::array<float, 9> &weights)
    : above_(weights[5]), centre_(weights[4]), below_(weights[3])
{
    const float sum = above_ + centre_ + below_;
    divisor_ = sum == 0 ? 1.0f : sum;
    const auto whole = [](float w) { return w == std::trunc(w) && std::abs(w) <= 255; };
    integral_ = whole(above_) && whole(centre_) && whole(below_);
    if (!integral_)
        return;
    wholeAbove_ = int32_t(above_);
    wholeCentre_ = int32_t(centre_);
    wholeBelow_ = int32_t(below_);
    const auto reach = [](int32_t w, bool high) { return (w > 0) == high ? w * 255 : 0; };
    lowestSum_ = reach(wholeAbove_, false) + reach(wholeCentre_, false) + reach(wholeBelow_, false);
    const int32_t highest = reach(wholeAbove_, true) + reach(wholeCentre_, true) + reach(wholeBelow_, true);
    quotients_.resize(size_t(highest - lowestSum_ + 1));
    for (int32_t sum = lowestSum_; sum <= highest; ++sum)
        quotients_[size_t(sum - lowestSum_)] = uint8_t(std::clamp(std::trunc(float(sum) / divisor_), 0.0f, 255.0f));
}

uint32_t TPixelMatrix::EvaluateReal(uint32_t above, uint32_t centre, uint32_t below) const
{
    // The four bytes as independent lanes, limited to 0-255 before the conversion (not a number
    // gives 0), then packed: the lanes overlap in the processor instead of waiting for each
    // other's division.
    std::array<float, 4> lanes;
    for (std::size_t i = 0; i < 4; ++i) {
        const int shift = int(8 * i);
        const float sum = above_ * float((above >> shift) & 0xFF) + centre_ * float((centre >> shift) & 0xFF) +
                          below_ * float((below >> shift) & 0xFF);
        const float quotient = sum / divisor_;
        const float atLeastZero = quotient > 0 ? quotient : 0.0f;
        lanes[i] = atLeastZero < 255 ? atLeastZero : 255.0f;
    }
    uint32_t result = 0;
    for (std::size_t i = 0; i < 4; ++i)
        result |= uint32_t(lanes[i]) << (8 * i);
    return result;
}

} // namespace pv::filters
