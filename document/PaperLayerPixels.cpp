// The pixel operations on one layer (and on every visible layer) of the paper: clearing,
// the layer's alpha filled or inverted, the flips, the half turn and the negative, the quarter
// and free rotations, scaling, and moving the layer (with the selection, too).
#include "document/TPaper.h"

#include "document/LayerResample.h"
#include "document/LayerTransforms.h"

#include <algorithm>
#include <cmath>

namespace pv {

using events::PacketId;

namespace {

// Pixel edits of one layer, or of every visible layer. Edits that keep the image's size change it
// in place: they record the event, push a whole-image region undo, set the modified flag, change
// the pixels and refresh through LayerPixelsChanged. Quarter and free rotation, scaling, and moves
// that uncover paper instead build a replacement layer and pass it to ReplaceLayer with an
// event-writing function. A move that leaves the paper covered only shifts the layer's offset, and
// the selection mask's offset with it when one is given.
constexpr const char *kLayerCommandFailed = "Failed to execute layer command!";

// The layer's full image rectangle in its own coordinates, used as the region for whole-layer
// transforms and undo records.
SExtent WholeImage(const CLayerData &layer) { return {0, 0, layer.Image()->Width(), layer.Image()->Height()}; }

} // namespace

// Shared tail of every in-place pixel edit. index must name a layer, since it is dereferenced
// unchecked.
void TPaper::LayerPixelsChanged(TFlowImage &image, int32_t index)
{
    CLayerData &layer = *LayerAt(index);
    layer.UpdateThumbnail();
    PrepareWorkImage(image, index, true);
    RecomposeAll();
    host_.RefreshLayerWindow();
}

bool TPaper::ClearLayer(TFlowImage &image, int32_t index, bool record)
{
    CLayerData *layer = LayerAt(index);
    if (!layer || !layer->Image())
        return false;
    if (record) {
        events_->RecordDocumentCommand<PacketId::ClearLayer>({uint16_t(index), uint16_t(index)});
        PushRegionUndo(index, WholeImage(*layer), UndoKind::ClearLayer);
        SetModified(true);
    }
    // Clearing fills with the blend mode's fill colour rather than writing zeros.
    ClearToModeFill(*layer);
    LayerPixelsChanged(image, index);
    return true;
}

bool TPaper::FillLayerAlpha(TFlowImage &image, int32_t index, uint8_t value, bool record)
{
    CLayerData *layer = LayerAt(index);
    if (!layer || !layer->Image())
        return false;
    if (record) {
        // The second event field carries the alpha value, where most commands here repeat the
        // index.
        events_->RecordDocumentCommand<PacketId::FillLayerMask>({uint16_t(index), value});
        PushRegionUndo(index, WholeImage(*layer), UndoKind::AlphaChange);
        SetModified(true);
    }
    layer->SetAlphaOfWholeImage(value);
    LayerPixelsChanged(image, index);
    return true;
}

bool TPaper::TransformLayer(TFlowImage &image, int32_t index, UndoKind kind, bool record)
{
    CLayerData *layer = LayerAt(index);
    // Only kinds from FlipHorizontal to InvertAlpha pass; the check depends on the order of the
    // UndoKind enumeration.
    if (!layer || !layer->Image() || kind < UndoKind::FlipHorizontal || kind > UndoKind::InvertAlpha)
        return false;
    // Unlike the other in-place edits, the pixels change first and the event and undo follow. A
    // transform that fails therefore leaves nothing recorded.
    if (!TransformLayerImage(*layer, kind, WholeImage(*layer))) {
        Messages().Warning(kLayerCommandFailed);
        return false;
    }
    if (record) {
        const events::IndexPairRecord event{uint16_t(index), uint16_t(index)};
        switch (kind) {
        case UndoKind::FlipHorizontal: events_->RecordDocumentCommand<PacketId::LayerFlipHorizontal>(event); break;
        case UndoKind::FlipVertical: events_->RecordDocumentCommand<PacketId::LayerFlipVertical>(event); break;
        case UndoKind::HalfTurn: events_->RecordDocumentCommand<PacketId::LayerRotate180>(event); break;
        case UndoKind::Negative: events_->RecordDocumentCommand<PacketId::LayerInvert>(event); break;
        // Any other kind in the accepted range is recorded as InvertLayerMask with a zero second
        // field.
        default: events_->RecordDocumentCommand<PacketId::InvertLayerMask>({uint16_t(index), 0}); break;
        }
        // The region record is pushed after the change, and only when an undo store exists.
        if (undo_)
            Pushed(undo_->PushRegionRecord(*layer, WholeImage(*layer), kind));
        SetModified(true);
    }
    LayerPixelsChanged(image, index);
    return true;
}

// Returns false when there is no active layer or when kind is not a visible-layers kind.
bool TPaper::TransformVisible(TFlowImage &image, UndoKind kind, bool record)
{
    // SingleLayerTransform maps a visible-layers kind to its per-layer kind. Getting the same kind
    // back means kind is not a visible-layers operation.
    const UndoKind single = SingleLayerTransform(kind);
    if (single == kind || !ActiveLayer())
        return false;
    bool ok = true;
    for (int32_t i = 0; i < LayerCount(); ++i)
        if (LayerAt(i)->visible && LayerAt(i)->Image())
            ok = TransformLayerImage(*LayerAt(i), single, WholeImage(*LayerAt(i))) && ok;
    if (!ok) {
        Messages().Warning(kLayerCommandFailed);
        return false;
    }
    if (record) {
        switch (kind) {
        case UndoKind::FlipVisibleHorizontal: events_->RecordDocumentCommand<PacketId::VisibleFlipHorizontal>({}); break;
        case UndoKind::FlipVisibleVertical: events_->RecordDocumentCommand<PacketId::VisibleFlipVertical>({}); break;
        case UndoKind::HalfTurnVisible: events_->RecordDocumentCommand<PacketId::VisibleRotate180>({}); break;
        default: events_->RecordDocumentCommand<PacketId::VisibleInvert>({}); break;
        }
        if (undo_)
            Pushed(undo_->PushRegionRecord(*ActiveLayer(), WholeImage(*ActiveLayer()), kind));
        SetModified(true);
    }
    for (int32_t i = 0; i < LayerCount(); ++i)
        LayerAt(i)->UpdateThumbnail();
    // Several layers changed, so StackChanged refreshes the layer and preview windows as well as
    // the composite.
    StackChanged(image, ActiveLayerIndex());
    return true;
}

bool TPaper::RotateLayer90(TFlowImage &image, int32_t index, bool clockwise, bool record)
{
    const CLayerData *layer = LayerAt(index);
    if (!layer || !layer->Image())
        return false;
    // The rotated layer is built against the paper size as a new layer. The original stays in the
    // stack until ReplaceLayer swaps it out.
    std::unique_ptr<CLayerData> turned = pv::RotateLayer90({width_, height_}, *layer, clockwise);
    if (!turned) {
        Messages().Warning(kLayerCommandFailed);
        return false;
    }
    return ReplaceLayer(image, index, std::move(turned), UndoKind::LayerResampled, RecordIf(record, [&] {
        if (clockwise)
            events_->RecordDocumentCommand<PacketId::LayerRotateRight>({uint16_t(index), 0});
        else
            events_->RecordDocumentCommand<PacketId::LayerRotateLeft>({uint16_t(index), 0});
    }));
}

bool TPaper::RotateLayer(TFlowImage &image, int32_t index, int32_t centidegrees, bool record)
{
    const CLayerData *layer = LayerAt(index);
    if (!layer || !layer->Image())
        return false;
    // The angle comes in hundredths of a degree, so 4550 turns by 45.5 degrees. The event stores
    // the integer as given.
    std::unique_ptr<CLayerData> turned = pv::RotateLayer({width_, height_}, *layer, double(centidegrees) / 100.0);
    if (!turned) {
        Messages().Warning(kLayerCommandFailed);
        return false;
    }
    return ReplaceLayer(image, index, std::move(turned), UndoKind::LayerResampled, RecordIf(record, [&] {
        events_->RecordDocumentCommand<PacketId::LayerRotate>({uint16_t(index), uint16_t(index), centidegrees, 0});
    }));
}

bool TPaper::ScaleLayer(TFlowImage &image, int32_t index, int32_t newWidth, int32_t newHeight, bool record)
{
    const CLayerData *layer = LayerAt(index);
    // Each new side must be in 1..kMaxLayerSide.
    if (!layer || !layer->Image() || newWidth < 1 || newHeight < 1 || newWidth > kMaxLayerSide || newHeight > kMaxLayerSide)
        return false;
    std::unique_ptr<CLayerData> scaled = ZoomLayer({width_, height_}, *layer, newWidth, newHeight);
    if (!scaled) {
        Messages().Warning(kLayerCommandFailed);
        return false;
    }
    return ReplaceLayer(image, index, std::move(scaled), UndoKind::LayerResampled, RecordIf(record, [&] {
        events_->RecordDocumentCommand<PacketId::LayerScale>({uint16_t(index), uint16_t(index), newWidth, newHeight});
    }));
}

// Shifts the layer's paper rectangle by (dx, dy) and sets bit 1 when paper is uncovered
// horizontally and bit 2 when vertically. With bits 0 no copy is made and nullptr comes back;
// nullptr with bits set means the copy failed.
std::unique_ptr<CLayerData> TPaper::MovedLayer(const CLayerData &layer, int32_t dx, int32_t dy, uint8_t &bits) const
{
    const SEdgeRect r = layer.ImageRectOnPaper();
    const SEdgeRect moved{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    // For example, take an 800x600 paper and a layer exactly covering it, moved by dx 50. That
    // gives moved {50, 0, 850, 600} and bits 1. The union is {0, 0, 850, 600}, so the new image is
    // 850x600 with the old pixels starting at x 50.
    bits = uint8_t((moved.left > 0 || moved.right < width_ ? 1 : 0) | (moved.top > 0 || moved.bottom < height_ ? 2 : 0));
    if (bits == 0)
        return nullptr;
    const SEdgeRect all{std::min(moved.left, 0), std::min(moved.top, 0), std::max(moved.right, width_),
                        std::max(moved.bottom, height_)};
    // The old pixels keep their place in the new image relative to the moved window.
    std::unique_ptr<CLayerData> rebuilt = layer.ResizedCopy(all.right - all.left, all.bottom - all.top,
                                                            {moved.left - all.left, moved.top - all.top});
    if (rebuilt) {
        // The offset is the negated top-left of the union; a union starting at x -40 gives offsetX
        // 40.
        rebuilt->offsetX = -all.left;
        rebuilt->offsetY = -all.top;
        rebuilt->FitThumbnail(CLayerMngr::kThumbnailBox, CLayerMngr::kThumbnailBox);
        rebuilt->UpdateThumbnail();
    }
    return rebuilt;
}

bool TPaper::MoveLayer(TFlowImage &image, int32_t index, int32_t dx, int32_t dy, bool record)
{
    // A plain move with no mask.
    return MoveLayerAndMask(image, index, dx, dy, -1, record);
}

bool TPaper::MoveLayerWithSelection(TFlowImage &image, int32_t index, int32_t dx, int32_t dy, int32_t maskIndex, bool record)
{
    // A negative maskIndex means the current mask while selections are enabled, and no mask
    // otherwise. An explicit index must name an existing mask.
    if (maskIndex < 0)
        maskIndex = selectionEnabled ? masks_->CurrentIndex() : -1;
    else if (!masks_->At(maskIndex))
        return false;
    const CMaskData *mask = masks_->At(maskIndex);
    // A mask with nothing in it turns the call into a plain move.
    return MoveLayerAndMask(image, index, dx, dy, mask && mask->IsPresent() ? maskIndex : -1, record);
}

bool TPaper::CutSelection(TFlowImage &image, int32_t index, int32_t maskIndex, bool record)
{
    CLayerData *layer = LayerAt(index);
    // Here a negative index takes the current mask whether or not selections are enabled.
    if (maskIndex < 0)
        maskIndex = masks_->CurrentIndex();
    const CMaskData *mask = masks_->At(maskIndex);
    if (!layer || !layer->Image() || !mask || !mask->IsPresent())
        return false;
    if (record) {
        events_->RecordDocumentCommand<PacketId::CutLayer>({uint16_t(index), uint16_t(maskIndex)});
        // The undo kind is AlphaChange, the same as FillLayerAlpha uses.
        PushRegionUndo(index, WholeImage(*layer), UndoKind::AlphaChange);
        SetModified(true);
    }
    CutByMask(*layer, *mask, 1);
    LayerPixelsChanged(image, index);
    return true;
}

bool TPaper::MoveLayerAndMask(TFlowImage &image, int32_t index, int32_t dx, int32_t dy, int32_t maskIndex, bool record)
{
    CLayerData *layer = LayerAt(index);
    // Zero moves are refused and each axis is limited to kMaxLayerSide. The int64_t cast keeps
    // std::abs defined for the lowest int32_t.
    if (!layer || !layer->Image() || (dx == 0 && dy == 0) || std::abs(int64_t(dx)) > kMaxLayerSide ||
        std::abs(int64_t(dy)) > kMaxLayerSide)
        return false;
    // Only the with-selection events use this field; no mask (-1) is written as 0.
    const uint16_t selection = uint16_t(std::max(maskIndex, 0));
    uint8_t bits = 0;
    std::unique_ptr<CLayerData> rebuilt = MovedLayer(*layer, dx, dy, bits);
    if (bits != 0 && !rebuilt) {
        Messages().Warning(kLayerCommandFailed);
        return false;
    }
    // The mask moves whole, also where it leaves the paper, so that moving back (or undoing)
    // gives it back as it was.
    const CMaskData *mask = nullptr;
    if (maskIndex >= 0) {
        // The mask's offset is shifted by the same amounts as the layer's offset below.
        masks_->At(maskIndex)->ox -= dx;
        masks_->At(maskIndex)->oy -= dy;
        MasksChanged();
        mask = masks_->At(maskIndex);
    }
    if (rebuilt) {
        // The mask's serial goes into the undo values with the deltas, and is 0 when no mask
        // moves.
        const int32_t maskSerial = mask ? mask->serial : 0;
        return ReplaceLayer(image, index, std::move(rebuilt),
                            mask ? UndoKind::LayerTransformWithMask : UndoKind::LayerTransform, RecordIf(record, [&] {
                                if (mask)
                                    events_->RecordDocumentCommand<PacketId::TransformLayerWithSelection>(
                                        {uint16_t(index), selection, {dx, dy}, bits});
                                else
                                    events_->RecordDocumentCommand<PacketId::TransformLayer>({uint16_t(index), bits, 0, dx, dy});
                            }),
                            {dx, dy, maskSerial, 0});
    }
    if (record) {
        if (mask)
            events_->RecordDocumentCommand<PacketId::MoveLayerWithSelection>({uint16_t(index), selection, {dx, dy}});
        else
            events_->RecordDocumentCommand<PacketId::MoveLayer>({uint16_t(index), 0, 0, dx, dy});
    }
    // Only the plain move keeps the old offsets in its undo values; the mask move keeps the deltas
    // and the mask serial instead.
    const UndoValues before{layer->offsetX, layer->offsetY, 0, 0};
    layer->offsetX -= dx;
    layer->offsetY -= dy;
    if (record) {
        if (mask)
            PushAttributeUndo(layer, UndoKind::LayerAndMaskOffset, {dx, dy, mask->serial, 0});
        else
            PushAttributeUndo(layer, UndoKind::LayerOffset, before);
        SetModified(true);
    }
    // Unlike LayerPixelsChanged, this offset-only path does not refresh the layer window.
    layer->UpdateThumbnail();
    PrepareWorkImage(image, index, true);
    RecomposeAll();
    return true;
}

} // namespace pv
