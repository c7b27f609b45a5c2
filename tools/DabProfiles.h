// The five density profiles of soft dabs and the exposure curve of the darken and lighten
// pens: 2048-entry tables of 16.16 values indexed by the distance from the centre (or the
// lightness) scaled to 0..2047.
#pragma once

#include <array>
#include <cstdint>

namespace pv {

constexpr int kProfileSize = 2048;
using ProfileTable = std::array<int32_t, kProfileSize>;

// Profile n (0..4, others are kept to that range): values between 0 and 255.0.
ProfileTable BuildProfile(int airMap);
// Profile 3, which soft dabs use until a pen chooses another. Built once and never changed.
const ProfileTable &DefaultProfile();

// The profile a stroke uses, built again only when the pen's choice changes.
class ProfileCache {
public:
    const ProfileTable &For(int airMap);

private:
    int airMap_ = -1;
    ProfileTable table_{};
};

// Entry i = (i / 2047)^exponent in 16.16.
ProfileTable BuildExposure(double exponent);

} // namespace pv
