// CanvasPort: what the canvas controller asks of its window — the client size, whether a
// recording is being replayed into it, a beep, and zooming about the window's centre (the
// window keeps the scroll positions).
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
};

} // namespace pv
