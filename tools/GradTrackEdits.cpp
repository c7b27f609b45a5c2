// The gradation editor's track edits.
#include "tools/GradTrackEdits.h"

#include "tools/GradEditCommands.h"

#include <algorithm>

namespace pv {

int InsertStopAt(CColorSlotGroup &ramp, int32_t position)
{
    for (int k = ramp.First(); k >= 0; k = ramp.NextCounting(k))
        if (ramp.Stop(k).position > position)
            return k == ramp.First() ? -1 : InsertRampColour(ramp, k, position);
    return -1;
}

int JoinedPartner(const CColorSlotGroup &ramp, int selected)
{
    if (!ramp.Valid() || selected <= ramp.First() || selected >= ramp.Last())
        return -1;
    const int32_t at = ramp.Stop(selected).position;
    for (const int k : {ramp.PreviousCounting(selected), ramp.NextCounting(selected)})
        if (k > ramp.First() && k < ramp.Last() && ramp.Stop(k).position == at)
            return k;
    return -1;
}

bool DragStop(CColorSlotGroup &ramp, int selected, int32_t position)
{
    if (!ramp.Valid() || selected <= ramp.First() || selected >= ramp.Last() || !ramp.Stop(selected).Counts())
        return false;
    const int partner = JoinedPartner(ramp, selected);
    if (partner < 0)
        return ramp.MoveStop(selected, position);
    // The stop on the side the pair travels to goes first, so that the other is not held back
    // by it; the other then joins it wherever it stopped.
    const int lower = std::min(selected, partner), upper = std::max(selected, partner);
    const bool right = position > ramp.Stop(selected).position;
    const int leading = right ? upper : lower, trailing = right ? lower : upper;
    return ramp.MoveStop(leading, position) && ramp.MoveStop(trailing, ramp.Stop(leading).position);
}

} // namespace pv
