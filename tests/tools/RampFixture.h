// Helpers for the colour ramp tests.
#pragma once

#include "tools/CColorSlotGroup.h"

#include <cstdint>
#include <vector>

namespace pv::test {

// The positions of the counting stops in order.
inline std::vector<int32_t> Positions(const CColorSlotGroup &g)
{
    std::vector<int32_t> p;
    for (int k = g.First(); k >= 0; k = g.NextCounting(k))
        p.push_back(g.Stop(k).position);
    return p;
}

} // namespace pv::test
