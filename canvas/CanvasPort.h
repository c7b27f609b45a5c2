// CanvasPort: what the canvas controller asks of its window — the client size, whether a
// recording is being replayed into it, a beep, zooming, scrolling and turning the view (the
// window keeps the scroll positions), the pointer, and telling the pen window.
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
    // Turns the view to degrees about the window's centre; 0 or 360 sets it upright again.
    virtual void Rotate(float degrees) = 0;
    // While suspended, smooth view is off, so that repaints during a drag stay fast.
    virtual void SuspendSmooth(bool suspended) = 0;
    // Moves the pointer on screen by (dx, dy) window pixels, as auto-scrolling does.
    virtual void MoveCursorBy(float dx, float dy) = 0;
    // The pen changed from the canvas (its radius dragged); the pen window shows it.
    virtual void PenChanged() = 0;
};

} // namespace pv
