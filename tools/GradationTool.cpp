// The gradation tool's drag.
#include "tools/GradationTool.h"

namespace pv {

GradationDrag ApplyGradationDrag(CGradation &paper, const CGradObj &entry, float sx, float sy, float ex, float ey, bool shift)
{
    // Judged on the fixed-point points the paper keeps: a drag shorter than their resolution
    // has no axis either.
    CGradation points;
    points.SetGeometryPixels(sx, sy, ex, ey);
    if (points.startX16 == points.endX16 && points.startY16 == points.endY16)
        return GradationDrag::Nothing;
    const GradSettings &s = entry.Settings();
    paper.SetSettings(s.shape, s.mirror, s.repeat, s.wrap);
    paper.SetGeometry(points.startX16, points.startY16, points.endX16, points.endY16);
    paper.SetRamp(entry.slots);
    return shift ? GradationDrag::GeometryOnly : GradationDrag::Fill;
}

} // namespace pv
