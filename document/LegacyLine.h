// The straight lines of the oldest recordings: one stroke at full pressure drawn by the legacy
// engine from one end to the other, committed like any stroke.
#pragma once

#include "document/TPaper.h"

namespace pv {

// From (x0, y0) to (x1, y1) on the paper; rect is the committed rectangle.
bool LegacyStraightLine(TPaper &paper, TFlowImage &image, TStroke &pen, StrokeTrack &track, float x0, float y0,
                        float x1, float y1, SExtent &rect);

} // namespace pv
