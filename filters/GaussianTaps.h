// The weights of one pass of the Gaussian blur over an image side of `size` pixels:
// w[i] = exp(-(i - size/2)^2 / (2 x^2)) for strength x (size/2 an integer division),
// normalised to sum 1 and held as fractions of 2^14 (rounded down), so that the blur's sums
// are exact integers. The pass reaches R = 1 + the largest |i - size/2| whose normalised
// weight is at least 0.01 (0 when none is); sample k of -R..R takes w[k + size/2], 0 past the
// ends of the array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pv::filters {

struct GaussianTaps {
    static constexpr int32_t kOne = 1 << 14;

    GaussianTaps(int32_t size, float strength); // strength above 0
    int32_t At(int32_t k) const
    {
        const int64_t i = int64_t(k) + middle;
        return i >= 0 && i < int64_t(weights.size()) ? weights[size_t(i)] : 0;
    }

    std::vector<int32_t> weights;
    int32_t middle = 0, reach = 0;
};

} // namespace pv::filters
