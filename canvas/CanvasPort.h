// CanvasPort: what the canvas controller asks of its window — the client size, whether a
// recording is being replayed into it, a beep, zooming, scrolling and turning the view (the
// window keeps the scroll positions), the pointer, the overlays it draws over the paper, and
// what the tools hand to the program's other windows: the pen's colours, the option window's
// texts, the pointer's position, the gradation to apply and the text tool's place.
#pragma once

#include "raster/ImageRect.h"
#include "selection/CMaskMngr.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pv {

class CGradObj;

// Where the text tool's click puts the text: a point of the active layer, and whether the text
// goes into the selection, combined with it in the mode the click's keys choose.
struct TextPlacement {
    SPoint layerPoint;
    bool intoSelection = false;
    MaskMode combine = MaskMode::Replace;
};

// The option window's two lines, and the swatch of the colour they describe.
struct OptionTexts {
    std::string first, second;
    std::optional<uint32_t> swatch; // 0x00RRGGBB
    bool operator==(const OptionTexts &) const = default;
};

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
    // The colour (0x00RRGGBB) as the pen's main colour, or as its second one.
    virtual void PickColour(uint32_t colour, bool second) = 0;
    virtual void ShowOptions(const OptionTexts &texts) = 0;
    // The paper pixel under the pointer, for the status display.
    virtual void ShowPointer(SPoint paper) = 0;
    // The tool's overlay (a figure's outline) or the selection's place on screen changed.
    virtual void OverlayChanged() = 0;
    // The gradation entry the gradation tool applies; null when there is none.
    virtual const CGradObj *CurrentGradation() const = 0;
    // The text tool was clicked: its window opens at the place, or the text moves there.
    virtual void PlaceText(const TextPlacement &place) = 0;
};

} // namespace pv
