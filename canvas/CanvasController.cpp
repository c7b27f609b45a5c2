// The canvas controller's dispatch of buttons, moves and keys to the tool handlers.
#include "canvas/CanvasController.h"

#include "canvas/PictureCommands.h"
#include "canvas/ToolHandlers.h"

namespace pv {

using namespace input_flag;

namespace {

// All three button flags together: a set bit means that button was pressed and not yet released,
// which is how a second press is refused and a move is told from hovering.
constexpr uint16_t kButtons = kLeft | kRight | kMiddle;

} // namespace

// Members are built in declaration order, so modes_ is bound (to the caller's manager or to
// ownModes_) before work_ takes it. The handlers are listed in tool_group order, brush 0 to text
// 9, because Handler(group) indexes handlers_ by group number.
CanvasController::CanvasController(TPaper &paper, TFlowImage &image, TStroke &pen, CanvasPort &window,
                                   const CAppProfile &settings, CModeMngr *modes)
    : modes_(modes ? *modes : ownModes_), work_(paper, image, pen, window, settings, modes_),
      handlers_{std::make_unique<BrushTool>(work_),        std::make_unique<ZoomTool>(work_),
                std::make_unique<EyedropperTool>(work_),   std::make_unique<ViewTool>(work_),
                std::make_unique<FillTool>(work_),         std::make_unique<MoveTool>(work_),
                std::make_unique<FigureStrokeTool>(work_), std::make_unique<FigureFillTool>(work_),
                std::make_unique<SelectionTool>(work_),    std::make_unique<TextTool>(work_)}
{
}

CanvasController::~CanvasController() = default;

ToolSituation CanvasController::SituationAt(const PointerEvent &event) const
{
    ToolSituation s;
    s.modifiers = event.modifiers;
    // Both selection facts come from the one test of whether the selection has content.
    s.selectionPresent = s.selectionHasContent = work_.SelectionHasContent();
    s.overSelectedPixel = work_.OverSelectedPixel(event);
    return s;
}

CursorId CanvasController::Cursor(const PointerEvent &event) const { return CursorFor(modes_.Current(), SituationAt(event)); }

// Only stylus events are moved. With tabletOffsetX 12, a stylus point at x 100 becomes 112, and a
// mouse point stays at 100.
PointerEvent CanvasController::Offset(PointerEvent event) const
{
    if (event.tablet)
        event.x += work_.tabletOffsetX, event.y += work_.tabletOffsetY;
    return event;
}

// Clearing dragging_ means later moves reach no handler until the next press sets one.
void CanvasController::EndDrag()
{
    work_.tabletOffsetX = work_.tabletOffsetY = 0;
    work_.RestoreSmooth();
    lent_.Restore(modes_);
    dragging_ = nullptr;
}

void CanvasController::CancelDrag()
{
    // The handler cancels while the lent tool is still in effect; EndDrag gives the tool back only
    // afterwards.
    if (dragging_)
        dragging_->Cancel();
    EndDrag();
    // Button, pressed, consumed and click-figure flags are cleared so that the next press starts
    // afresh.
    work_.flags &= uint16_t(~(kButtons | kPressed | kConsumed | kClickFigure));
}

void CanvasController::MouseDown(MouseButton button, const PointerEvent &event)
{
    // A consumed press, such as an eyedropper pick, ignores all input until its release.
    if (work_.flags & kConsumed)
        return;
    if (work_.flags & kButtons) {
        CancelDrag();
        work_.window.Beep();
        return;
    }
    work_.last = event;
    // The right button lends no tool. Its drag is never passed on, because MouseMove drags only
    // with the left button or a lent middle one.
    if (button == MouseButton::Right) {
        work_.flags = uint16_t((work_.flags | kRight | kPressed) & ~kMoved);
        work_.press = event;
        if (ToolHandler *tool = HandlerForPress())
            tool->RightPress(event);
        return;
    }
    if (button == MouseButton::Middle) {
        // The middle button lends the tool the settings name, for this drag.
        const std::optional<ToolMode> tool = MiddleButtonTool(work_.settings.mouseMBtnFunc);
        if (!tool || !lent_.Make(modes_, *tool, work_.window.Playing())) {
            work_.window.Beep();
            return;
        }
        work_.flags = uint16_t((work_.flags | kMiddle | kPressed) & ~kMoved);
        work_.press = event;
        if (ToolHandler *tool = HandlerForPress())
            tool->Press(event);
        return;
    }
    work_.flags = uint16_t((work_.flags | kLeft | kPressed) & ~kMoved);
    // While a figure is being built by clicks, the first press point is kept as its start.
    if (!(work_.flags & kClickFigure))
        work_.press = event;
    // Here the result of lending is not checked, unlike the middle button's, so the press goes on
    // with whatever tool is current.
    if (const std::optional<ToolMode> lent = ModifierTool(modes_.Current(), SituationAt(event))) {
        lent_.Make(modes_, *lent, work_.window.Playing());
        if (lent->group == tool_group::kEyedropper) {
            // The colour is taken at once; the pointer is ignored until the release.
            work_.PickColour(event, false);
            work_.flags |= kConsumed;
            return;
        }
    }
    if (ToolHandler *tool = HandlerForPress())
        tool->Press(event);
}

ToolHandler *CanvasController::HandlerForPress()
{
    // Recorded so that ToolChanged can tell when the group has been switched away from the one in
    // use.
    groupInUse_ = modes_.Current().group;
    if (!GroupAllowed(groupInUse_, work_.window.Playing())) {
        CancelDrag();
        work_.window.Beep();
        return nullptr;
    }
    return dragging_ = &Handler(groupInUse_);
}

void CanvasController::DoubleClick(MouseButton button, const PointerEvent &event)
{
    // Double-clicks are taken only with the left button, and only when no button is held and no
    // press is consumed; no drag starts.
    if (button != MouseButton::Left || (work_.flags & (kConsumed | kButtons)))
        return;
    groupInUse_ = modes_.Current().group;
    if (!GroupAllowed(groupInUse_, work_.window.Playing())) {
        work_.window.Beep();
        return;
    }
    Handler(groupInUse_).DoubleClick(event);
}

void CanvasController::MouseMove(const PointerEvent &input)
{
    if (work_.flags & kConsumed)
        return;
    const PointerEvent event = Offset(input);
    if (!(work_.flags & kButtons)) {
        work_.window.ShowPointer(work_.PaperPixel(event));
        Handler(modes_.Current().group).Hover(event);
        return;
    }
    // A middle-button drag counts only while a tool is lent to it.
    const bool dragging = (work_.flags & kLeft) || ((work_.flags & kMiddle) && lent_.Active());
    if (!dragging || !dragging_)
        return;
    // work_.last is updated only after Drag, so during Drag it still holds the previous point.
    if (!event.SamePlace(work_.last))
        work_.flags |= kMoved;
    dragging_->Drag(event);
    work_.last = event;
}

void CanvasController::MouseUp(MouseButton button, const PointerEvent &input)
{
    // Any button other than left or middle maps to the right-button flag.
    const uint16_t flag = button == MouseButton::Left ? kLeft : button == MouseButton::Middle ? kMiddle : kRight;
    if (!(work_.flags & flag))
        return;
    const PointerEvent event = Offset(input);
    // Right releases and consumed presses reach no Release, but every release still ends the drag.
    if (dragging_ && flag != kRight && !(work_.flags & kConsumed))
        dragging_->Release(event);
    EndDrag();
    work_.flags &= uint16_t(~(flag | kPressed | kConsumed));
}

void CanvasController::ToolChanged(const PointerEvent &at)
{
    const uint8_t group = modes_.Current().group;
    if (group == groupInUse_)
        return;
    ToolHandler &left = Handler(groupInUse_);
    // The old handler first finishes a held left or middle drag as its release would. Cancel then
    // always follows, giving up any figure it was building.
    if (dragging_ == &left && (work_.flags & (kLeft | kMiddle)) && !(work_.flags & kConsumed))
        left.Release(Offset(at));
    left.Cancel();
    if (dragging_ == &left)
        EndDrag();
    work_.flags &= uint16_t(~(kButtons | kPressed | kMoved | kConsumed | kClickFigure));
    groupInUse_ = group;
}

void CanvasController::Key(CanvasKey key, uint8_t, bool autoRepeat)
{
    // Auto-repeated keys do nothing, so holding a key acts only once.
    if (autoRepeat)
        return;
    TPaper &paper = work_.paper;
    switch (key) {
    case CanvasKey::ZoomIn:
    case CanvasKey::ZoomOut:
        work_.window.ZoomAtCentre(key == CanvasKey::ZoomIn);
        return;
    case CanvasKey::Backspace:
    case CanvasKey::Delete:
        if (!EditAllowed())
            return;
        // With selected content the key erases only that content; otherwise the whole active layer
        // is cleared.
        if (work_.SelectionHasContent())
            paper.EraseSelection(work_.image, work_.pen, true);
        else
            paper.ClearLayer(work_.image, paper.ActiveLayerIndex(), true);
        return;
    case CanvasKey::Insert:
        if (EditAllowed())
            paper.FillLayer(work_.image, work_.pen, work_.pen.color(), true);
        return;
    case CanvasKey::ToggleSelectionEnabled:
    case CanvasKey::ToggleSelectionShown:
        if (EditAllowed())
            RunPictureCommand(key == CanvasKey::ToggleSelectionEnabled ? ActionId::SelectEnable : ActionId::SelectVisible, paper,
                              work_.image, work_.pen);
        return;
    case CanvasKey::Escape:
    case CanvasKey::Space: {
        // The handler of the drag in progress gets the key before the current group's handler. Its
        // true answer cancels the drag.
        ToolHandler &tool = dragging_ ? *dragging_ : Handler(modes_.Current().group);
        if (tool.Key(key))
            CancelDrag();
        return;
    }
    case CanvasKey::Other:
        return;
    }
}

std::vector<ToolOverlay> CanvasController::Overlays() const
{
    std::vector<ToolOverlay> overlays;
    // Overlays are collected from every handler, not only the current one, in group order; empty
    // ones are skipped.
    for (const std::unique_ptr<ToolHandler> &handler : handlers_)
        if (ToolOverlay overlay = handler->Overlay(); !overlay.points.empty())
            overlays.push_back(std::move(overlay));
    return overlays;
}

// The shift always comes from the move group's handler, whichever tool is current.
SPoint CanvasController::SelectionShift() const { return Handler(tool_group::kMove).SelectionShift(); }

} // namespace pv
