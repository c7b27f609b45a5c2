// What a dab renderer sees of the paper it draws on: the pen's target layer (its stored pixels
// and settings), the selection that limits drawing, the tone and gradation sources, which
// engine draws, and the values the renderer keeps from segment to segment. The paper fills one
// in for each renderer call; the renderers never see the paper itself.
#pragma once

#include "raster/CBlockVCH.h"
#include "raster/CBlockVMTC.h"
#include "tools/FlowPixels.h"

#include <cstdint>

namespace pv {

class PipelineSources;
class StrokeTrack;
class TStroke;

// Scratch values the renderer keeps between segments: the major-axis flag of the last
// segment, whether a step position is held (-1 at a stroke start), and that position.
struct RendererScratch {
    int32_t engineInt[2] = {0, -1};
    float engineFloat[2] = {0, 0};
};

struct StrokeSurface {
    // The target layer: whether there is one, its pixels (null without a layer or image),
    // blend mode and protection.
    bool hasLayer = false;
    const CBlockVMTC *layerPixels = nullptr;
    int layerMode = 3;
    bool protectTransparency = false;
    // The selection when it limits drawing (null otherwise) and its origin: image pixel
    // (0, 0) lies at paper (-maskX, -maskY).
    const CBlockVCH *mask = nullptr;
    int32_t maskX = 0, maskY = 0;
    const PipelineSources *sources = nullptr;
    // The gradation tool's fill: every pixel takes the gradation colour, whatever the pen.
    bool gradationFill = false;
    bool legacy = false; // the paper draws with the legacy engine
    RendererScratch *scratch = nullptr;
};

// The shape of the paper's dab renderers: draw the newest segment of the track.
using DabRenderer = void (*)(StrokeSurface &surface, FlowPixels &image, const TStroke &pen, StrokeTrack &track);

} // namespace pv
