// CanvasController: a canvas window's mouse, tablet and keyboard input turned into operations
// on its paper, through the tool of the current group (or the one the modifier keys lend for
// the drag): the brush draws with the pen, the view group pans, turns the view and drags the
// pen radius, and the zoom group zooms at the click; the other groups' tools come with their
// handlers. A drag that leaves the window scrolls it along when auto-scrolling is on. A second
// button pressed during a drag cancels it (a stroke in progress ends as one step) with a beep;
// the keys clear, erase, fill and zoom, and Escape takes a turn of the view back. Nothing that
// edits runs while a stroke is open or a recording plays.
#pragma once

#include "canvas/CanvasInput.h"
#include "canvas/CanvasPort.h"
#include "canvas/StrokeInput.h"
#include "canvas/ToolChoice.h"

namespace pv {

namespace input_flag {
constexpr uint16_t kLeft = 0x0001, kRight = 0x0002, kMiddle = 0x0004, kPressed = 0x0008, kMoved = 0x0010;
} // namespace input_flag

class CanvasController {
public:
    // modes: the application's tool modes; without them the controller keeps its own.
    CanvasController(TPaper &paper, TFlowImage &image, TStroke &pen, CanvasPort &window, CModeMngr *modes = nullptr)
        : paper_(paper), pen_(pen), window_(window), stroke_(paper, image, pen), image_(image),
          modes_(modes ? *modes : ownModes_)
    {
    }

    void MouseDown(MouseButton button, const PointerEvent &event);
    void MouseMove(const PointerEvent &event);
    void MouseUp(MouseButton button, const PointerEvent &event);
    void Key(CanvasKey key, uint8_t modifiers, bool autoRepeat);

    uint16_t InputFlags() const { return flags_; }
    // The settings' choice of the middle button's tool (0..10; another value: none).
    int32_t middleButtonChoice = 0;
    // The settings' auto-scroll switch.
    bool autoScroll = false;
    // The cursor for the pointer at a window point with the modifiers held.
    CursorId Cursor(const PointerEvent &event) const;
    bool StrokeInProgress() const { return stroke_.Drawing(); }
    // Whether a command may change the paper now (with record).
    bool EditAllowed() const { return !stroke_.Drawing() && !window_.Playing(); }

private:
    // The window point on the paper, in paper pixels.
    void ToPaper(const PointerEvent &event, float &x, float &y) const;
    void CancelDrag();
    ToolSituation SituationAt(const PointerEvent &event) const;
    // A press of the left button, or of the middle one once its tool is lent: the current tool's
    // first slot.
    void Press(const PointerEvent &event);
    // The view group's drag step: pan, turn or pen radius.
    void ViewDrag(ToolMode tool, const PointerEvent &event);
    // Scrolls the window so that a drag point outside it comes back to its edge.
    void AutoScroll(const PointerEvent &event);
    // The end of any drag: smooth view back, offsets reset, the lent tool given back.
    void EndDrag();
    // A stylus point moved by what auto-scrolling has scrolled so far.
    PointerEvent Offset(PointerEvent event) const;

    TPaper &paper_;
    TStroke &pen_;
    CanvasPort &window_;
    StrokeInput stroke_;
    TFlowImage &image_;
    CModeMngr ownModes_;
    CModeMngr &modes_;
    TemporaryTool lent_;
    uint16_t flags_ = 0;
    float lastX_ = 0, lastY_ = 0;       // the last paper point of the left drag
    float windowX_ = 0, windowY_ = 0;   // the last window point of a view drag
    float pressX_ = 0, pressY_ = 0;     // the window point of the press
    float startDegrees_ = 0;            // the view's turn at the press
    float startRadius_ = 0;             // the pen radius at the press
    float tabletOffsetX_ = 0, tabletOffsetY_ = 0;
    bool smoothSuspended_ = false;
};

} // namespace pv
