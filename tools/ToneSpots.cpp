// ToneSpots: the ten dot shapes.
#include "tools/ToneSpots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pv {

namespace {
double Disc(double s, double t)
{
    return 1 - s * s - t * t;
}

// The cell corners' disc, seen from the centre: grows the dots into their negatives.
double CornerDisc(double as, double at)
{
    return (as - 1) * (as - 1) + (at - 1) * (at - 1) - 1;
}
} // namespace

double ToneSpot(int32_t shape, double s, double t)
{
    const double as = std::fabs(s), at = std::fabs(t);
    switch (shape) {
    case 0: return as + at > 1 ? CornerDisc(as, at) : Disc(s, t);
    case 1: return Disc(s, t);
    case 2: return (std::cos(std::numbers::pi * s) + std::cos(std::numbers::pi * t)) / 2;
    case 3: return -at;
    case 4: return s;
    case 5: return t;
    case 6: return -std::max(as, at);
    case 7: return -std::min(as, at);
    case 8:
        if (as + at <= 0.75)
            return Disc(s, t);
        if (as + at <= 1.23)
            return 1 - (at + 0.85 * as);
        return CornerDisc(as, at);
    case 9: return (0.9 * as + at) / 2;
    default: return 0;
    }
}

} // namespace pv
