// GradationTool: what a drag of the gradation tool does to the paper's gradation, before the
// paper fills the layer with it.
#pragma once

#include "tools/CGradObj.h"
#include "tools/CGradation.h"

namespace pv {

enum class GradationDrag {
    Nothing,      // no length: the paper's gradation is left as it was
    GeometryOnly, // Shift held: only the points (and ramp) are set, for pens using the gradation
    Fill,         // the caller fills the active layer with the gradation
};

// The drag from (sx, sy) to (ex, ey) in paper coordinates sets the paper's gradation points
// and copies the entry's stops and settings into it.
GradationDrag ApplyGradationDrag(CGradation &paper, const CGradObj &entry, float sx, float sy, float ex, float ey, bool shift);

} // namespace pv
