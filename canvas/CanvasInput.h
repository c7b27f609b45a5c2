// What a canvas window's input looks like to the controller: pointer events in window
// coordinates (sub-pixel, with pressure) and the modifier keys held, independent of the toolkit
// that delivers them.
#pragma once

#include <cstdint>

namespace pv {

enum class MouseButton { Left, Right, Middle };

namespace modifier {
constexpr uint8_t kShift = 1 << 0, kCtrl = 1 << 1, kAlt = 1 << 2, kSpace = 1 << 3;
} // namespace modifier

struct PointerEvent {
    float x = 0, y = 0;     // window (client) coordinates
    float pressure = 1;     // 0..1; a mouse presses fully
    uint8_t modifiers = 0;  // modifier::k...
    bool tablet = false;    // from the stylus, which auto-scrolling cannot move

    bool SamePlace(const PointerEvent &other) const { return x == other.x && y == other.y; }
};

// The keys the canvas answers; Space and Escape also go to the tool in use (a figure ends or
// is given up), everything else goes nowhere.
enum class CanvasKey {
    Backspace,
    Delete,
    Insert,
    ZoomIn,
    ZoomOut,
    Escape,
    Space,
    ToggleSelectionEnabled, // Ctrl+Shift+E
    ToggleSelectionShown,   // Ctrl+Shift+H
    Other
};

} // namespace pv
