// The three-tap evaluation of the pixel matrix.
#include "filters/TPixelMatrix.h"

#include "raster/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pv::filters {

// Picks the vertical taps from the middle row (right entry above, left entry below) and divides by
// their sum. With the sharp filters' whole weights it fills a table of every reachable quotient.
// Example -1, 9, -1: divisor 7, sums from -510 to 2295, so 2806 entries.
TPixelMatrix::TPixelMatrix(const std::array<float, 9> &weights)
    : above_(weights[5]), centre_(weights[4]), below_(weights[3])
{
    const float sum = above_ + centre_ + below_;
    divisor_ = sum == 0 ? 1.0f : sum;
    // Whole weights up to 255 in size keep every sum in int32_t and the table bounded.
    const auto whole = [](float w) { return w == std::trunc(w) && std::abs(w) <= 255; };
    integral_ = whole(above_) && whole(centre_) && whole(below_);
    if (!integral_)
        return;
    wholeAbove_ = int32_t(above_);
    wholeCentre_ = int32_t(centre_);
    wholeBelow_ = int32_t(below_);
    // A positive weight raises the highest sum by 255 times itself, and a negative one lowers the
    // lowest.
    const auto reach = [](int32_t w, bool high) { return (w > 0) == high ? w * 255 : 0; };
    lowestSum_ = reach(wholeAbove_, false) + reach(wholeCentre_, false) + reach(wholeBelow_, false);
    const int32_t highest = reach(wholeAbove_, true) + reach(wholeCentre_, true) + reach(wholeBelow_, true);
    quotients_.resize(size_t(highest - lowestSum_ + 1));
    for (int32_t sum = lowestSum_; sum <= highest; ++sum)
        quotients_[size_t(sum - lowestSum_)] = uint8_t(std::clamp(std::trunc(float(sum) / divisor_), 0.0f, 255.0f));
    shortLanes_ = FitsShortLanes();
}

bool TPixelMatrix::FitsShortLanes()
{
    const int32_t highest = lowestSum_ + int32_t(quotients_.size()) - 1;
    const int32_t divisor = int32_t(divisor_);
    // The AVX2 kernel works in signed 16-bit lanes and divides only by a whole divisor of 1 or
    // more.
    if (lowestSum_ < -32768 || highest > 32767 || float(divisor) != divisor_ || divisor < 1)
        return false;
    // Negative sums truncate to 0 or below and come out as 0 either way.
    for (int32_t sum = lowestSum_; sum < std::min(0, highest + 1); ++sum)
        if (quotients_[size_t(sum - lowestSum_)] != 0)
            return false;
    // ceil(65536 / d). For d = 7 this is 9363, and sum 2295 gives 2295 x 9363 >> 16 = 327, the
    // same as 2295 / 7 truncated, before the limit to 255. Strong weights -1, 3, -1 sum to 1, so
    // magic_ stays 0.
    magic_ = divisor == 1 ? 0 : uint16_t((65536 + divisor - 1) / divisor);
    for (int32_t sum = std::max(0, lowestSum_); sum <= highest; ++sum) {
        const int32_t quotient = magic_ == 0 ? sum : (sum * int32_t(magic_)) >> 16;
        // min stands for the kernel's saturating pack.
        if (std::min(quotient, 255) != quotients_[size_t(sum - lowestSum_)])
            return false;
    }
    return true;
}

void TPixelMatrix::EvaluateRow(const uint32_t *above, const uint32_t *centre, const uint32_t *below, int32_t count,
                               uint32_t *out) const
{
    int32_t done = 0;
    // The kernel returns a multiple of 8 pixels; the scalar loop finishes the rest.
    if (shortLanes_ && VectorKernelsAvailable())
        done = kernels::EvaluateShortAvx2(above, centre, below, count, int16_t(wholeAbove_), int16_t(wholeCentre_),
                                          int16_t(wholeBelow_), magic_, out);
    for (int32_t i = done; i < count; ++i)
        out[i] = Evaluate(above[i], centre[i], below[i]);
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
        // A quotient that is not a number fails the comparison and becomes 0.
        const float atLeastZero = quotient > 0 ? quotient : 0.0f;
        lanes[i] = atLeastZero < 255 ? atLeastZero : 255.0f;
    }
    uint32_t result = 0;
    for (std::size_t i = 0; i < 4; ++i)
        result |= uint32_t(lanes[i]) << (8 * i);
    return result;
}

} // namespace pv::filters
