// The legacy engine of the oldest recordings: whole-pixel steps along the segment's major
// axis, a dab of kinds 0..4 every m steps with m from the kind's radius, colours always by
// the plain mix.
#include "tools/DabEngines.h"
#include "tools/EngineSetup.h"
#include "tools/PixelPipeline.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

// Gives the number of steps between dabs. For size-driven kinds it is the smaller of the end radii
// divided by the kind's divisor, plus 1. For example, a pencil with radii 20 and 12 gives min(2,
// 1) + 1 = 2, a dab every second step.
int32_t LegacyInterval(const TStroke &pen, float pEnd, float pStart)
{
    const auto byRadius = [&pen, pEnd, pStart](float divisor) {
        return std::min(int32_t(pen.RadiusForPressure(pEnd) / divisor), int32_t(pen.RadiusForPressure(pStart) / divisor)) + 1;
    };
    switch (pen.kind()) {
    case kPenPencil: return byRadius(8);
    case kPenWatercolour: return int32_t(pen.maxRadius() / 12) + 1;
    case kPenEraser: return byRadius(4);
    case kPenBlur:
    case kPenBlur2: return int32_t(pen.maxRadius() / 4) + 1;
    default: return 1;
    }
}

// Small pencils and erasers step half a pixel at a time. A pencil qualifies when its radius is
// below 2 at either end (or its maximum radius is, without size by pressure), an eraser when its
// maximum radius is below 3.
bool HalvedSteps(const TStroke &pen, float pEnd, float pStart)
{
    if (pen.kind() == kPenPencil) {
        if (pen.sizeByPressure())
            return pen.RadiusForPressure(pEnd) < 2 || pen.RadiusForPressure(pStart) < 2;
        return pen.maxRadius() < 2;
    }
    return pen.kind() == kPenEraser && pen.maxRadius() < 3;
}

} // namespace

void LegacyEngine(StrokeSurface &surface, FlowPixels &image, const TStroke &pen, StrokeTrack &track)
{
    // The segment is marked before the image check, so the track is kept up even when nothing is
    // drawn.
    track.MarkSegment(pen.maxRadius());
    if (!image.colour.IsValid())
        return;
    PixelPipeline pipeline;
    DabContext dab = BeginRendering(surface, image, pen, track, pipeline, true);
    pipeline.Build(surface, image, pen, track.dab, track.dab.protectAlpha, true);
    const auto corrected = [&pen](float p) {
        // A gamma of 0 leaves the pressure as it is. Negative pressure is raised to 0 before pow.
        return pen.gamma() != 0 ? std::clamp(std::pow(std::max(p, 0.0f), pen.gamma()), 0.0f, 1.0f) : p;
    };
    const StrokeSample &end = track.history[1], &start = track.history[2];
    const float pEnd = corrected(end.pressure), pStart = corrected(start.pressure);
    const float dx = end.x - start.x, dy = end.y - start.y;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float major = xMajor ? dx : dy;
    // The step count includes both ends. For example, a major distance of 5.7 gives 5 whole pixels
    // and 6 steps.
    const int32_t whole = int32_t(std::fabs(major));
    int32_t count = whole + 1;
    float sx = 0, sy = 0, sp = 0;
    if (std::fabs(major) > 0) {
        const float a = std::fabs(major);
        // The major axis moves exactly ±1 per step, and the minor axis by its share of the major
        // distance.
        sx = xMajor ? (dx > 0 ? 1.0f : -1.0f) : dx / a;
        sy = xMajor ? dy / a : (dy > 0 ? 1.0f : -1.0f);
        sp = (pEnd - pStart) / std::max(a, 1.0f);
    }
    const bool draws = pen.kind() <= kPenBlur2;
    const int32_t m = draws ? LegacyInterval(pen, pEnd, pStart) : 1;
    if (draws && HalvedSteps(pen, pEnd, pStart)) {
        // Doubling the count while halving every increment covers the same distance in half-pixel
        // steps.
        count *= 2;
        sx /= 2;
        sy /= 2;
        sp /= 2;
    }
    // Each step adds 4 × the segment length / (whole + 1), weighted by that step's pressure, to
    // the stroke length.
    const float growth = 4 * std::sqrt(dx * dx + dy * dy) / float(whole + 1);
    dab.xMajor = xMajor;
    float x = start.x, y = start.y, p = pStart;
    for (int32_t i = 0; i < count; ++i) {
        // track.steps carries on from earlier segments, so the dab interval keeps its phase across
        // them.
        if (draws && track.steps % m == 0) {
            // The dab is drawn at the centre of the pixel the step reached.
            LegacyDab(dab, x + 0.5f, y + 0.5f, p);
            ++track.dabs;
        }
        x += sx;
        y += sy;
        p = std::clamp(p + sp, 0.0f, 1.0f);
        // The scratch area records the major axis of the segment, 1 for x.
        surface.scratch->engineInt[0] = xMajor ? 1 : 0;
        ++track.steps;
        track.length += growth * p;
    }
    // Only kinds drawing into the coverage channel have it composed over the segment's extent.
    if (PenKindOf(pen.kind()).drawsCoverage)
        ComposeCoverage(surface, image, pen, pipeline, track.SegmentExtent());
}

} // namespace pv
