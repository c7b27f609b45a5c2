// TPixelMatrix: the 3 x 3 weights of the sharp filters. The matrix is written out whole, but
// its evaluation is a vertical three-tap filter: the pixel above takes the weight of the
// middle row's right entry, the centre the centre weight and the pixel below the middle row's
// left entry; the other six weights and the pixels left and right take no part.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pv::filters {

class TPixelMatrix {
public:
    // Weights in row order: top-left, top, top-right, left, centre, right, bottom-left,
    // bottom, bottom-right.
    explicit TPixelMatrix(const std::array<float, 9> &weights);

    // Each of the four bytes: (sum of weight x byte) / (sum of the three weights, or 1 when
    // that is 0), truncated and limited to 0-255.
    uint32_t Evaluate(uint32_t above, uint32_t centre, uint32_t below) const
    {
        return integral_ ? EvaluateWhole(above, centre, below) : EvaluateReal(above, centre, below);
    }

    // out[i] = Evaluate(above[i], centre[i], below[i]) for count pixels, eight at a time where
    // the processor and the weights allow it.
    void EvaluateRow(const uint32_t *above, const uint32_t *centre, const uint32_t *below, int32_t count,
                     uint32_t *out) const;

private:
    // Whole weights up to 255 (the sharp filters' own): every sum a pixel can give has its
    // quotient in a table, the same truncated value the division gives.
    uint32_t EvaluateWhole(uint32_t above, uint32_t centre, uint32_t below) const
    {
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int32_t sum = wholeAbove_ * int32_t((above >> shift) & 0xFF) +
                                wholeCentre_ * int32_t((centre >> shift) & 0xFF) + wholeBelow_ * int32_t((below >> shift) & 0xFF);
            result |= uint32_t(quotients_[std::size_t(sum - lowestSum_)]) << shift;
        }
        return result;
    }
    uint32_t EvaluateReal(uint32_t above, uint32_t centre, uint32_t below) const;

    // Whether 16-bit lanes hold every sum and a multiplication by magic_ (the high half of the
    // product, set here) gives every quotient the table holds, checked sum by sum.
    bool FitsShortLanes();

    float above_, centre_, below_, divisor_;
    bool integral_ = false;
    int32_t wholeAbove_ = 0, wholeCentre_ = 0, wholeBelow_ = 0, lowestSum_ = 0;
    std::vector<uint8_t> quotients_; // by sum - lowestSum_
    bool shortLanes_ = false;
    uint16_t magic_ = 0;             // 0: the divisor is 1
};

namespace kernels {

// The AVX2 form of the whole-weight evaluation in 16-bit lanes: each byte becomes
// min(255, (max(0, sum) x magic) >> 16), or min(255, max(0, sum)) for a magic of 0. Returns the
// number of pixels done (a multiple of 8).
int32_t EvaluateShortAvx2(const uint32_t *above, const uint32_t *centre, const uint32_t *below, int32_t count,
                          int16_t wAbove, int16_t wCentre, int16_t wBelow, uint16_t magic, uint32_t *out);

} // namespace kernels

} // namespace pv::filters
