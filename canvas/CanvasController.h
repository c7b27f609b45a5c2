// CanvasController: a canvas window's mouse, tablet and keyboard input turned into operations
// on its paper, through the handler of the current tool group (or of the tool the modifier keys
// or the middle button lend for the drag). A press of a second button cancels the drag with a
// beep; the keys clear, erase, fill, zoom and switch the selection, and Escape and Space go to
// the tool. Only the view tools and the eyedropper work while a recording plays, and nothing
// edits while a stroke is open.
#pragma once

#include "canvas/ToolChoice.h"
#include "canvas/ToolHandler.h"

#include <array>
#include <memory>
#include <vector>

namespace pv {

class CanvasController {
public:
    // modes: the application's tool modes; without them the controller keeps its own.
    // settings: read as they stand at each input, so that changes apply at once.
    CanvasController(TPaper &paper, TFlowImage &image, TStroke &pen, CanvasPort &window, const CAppProfile &settings,
                     CModeMngr *modes = nullptr);
    ~CanvasController();
    CanvasController(const CanvasController &) = delete;
    CanvasController &operator=(const CanvasController &) = delete;

    void MouseDown(MouseButton button, const PointerEvent &event);
    void DoubleClick(MouseButton button, const PointerEvent &event);
    // With a button held a drag step, otherwise hovering.
    void MouseMove(const PointerEvent &event);
    void MouseUp(MouseButton button, const PointerEvent &event);
    void Key(CanvasKey key, uint8_t modifiers, bool autoRepeat);
    // Another tool was chosen: the drag of the one in use ends at the point as its release
    // would end it, and a figure it was building is given up.
    void ToolChanged(const PointerEvent &at);

    uint16_t InputFlags() const { return work_.flags; }
    // The cursor for the pointer at a window point with the modifiers held.
    CursorId Cursor(const PointerEvent &event) const;
    bool StrokeInProgress() const { return work_.stroke.Drawing(); }
    // Whether a command may change the paper now (with record).
    bool EditAllowed() const { return !work_.stroke.Drawing() && !work_.window.Playing(); }
    // The outlines of the figures being drawn, in window coordinates.
    std::vector<ToolOverlay> Overlays() const;
    // How far the selection's outline is shown moved while it is dragged, in window pixels.
    SPoint SelectionShift() const;
    // Whether the tool in effect does something with the right button now; otherwise the
    // window offers its context menu there.
    bool TakesRightButton() const { return Handler(modes_.Current().group).TakesRightButton(); }

private:
    ToolHandler &Handler(uint8_t group) const { return *handlers_[group]; }
    ToolSituation SituationAt(const PointerEvent &event) const;
    // The tool in effect takes the press, unless its group may not run now (the drag is then
    // cancelled with a beep and there is none).
    ToolHandler *HandlerForPress();
    // The drag ends without its release.
    void CancelDrag();
    // The end of any drag: offsets reset, the lent tool given back.
    void EndDrag();
    // A stylus point moved by what auto-scrolling has scrolled so far.
    PointerEvent Offset(PointerEvent event) const;

    CModeMngr ownModes_;
    CModeMngr &modes_;
    ToolWork work_;
    std::array<std::unique_ptr<ToolHandler>, tool_group::kCount> handlers_;
    ToolHandler *dragging_ = nullptr; // the handler the drag in progress belongs to
    uint8_t groupInUse_ = tool_group::kBrush;
    TemporaryTool lent_;
};

} // namespace pv
