// CanvasPort: what the canvas controller asks of its window — the client size, whether a
// recording is being replayed into it, a beep, and zooming and scrolling (the window keeps the
// scroll positions).
#pragma once

#include <cstdint>

namespace pv {

class CanvasPort {
public:
    virtual ~CanvasPort() = default;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    virtual bool Playing() const = 0;
    virtual void Beep() = 0;
    virtual void ZoomAtCentre(bool in) = 0;
    // Zooms one step about a window point, which keeps its paper point.
    virtual void ZoomAt(float x, float y, bool in) = 0;
    // Scrolls the view so that the paper moves by (dx, dy) window pixels.
    virtual void Pan(float dx, float dy) = 0;
};

} // namespace pv
