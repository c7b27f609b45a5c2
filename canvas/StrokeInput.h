// StrokeInput: the points of a pen's stroke from the window to the paper. A modifier held
// (or a replay running) never starts a stroke; points closer to the last than the zoom's
// minimum distance are dropped before they reach the stroke engine; a stroke that reaches
// 60,000 points ends there.
#pragma once

#include "canvas/CanvasInput.h"
#include "document/TPaper.h"
#include "tools/StrokeTrack.h"

namespace pv {

class StrokeInput {
public:
    static constexpr int32_t kMaxPoints = 60000;

    StrokeInput(TPaper &paper, TFlowImage &image, TStroke &pen) : paper_(paper), image_(image), pen_(pen) {}

    bool Drawing() const { return drawing_; }
    // Paper coordinates; false when the point was not taken (no stroke, or a dropped point).
    bool Down(float x, float y, float pressure, uint8_t modifiers, bool playing);
    bool Move(float x, float y, float pressure);
    // Ends the stroke at the point (pressure 0); true when a stroke ended.
    bool Up(float x, float y);

    // The least distance a point keeps from the last at a zoom step, in paper pixels.
    static float MinimumDistance(int zoomStep);

private:
    void End();

    TPaper &paper_;
    TFlowImage &image_;
    TStroke &pen_;
    StrokeTrack track_;
    bool drawing_ = false;
    int32_t points_ = 0;
    float lastX_ = 0, lastY_ = 0;
};

} // namespace pv
