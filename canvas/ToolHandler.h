// ToolHandler: what one tool group does with the canvas window's input — the slots of the
// group's handler record as virtual functions that do nothing unless the group fills them —
// and ToolWork, what every handler works with: the paper, the window, the pen, the settings,
// the state of the drag between input events, and the steps the groups share (points on the
// paper, snapping, auto-scrolling, the eyedropper, guarded execution).
#pragma once

#include "app/CAppProfile.h"
#include "canvas/CModeMngr.h"
#include "canvas/CanvasInput.h"
#include "canvas/CanvasPort.h"
#include "canvas/StrokeInput.h"
#include "document/TPaper.h"

#include <functional>
#include <string>
#include <vector>

namespace pv {

namespace input_flag {
constexpr uint16_t kLeft = 0x0001, kRight = 0x0002, kMiddle = 0x0004, kPressed = 0x0008, kMoved = 0x0010,
                   kConsumed = 0x0020,   // the press picked a colour; the pointer is ignored until release
                   kClickFigure = 0x0040; // a figure built click by click is in progress
} // namespace input_flag

// A line over the canvas: window points joined in order, and back to the first when closed.
struct ToolOverlay {
    std::vector<SFillPoint> points;
    bool closed = false;
};

inline constexpr const char *kFigureOutOfMemory = "メモリ不足のため実行できませんでした！";
inline constexpr const char *kFigureException = "例外発生のため実行できません！";

class ToolWork {
public:
    ToolWork(TPaper &paper, TFlowImage &image, TStroke &pen, CanvasPort &window, const CAppProfile &settings,
             CModeMngr &modes)
        : paper(paper), image(image), pen(pen), window(window), settings(settings), modes(modes), stroke(paper, image, pen)
    {
    }

    TPaper &paper;
    TFlowImage &image;
    TStroke &pen;
    CanvasPort &window;
    const CAppProfile &settings;
    CModeMngr &modes;
    StrokeInput stroke;
    uint16_t flags = 0;   // input_flag::k...
    PointerEvent press;   // where the drag began, in window coordinates
    PointerEvent last;    // the last point a drag step was given
    float tabletOffsetX = 0, tabletOffsetY = 0; // what auto-scrolling moved under the stylus

    // The window point on the paper: fractional, and rounded to the nearest whole pixel.
    SFillPoint PaperPoint(const PointerEvent &event) const;
    SPoint PaperPixel(const PointerEvent &event) const;
    // The paper pixel as a pixel of the active layer's image.
    SPoint LayerPixel(const PointerEvent &event) const;
    // The window point truncated to a multiple of the zoom's whole factor (at least 1).
    PointerEvent Snapped(PointerEvent event) const;
    // A window distance on the paper: turned back by the view's rotation and divided by the
    // zoom factor, each coordinate truncated.
    SPoint PaperDistance(float dx, float dy) const;
    // A paper distance as the window shows it, rounded to whole window pixels.
    SPoint WindowDistance(SPoint paperDistance) const;
    // Paper points as the window shows them.
    ToolOverlay OverlayOf(const std::vector<SFillPoint> &paperPoints, bool closed) const;

    // Scrolls the window along when the settings ask for it and the point has left it; the
    // press point moves with the paper.
    void AutoScroll(const PointerEvent &event);
    // Smooth view is off for the rest of the drag, so that its repaints stay fast.
    void SuspendSmooth();
    void RestoreSmooth();

    bool SelectionHasContent() const;
    bool OverSelectedPixel(const PointerEvent &event) const;
    // A selection made with a tool is shown and limits what follows: the switches are on
    // before it is recorded, so its step's state carries them, and back as they were when
    // select makes none. The ants follow.
    bool MakeSelection(const std::function<bool()> &select);
    // How a new region meets the selection: Shift adds, Ctrl subtracts and both intersect, once
    // a selection has content; otherwise it is new.
    MaskMode CombineMode(uint8_t modifiers) const;

    // The eyedropper: the colour under the point, of the composite or (with Ctrl) of the active
    // layer, without its alpha, becomes the pen's main or second colour. Not while drawing.
    void PickColour(const PointerEvent &event, bool second);
    // The pointer's colour in the option window.
    void ShowColourUnder(const PointerEvent &event);

    void ShowTexts(std::string first, std::string second = {});
    void ClearTexts() { ShowTexts({}, {}); }

    // Runs an execution; an exception or running out of memory is told with its message and
    // gives false.
    bool Guarded(const std::function<bool()> &body);

private:
    std::optional<uint32_t> ColourUnder(const PointerEvent &event) const;

    bool smoothSuspended_ = false;
};

class ToolHandler {
public:
    explicit ToolHandler(ToolWork &work) : work_(work) {}
    virtual ~ToolHandler() = default;
    ToolHandler(const ToolHandler &) = delete;
    ToolHandler &operator=(const ToolHandler &) = delete;

    virtual void Press(const PointerEvent &) {}       // left (or middle) button down
    virtual void Drag(const PointerEvent &) {}        // moved with it held
    virtual void Release(const PointerEvent &) {}     // its release
    virtual void DoubleClick(const PointerEvent &) {} // the left button's
    virtual void RightPress(const PointerEvent &) {}
    virtual void Hover(const PointerEvent &) {}       // moved with no button held
    // A key for the tool; true when it ends the drag in progress, which is then cancelled.
    virtual bool Key(CanvasKey) { return false; }
    virtual ToolOverlay Overlay() const { return {}; }
    // The drag ends without its release (another button was pressed) or the tool is switched
    // away: what the drag showed without recording goes back, a figure is given up.
    virtual void Cancel() {}
    // How far the selection's outline is shown moved, in window pixels.
    virtual SPoint SelectionShift() const { return {}; }
    // Whether the right button does something with the tool now (else it opens the context menu).
    virtual bool TakesRightButton() const { return false; }

protected:
    ToolWork &work_;
};

} // namespace pv
