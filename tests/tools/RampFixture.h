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

// Stops at the given 16.16 positions, colours 0x000001, 0x000002, ...
inline CColorSlotGroup RampAt(const std::vector<int32_t> &positions)
{
    CColorSlotGroup g;
    for (size_t k = 0; k < positions.size(); ++k)
        g.SetStop(int(k), uint32_t(k + 1), 255, k + 1 < positions.size() ? positions[k + 1] - positions[k] : 0);
    g.Normalize();
    return g;
}

} // namespace pv::test
