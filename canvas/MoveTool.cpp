// The move group: a drag moves the active layer, the selection or both (shown without a record
// while dragging, recorded as one step at the release), draws the gradation along its line, or
// crops the picture to its rectangle; the cut rectangle is only drawn.
#include "canvas/ToolHandlers.h"

#include "canvas/OptionLines.h"
#include "tools/GradationTool.h"

#include <algorithm>
#include <cmath>

namespace pv {

using namespace sub_mode;

namespace {

// Shown when MoveLayer or MoveLayerWithSelection fails at the release.
constexpr const char *kLayerMoveFailed = "ﾚｲﾔ移動に失敗しました！";

bool IsZero(SPoint d) { return d.x == 0 && d.y == 0; }

} // namespace

// The sub mode is taken once at the press and used until the release, and the per-drag state is
// cleared first. A layer moves only when the active layer has an image. SuspendSmooth here is
// undone by RestoreSmooth in Release or Cancel. PrepareLayerDrag fills drag_ for the window's
// client size.
void MoveTool::Press(const PointerEvent &event)
{
    subMode_ = work_.modes.SubModeOf(tool_group::kMove);
    movingLayer_ = movingSelection_ = false;
    selectionShift_ = {};
    TPaper &paper = work_.paper;
    switch (subMode_) {
    case kMoveLayer:
    case kMoveLayerAndSelection:
    case kMoveSelection:
        if (subMode_ != kMoveSelection && paper.ActiveLayer() && paper.ActiveLayer()->Image()) {
            movingLayer_ = true;
            layerIndex_ = paper.ActiveLayerIndex();
            startOffset_ = {paper.ActiveLayer()->offsetX, paper.ActiveLayer()->offsetY};
            work_.SuspendSmooth();
            work_.paper.PrepareLayerDrag(layerIndex_, work_.window.ClientWidth(), work_.window.ClientHeight(), drag_);
        }
        // The selection moves only in the two modes that include it, and only when it has content.
        movingSelection_ = subMode_ != kMoveLayer && work_.SelectionHasContent();
        if (movingLayer_ || movingSelection_)
            work_.ShowTexts({}, PixelDistanceLine(0, 0));
        break;
    case kGradation: {
        const SFillPoint p = work_.PaperPoint(event);
        figure_.Start(FigureKind::Line, p);
        work_.ShowTexts(PositionLine(p.x, p.y), PositionLine(p.x, p.y));
        break;
    }
    case kCrop:
    case kCut: {
        const SPoint p = work_.PaperPixel(work_.Snapped(event));
        figure_.Start(FigureKind::Rectangle, {float(p.x), float(p.y)});
        work_.ShowTexts(PixelPositionLine(p.x, p.y), PixelDistanceLine(0, 0));
        break;
    }
    default:
        break;
    }
}

// The offset is the start offset minus the distance from the press, so drags never add up. For
// example, start (10,5) and distance (3,-2) give (7,7). The layer is looked up again by its saved
// index, and nothing happens if it is gone.
void MoveTool::DragLayer(SPoint distance)
{
    CLayerData *layer = work_.paper.LayerAt(layerIndex_);
    if (!layer)
        return;
    layer->offsetX = startOffset_.x - distance.x;
    layer->offsetY = startOffset_.y - distance.y;
    ShowLayer();
}

void MoveTool::ShowLayer()
{
    // A view changed by auto-scrolling gets its cache made again.
    work_.paper.ShowLayerDrag(layerIndex_, work_.window.ClientWidth(), work_.window.ClientHeight(), drag_);
}

// Ctrl squares the corner against the first point. The size shown comes from CropRectangle(0), so
// Shift's check against the paper never affects it.
void MoveTool::FollowRectangle(const PointerEvent &event)
{
    const SPoint p = work_.PaperPixel(work_.Snapped(event));
    SFillPoint corner{float(p.x), float(p.y)};
    if (event.modifiers & modifier::kCtrl)
        corner = Squared(figure_.First(), corner);
    figure_.Follow(corner);
    const SEdgeRect rect = CropRectangle(0);
    work_.ShowTexts(PixelPositionLine(int32_t(figure_.First().x), int32_t(figure_.First().y)),
                    PixelDistanceLine(rect.right - rect.left, rect.bottom - rect.top));
}

// The distance is measured from the snapped press point, not from the last event. A drag in a move
// mode with nothing to move returns before auto-scrolling.
void MoveTool::Drag(const PointerEvent &event)
{
    if (event.SamePlace(work_.last))
        return;
    switch (subMode_) {
    case kMoveLayer:
    case kMoveSelection:
    case kMoveLayerAndSelection: {
        if (!movingLayer_ && !movingSelection_)
            return;
        const PointerEvent at = work_.Snapped(event), from = work_.Snapped(work_.press);
        const SPoint d = work_.PaperDistance(at.x - from.x, at.y - from.y);
        if (movingLayer_)
            DragLayer(d);
        if (movingSelection_) {
            // The selection's shift is kept in window units for the overlay, while the layer uses
            // the paper distance.
            selectionShift_ = work_.WindowDistance(d);
            work_.window.OverlayChanged();
        }
        work_.ShowTexts({}, PixelDistanceLine(d.x, d.y));
        break;
    }
    case kGradation: {
        const SFillPoint start = figure_.First();
        SFillPoint end = work_.PaperPoint(event);
        if (event.modifiers & modifier::kCtrl)
            end = SnappedTo15Degrees(start, end);
        figure_.Follow(end);
        work_.ShowTexts(PositionLine(start.x, start.y), PositionLine(end.x, end.y));
        work_.window.OverlayChanged();
        break;
    }
    case kCrop:
    case kCut:
        FollowRectangle(event);
        work_.window.OverlayChanged();
        break;
    default:
        return;
    }
    work_.AutoScroll(event);
}

// Both corners are truncated to whole pixels and sorted. With Shift, a rectangle for which
// IntersectEdge gives false against the paper's bounds becomes empty, which Release then skips.
SEdgeRect MoveTool::CropRectangle(uint8_t modifiers) const
{
    const SFillPoint a = figure_.First(), b = figure_.Last();
    SEdgeRect rect{int32_t(std::min(a.x, b.x)), int32_t(std::min(a.y, b.y)), int32_t(std::max(a.x, b.x)),
                   int32_t(std::max(a.y, b.y))};
    if ((modifiers & modifier::kShift) && !IntersectEdge(rect, {0, 0, work_.paper.Width(), work_.paper.Height()}))
        return {};
    // A picture grows no larger than a canvas may be; the corner dragged gives way.
    const int32_t most = TPaper::kMaxCanvasSide;
    // The limit keeps the corner the drag began at. For example, with a.x 500 dragged left past
    // the limit M, rect.left becomes 500 - M.
    if (rect.right - rect.left > most) {
        if (b.x < a.x)
            rect.left = rect.right - most;
        else
            rect.right = rect.left + most;
    }
    if (rect.bottom - rect.top > most) {
        if (b.y < a.y)
            rect.top = rect.bottom - most;
        else
            rect.bottom = rect.top + most;
    }
    return rect;
}

void MoveTool::Release(const PointerEvent &event)
{
    work_.RestoreSmooth();
    work_.ClearTexts();
    TPaper &paper = work_.paper;
    // A release at the press point counts as no move, and gives a zero distance below.
    const bool moved = !event.SamePlace(work_.press);
    switch (subMode_) {
    case kMoveLayer:
    case kMoveSelection:
    case kMoveLayerAndSelection: {
        const PointerEvent at = work_.Snapped(event), from = work_.Snapped(work_.press);
        const SPoint d = moved ? work_.PaperDistance(at.x - from.x, at.y - from.y) : SPoint{};
        const bool layer = movingLayer_, selection = movingSelection_;
        // The move itself shows the layer at its new place; otherwise it is shown back where
        // it was.
        const bool shownBack = PutBack(IsZero(d) || !layer);
        if (IsZero(d))
            break;
        if (layer) {
            const bool done = selection ? paper.MoveLayerWithSelection(work_.image, layerIndex_, d.x, d.y, -1, true)
                                        : paper.MoveLayer(work_.image, layerIndex_, d.x, d.y, true);
            // Here PutBack was called with show false, so it has drawn nothing. On failure the
            // whole picture is recomposed so the layer appears back at its start.
            if (!done) {
                paper.Messages().Warning(kLayerMoveFailed);
                if (!shownBack)
                    paper.RecomposeAll();
            }
        } else if (selection) {
            // A selection-only move is recorded as one SelectionOffset mask command, with the
            // distance in its last two fields.
            paper.MaskCommand(events::PacketId::SelectionOffset, {0, 0, d.x, d.y}, true);
        }
        break;
    }
    case kGradation:
        if (moved && figure_.Active())
            if (const CGradObj *entry = work_.window.CurrentGradation()) {
                const CLayerData *layer = paper.ActiveLayer();
                const SPoint offset = layer ? SPoint{layer->offsetX, layer->offsetY} : SPoint{};
                // The gradation's ends are moved by the active layer's offset. For example, offset
                // (20,-10) and a first point of (5,5) give (25,-5). The paper is filled only when
                // ApplyGradationDrag answers Fill, and Shift is passed on to it.
                const SFillPoint a{figure_.First().x + float(offset.x), figure_.First().y + float(offset.y)};
                const SFillPoint b{figure_.Last().x + float(offset.x), figure_.Last().y + float(offset.y)};
                if (ApplyGradationDrag(paper.gradation, *entry, a.x, a.y, b.x, b.y, event.modifiers & modifier::kShift) ==
                    GradationDrag::Fill)
                    paper.FillGradation(work_.image, work_.pen, a, b, true);
            }
        break;
    case kCrop:
        if (moved && figure_.Active()) {
            // Only the crop passes the release's modifiers, so Shift's check against the paper
            // applies here alone. A rectangle with no area is skipped.
            const SEdgeRect rect = CropRectangle(event.modifiers);
            if (rect.right > rect.left && rect.bottom > rect.top)
                paper.Crop(work_.image, rect, true);
        }
        break;
    default:
        break;
    }
    // The figure is dropped in every sub mode, and the overlay is asked to repaint.
    figure_.Cancel();
    work_.window.OverlayChanged();
}

// The return tells whether the layer was redrawn, so the caller knows if it must recompose. The
// drag cache is reset whenever a layer was moving.
bool MoveTool::PutBack(bool show)
{
    bool shown = false;
    if (movingLayer_) {
        if (CLayerData *layer = work_.paper.LayerAt(layerIndex_)) {
            const bool shifted = layer->offsetX != startOffset_.x || layer->offsetY != startOffset_.y;
            layer->offsetX = startOffset_.x;
            layer->offsetY = startOffset_.y;
            if (shifted && show) {
                ShowLayer();
                shown = true;
            }
        }
        drag_ = LayerDragCache{};
    }
    if (movingSelection_) {
        selectionShift_ = {};
        work_.window.OverlayChanged();
    }
    movingLayer_ = movingSelection_ = false;
    return shown;
}

bool MoveTool::TakesRightButton() const
{
    return work_.modes.SubModeOf(tool_group::kMove) == kGradation && work_.settings.useRBtnColPicker;
}

// The same test as TakesRightButton is made again, so a right press in another mode does nothing.
void MoveTool::RightPress(const PointerEvent &event)
{
    if (work_.modes.SubModeOf(tool_group::kMove) == kGradation && work_.settings.useRBtnColPicker)
        work_.PickColour(event, event.modifiers & modifier::kShift);
}

// Escape is claimed only while the left or middle button is down and the pointer has moved.
bool MoveTool::Key(CanvasKey key)
{
    return key == CanvasKey::Escape && (work_.flags & (input_flag::kLeft | input_flag::kMiddle)) &&
           (work_.flags & input_flag::kMoved);
}

void MoveTool::Cancel()
{
    // Called with show true, so a shifted layer is drawn back at its start.
    PutBack(true);
    figure_.Cancel();
    work_.RestoreSmooth();
    work_.ClearTexts();
    work_.window.OverlayChanged();
}

ToolOverlay MoveTool::Overlay() const
{
    if (!figure_.Active())
        return {};
    if (subMode_ == kGradation)
        return work_.OverlayOf(figure_.Points(), false);
    // The crop or cut outline is the size-limited rectangle without Shift's check.
    const SEdgeRect rect = CropRectangle(0);
    return work_.OverlayOf(RectangleOutline({float(rect.left), float(rect.top)}, {float(rect.right), float(rect.bottom)}), true);
}

} // namespace pv
