// The density profiles and the exposure curve.
#include "tools/DabProfiles.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

// The top of every profile: 255 in 16.16 fixed point, 255 × 65536.
constexpr int32_t kFull = 255 << 16;

// Truncates toward zero, so 127.5 gives 8355840 exactly and 0.99999 / 65536 gives 0.
int32_t Fixed(double v) { return int32_t(v * 65536.0); }

} // namespace

ProfileTable BuildProfile(int airMap)
{
    airMap = std::clamp(airMap, 0, 4);
    ProfileTable t{};
    for (int i = 0; i < kProfileSize; ++i) {
        const double x = i / 2047.0;
        switch (airMap) {
        // Profile 0 stays full out to entry 1844 (about 90% of the radius), then falls linearly
        // over the last 203 entries: entry 1945 gives kFull × 102 / 203, entry 2047 gives 0.
        case 0: t[i] = i < 1844 ? kFull : kFull - int32_t(int64_t(kFull) * (i - 1844) / 203); break;
        case 1: t[i] = Fixed(255.0 * std::sqrt(std::max(0.0, 1.0 - x * x))); break;
        case 2: t[i] = Fixed(255.0 * (2 * x * x * x - 3 * x * x + 1)); break;
        case 3: t[i] = int32_t(int64_t(kFull) * (2047 - i) / 2047); break;
        default: t[i] = Fixed(255.0 * (1.0 - std::sqrt(std::max(0.0, 1.0 - (1 - x) * (1 - x))))); break;
        }
        // Keeps rounding in the curves within 0..kFull.
        t[i] = std::clamp(t[i], 0, kFull);
    }
    return t;
}

const ProfileTable &DefaultProfile()
{
    static const ProfileTable table = BuildProfile(3);
    return table;
}

const ProfileTable &ProfileCache::For(int airMap)
{
    airMap = std::clamp(airMap, 0, 4);
    // airMap_ starts at -1, so the first call always builds. Clamping before the comparison lets 4
    // and 9 share one cached table.
    if (airMap_ != airMap) {
        table_ = BuildProfile(airMap);
        airMap_ = airMap;
    }
    return table_;
}

ProfileTable BuildExposure(double exponent)
{
    ProfileTable t{};
    for (int i = 0; i < kProfileSize; ++i)
        t[i] = int32_t(std::lround(std::pow(i / 2047.0, exponent) * 65536.0));
    return t;
}

} // namespace pv
