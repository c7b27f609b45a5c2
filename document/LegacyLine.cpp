// A legacy straight line as a stroke: begin, one segment of the legacy engine, end.
#include "document/LegacyLine.h"

#include "tools/DabEngines.h"

namespace pv {

bool LegacyStraightLine(TPaper &paper, TFlowImage &image, TStroke &pen, StrokeTrack &track, float x0, float y0,
                        float x1, float y1, SExtent &rect)
{
    if (!paper.BeginStroke(image, pen, track, x0, y0, 1, false))
        return false;
    track.history[2] = {x0, y0, 1};
    track.history[1] = {x1, y1, 1};
    StrokeSurface surface = paper.SurfaceFor(pen);
    LegacyEngine(surface, image, pen, track);
    track.MarkSegment(pen.maxRadius());
    return paper.EndStroke(image, pen, track, rect, false);
}

} // namespace pv
