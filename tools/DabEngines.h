// The two dab renderers the paper holds: the current engine, which steps each segment into
// dabs with pressure-driven radius and opacity, and the legacy engine that replays the oldest
// recordings. Both match the paper's renderer shape; each call draws the newest segment of
// the track, then composites the coverage channel of the pens that draw into it.
#pragma once

#include "tools/PixelPipeline.h"
#include "tools/StrokeSurface.h"
#include "tools/StrokeTrack.h"
#include "tools/TStroke.h"

namespace pv {

void CurrentEngine(StrokeSurface &surface, FlowPixels &image, const TStroke &pen, StrokeTrack &track);
void LegacyEngine(StrokeSurface &surface, FlowPixels &image, const TStroke &pen, StrokeTrack &track);

// The coverage channel over a rectangle of the work image made visible: the pencil's coverage
// painted in the pen colour over the layer's pixels, blur2's coverage as a blur of them.
void ComposeCoverage(const StrokeSurface &surface, FlowPixels &image, const TStroke &pen, const PixelPipeline &pipeline,
                     SExtent rect);

} // namespace pv
