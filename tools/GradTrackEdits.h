// GradTrackEdits: what the gradation editor's track does to the ramp under the pointer — a
// click between the stops puts a stop there that keeps the ramp's look, and a drag moves the
// selected stop together with the stop it is joined to, so that a hard edge stays one.
#pragma once

#include "tools/CColorSlotGroup.h"

#include <cstdint>

namespace pv {

// A stop with the ramp's own colour and opacity at the position, in front of the first counting
// stop past it; returns its slot, or -1 at or past the end or when the ramp cannot grow.
int InsertStopAt(CColorSlotGroup &ramp, int32_t position);
// The counting neighbour sharing an inner stop's position, the one before first; -1 when there
// is none or it is the first or last stop, which never move.
int JoinedPartner(const CColorSlotGroup &ramp, int selected);
// The selected inner stop moved towards the position, its joined partner along, both held
// between the stops around them; false for the first and last stop or a stop not counting.
bool DragStop(CColorSlotGroup &ramp, int selected, int32_t position);

} // namespace pv
