// An entry of the gradation set.
#include "tools/CGradObj.h"

#include <algorithm>

namespace pv {

CGradObj CGradObj::TwoColour(uint32_t a, const std::string &name, uint32_t b)
{
    CGradObj g;
    // Equal weights of kOne give the two stops equal shares before Normalize computes their
    // positions.
    g.slots.SetStop(0, a, 255, CColorSlotGroup::kOne);
    g.slots.SetStop(1, b, 255, CColorSlotGroup::kOne);
    g.slots.Normalize();
    g.slots.name = name;
    return g;
}

// Out-of-range values are clamped, not rejected: shape 5 becomes 2, and a repeat of 0 or -3
// becomes 1.
void CGradObj::SetSettings(const GradSettings &s)
{
    settings_.shape = std::min<uint8_t>(s.shape, 2);
    settings_.mirror = std::min<uint8_t>(s.mirror, 1);
    settings_.wrap = std::min<uint8_t>(s.wrap, 1);
    settings_.repeat = std::max(s.repeat, 1);
}

} // namespace pv
