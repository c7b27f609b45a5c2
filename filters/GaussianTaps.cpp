// The Gaussian blur's weights.
#include "filters/GaussianTaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pv::filters {

GaussianTaps::GaussianTaps(int32_t size, float strength) : weights(size_t(std::max(size, 0))), middle(size / 2)
{
    std::vector<double> curve(weights.size());
    double total = 0;
    for (int32_t i = 0; i < size; ++i) {
        // (d / x)^2 rather than d^2 / x^2: no 0 / 0 for the tiniest strengths.
        const double d = double(i - middle) / double(strength);
        total += curve[size_t(i)] = std::exp(-0.5 * d * d);
    }
    for (int32_t i = 0; i < size; ++i) {
        const double w = curve[size_t(i)] / total;
        if (w >= 0.01)
            reach = std::max(reach, std::abs(i - middle) + 1);
        weights[size_t(i)] = int32_t(w * kOne);
    }
}

} // namespace pv::filters
