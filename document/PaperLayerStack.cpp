// The layer stack operations of the paper: adding (plain and named), deleting, duplicating,
// moving in the stack, merging down (by the current and the older rule), merging the visible
// layers and cutting a layer's hidden area. What can fail is made before the event is
// written, so a recording never holds an operation that did not happen; an operation that
// still fails afterwards takes its event back.
#include "document/TPaper.h"

#include "document/LayerResample.h"
#include "raster/SLayerParam.h"

#include <algorithm>
#include <new>

namespace pv {

using events::PacketId;

namespace {

// Changes to the layer stack: adding, deleting, duplicating, reordering, merging, and replacing a
// layer by a rebuilt copy. InsertNewLayer and ReplaceLayer carry the common sequence for several
// callers. Each takes an event-writing function whose presence also turns on the undo push and the
// modified flag, so passing none gives a silent, unrecorded change. Layers taken out of the stack
// move into the UndoKeep of a structure undo record, or are destroyed when nothing is recorded.
// Every path ends in StackChanged, which picks the active layer and refreshes the views.
constexpr const char *kOutOfMemory = "ﾒﾓﾘ不足により正常に実行できませんでした！";
// Shown by MergeVisible for exceptions other than bad_alloc.
constexpr const char *kException = "例外の発生により正常に実行できませんでした！";

// Packs visibility and protection into the event's flag word; both callers pass protect false.
uint16_t LayerFlags(bool visible, bool protect)
{
    return uint16_t((visible ? events::layer_flags::kVisible : 0) | (protect ? events::layer_flags::kProtection : 0));
}

} // namespace

// Acts only while recording.
void TPaper::WithdrawEvent()
{
    if (!Recording())
        return;
    events_->WithdrawStep();
    // The step's push dropped what the recorder could redo; the pictures' side goes too.
    while (undo_ && undo_->CanRedo())
        undo_->DropRedo();
}

// Pushed reports whether the store took the record. When it refuses, the whole undo history is
// cleared.
void TPaper::PushStructureUndo(UndoKind kind, int32_t layerSerial, UndoKeep keep, UndoValues values,
                               std::vector<uint8_t> bytes, std::vector<int32_t> numbers)
{
    if (undo_ && !Pushed(undo_->PushStructureRecord(kind, layerSerial, std::move(keep), values, std::move(bytes),
                                                    std::move(numbers))))
        ClearUndo(); // what the record would have kept is freed with it
}

void TPaper::ClearToModeFill(CLayerData &layer) const
{
    // The top byte of the mode's fill colour is cleared. The older engine then sets it to 0xFF, so
    // 0x80FFFFFF becomes 0x00FFFFFF on the current engine and 0xFFFFFFFF on the older one.
    const uint32_t fill = LayerParam(layer.Mode()).fillColour & 0x00FFFFFF;
    layer.Image()->SetEveryTile(UsesCurrentEngine() ? fill : fill | 0xFF000000);
    layer.UpdateThumbnail();
}

void TPaper::StackChanged(TFlowImage &image, int32_t select)
{
    // select is clamped into 0..LastLayerIndex(), so an index past the top after a delete lands on
    // the top layer.
    layers_->SetActive(std::clamp(select, 0, LastLayerIndex()));
    events_->ForgetCurrent();
    PrepareWorkImage(image, ActiveLayerIndex(), true);
    RecomposeAll();
    host_.RefreshLayerWindow();
    host_.RefreshPreviewWindow();
}

// The event is written before the insert, so its fields see the stack as it was. A failed insert
// takes the event back and returns -1. index is clamped to 0..LayerCount(), so -1 inserts at the
// bottom and anything past the top appends.
int32_t TPaper::InsertNewLayer(TFlowImage &image, int32_t index, std::unique_ptr<CLayerData> layer,
                               const std::string &layerName, const std::function<void()> &recordEvent)
{
    if (recordEvent)
        recordEvent();
    const int32_t at = layers_->InsertExisting(std::clamp(index, 0, LayerCount()), std::move(layer));
    if (at < 0) {
        WithdrawEvent();
        return -1;
    }
    // Every new layer moves the default-name counter on, named or not, so that later default
    // names agree in a replay.
    layers_->NameFromCounter(at, 1);
    // An empty name keeps the default name the counter just gave.
    if (!layerName.empty())
        LayerAt(at)->name = layerName;
    if (recordEvent) {
        // The undo record for a new layer keeps no layer, only the new layer's serial.
        PushStructureUndo(UndoKind::NewLayer, layers_->SerialAt(at), {});
        SetModified(true);
    }
    StackChanged(image, at);
    return at;
}

// Returns null with no warning for a full stack or refused arguments (mode outside
// 0..kLayerModeCount-1, a side below 1). When MakeLayer fails, it returns null with the
// out-of-memory warning.
std::unique_ptr<CLayerData> TPaper::MakeNewLayer(int32_t index, int32_t width, int32_t height, int mode, uint8_t opacity,
                                                 bool visible) const
{
    if (!layers_->CanAdd() || mode < 0 || mode >= kLayerModeCount || width < 1 || height < 1)
        return nullptr;
    // The flag passed to MakeLayer is true only on the older engine.
    std::unique_ptr<CLayerData> layer = layers_->MakeLayer(index, width, height, mode, !UsesCurrentEngine(), opacity, visible);
    if (!layer)
        Messages().Warning(kOutOfMemory);
    return layer;
}

int32_t TPaper::AddLayer(TFlowImage &image, int32_t index, int32_t width, int32_t height, int mode, uint8_t opacity,
                         bool visible, bool record)
{
    std::unique_ptr<CLayerData> layer = MakeNewLayer(index, width, height, mode, opacity, visible);
    if (!layer)
        return -1;
    ClearToModeFill(*layer);
    return InsertNewLayer(image, index, std::move(layer), {}, RecordIf(record, [&] {
        events_->RecordDocumentCommand<PacketId::NewLayer>(
            {uint16_t(index), width, height, uint8_t(mode), opacity, LayerFlags(visible, false)});
    }));
}

int32_t TPaper::AddLayerNamed(TFlowImage &image, int32_t index, int32_t width, int32_t height, int mode, uint8_t opacity,
                              uint32_t fillColour, const std::string &layerName, bool visible, bool record)
{
    std::unique_ptr<CLayerData> layer = MakeNewLayer(index, width, height, mode, opacity, visible);
    if (!layer)
        return -1;
    // The given colour is used as is, with none of ClearToModeFill's engine adjustment.
    layer->Image()->SetEveryTile(fillColour);
    layer->UpdateThumbnail();
    return InsertNewLayer(image, index, std::move(layer), layerName, RecordIf(record, [&] {
        events::NewLayerNamedRecord event{uint16_t(index), width, height, uint8_t(mode), opacity, LayerFlags(visible, false),
                                          fillColour, layerName};
        events_->RecordDocumentCommand<PacketId::NewLayerNamed>(event);
    }));
}

int32_t TPaper::AddLayerOnTop(TFlowImage &image, int mode)
{
    // No event function is passed below, so this add writes no event, pushes no undo and leaves
    // the modified flag as it was.
    std::unique_ptr<CLayerData> layer = MakeNewLayer(LayerCount(), width_, height_, mode, 255, true);
    if (!layer)
        return -1;
    ClearToModeFill(*layer);
    return InsertNewLayer(image, LayerCount(), std::move(layer), {}, {});
}

bool TPaper::DeleteLayer(TFlowImage &image, int32_t index, bool record)
{
    // The last remaining layer cannot be deleted.
    if (!LayerAt(index) || LayerCount() < 2)
        return false;
    if (record)
        events_->RecordDocumentCommand<PacketId::DeleteLayer>({uint16_t(index), uint16_t(index)});
    // When recording, the detached layer moves into the undo record; otherwise it is destroyed
    // when the method returns.
    std::unique_ptr<CLayerData> gone = layers_->Detach(index);
    if (record) {
        UndoKeep keep;
        const int32_t serial = gone->serial;
        keep.layer = std::move(gone);
        PushStructureUndo(UndoKind::DeleteLayer, serial, std::move(keep));
        SetModified(true);
    }
    StackChanged(image, ActiveLayerIndex());
    return true;
}

bool TPaper::DuplicateLayer(TFlowImage &image, int32_t index, bool record)
{
    const CLayerData *source = LayerAt(index);
    if (!source || !source->Image() || !layers_->CanAdd())
        return false;
    std::unique_ptr<CLayerData> copy;
    try {
        // An allocation failure in the constructor leaves copy null and joins the CreateAsCopyOf
        // failure path below.
        copy = std::make_unique<CLayerData>(index + 1, !UsesCurrentEngine());
    } catch (const std::bad_alloc &) {
    }
    if (!copy || !copy->CreateAsCopyOf(*source)) {
        Messages().Warning(kOutOfMemory);
        return false;
    }
    copy->FitThumbnail(CLayerMngr::kThumbnailBox, CLayerMngr::kThumbnailBox);
    copy->UpdateThumbnail();
    // The name is copied out before the layer moves, and passed on so InsertNewLayer writes it
    // back over the default name from the counter.
    const std::string copiedName = copy->name;
    return InsertNewLayer(image, index + 1, std::move(copy), copiedName, RecordIf(record, [&] {
               events_->RecordDocumentCommand<PacketId::DuplicateLayer>({uint16_t(index), uint16_t(index)});
           })) >= 0;
}

bool TPaper::MoveLayerInStack(TFlowImage &image, int32_t from, int32_t to, bool record)
{
    if (!LayerAt(from) || !LayerAt(to) || from == to)
        return false;
    if (record)
        events_->RecordDocumentCommand<PacketId::MoveLayerInStack>({uint16_t(from), uint16_t(to)});
    // Move takes the destination first, and any result other than to counts as failure.
    if (layers_->Move(to, from) != to) {
        WithdrawEvent();
        Messages().Warning(kOutOfMemory);
        return false;
    }
    if (record) {
        // The undo keeps the moved layer's serial, found at its new position, with from and to as
        // values.
        PushStructureUndo(UndoKind::MoveInStack, layers_->SerialAt(to), {}, {from, to, 0, 0});
        SetModified(true);
    }
    StackChanged(image, to);
    return true;
}

// Merges the layer at index onto the one below it. On the older engine this draws and deletes with
// no event, undo or modified flag, whatever record says.
bool TPaper::MergeDown(TFlowImage &image, int32_t index, int rule, bool record)
{
    CLayerData *upper = LayerAt(index);
    CLayerData *lower = LayerAt(index - 1);
    if (!upper || !lower || !upper->Image() || !lower->Image())
        return false;
    // The user merges only onto what can be seen; a recording replays whatever it holds.
    if (UsesCurrentEngine() && record && !lower->visible)
        return false;
    if (!UsesCurrentEngine()) {
        // The upper image is drawn at the offset between the two paper rectangles. An upper
        // rectangle at left 10 over a lower one at left -20 lands at x 30 of the lower image.
        const SEdgeRect u = upper->ImageRectOnPaper(), l = lower->ImageRectOnPaper();
        if (!upper->DrawWithOperator(*lower->Image(), {u.left - l.left, u.top - l.top}))
            return false;
        lower->UpdateThumbnail();
        layers_->Delete(index);
        StackChanged(image, index - 1);
        return true;
    }
    if (record) {
        if (rule == kOlderMergeRule)
            events_->RecordDocumentCommand<PacketId::MergeDownOld>({uint16_t(index), uint16_t(index)});
        else
            events_->RecordDocumentCommand<PacketId::MergeDown>({uint16_t(index), uint16_t(index - 1), rule, 0});
    }
    std::unique_ptr<CLayerData> oldLower;
    // Merge hands back the lower layer as it was before, through oldLower. The upper layer still
    // sits at index and is detached next.
    if (!layers_->Merge(index - 1, index, true, rule, &oldLower)) {
        WithdrawEvent();
        return false;
    }
    std::unique_ptr<CLayerData> mergedAway = layers_->Detach(index);
    if (record) {
        UndoKeep keep;
        const int32_t upperSerial = mergedAway->serial;
        keep.layer = std::move(mergedAway);
        keep.other = std::move(oldLower);
        // The record keeps the removed upper layer and the old lower layer, keyed by the merged
        // layer's serial, with the upper's index and serial as values.
        PushStructureUndo(UndoKind::MergeDown, layers_->SerialAt(index - 1), std::move(keep), {index, upperSerial, 0, 0});
        SetModified(true);
    }
    LayerAt(index - 1)->UpdateThumbnail();
    StackChanged(image, index - 1);
    return true;
}

// Draws every visible layer that has an image into a new layer sized to the union of their paper
// rectangles. That layer replaces the lowest visible one. Exceptions become warnings and a false
// result.
bool TPaper::MergeVisible(TFlowImage &image, bool record)
{
    const int32_t lowest = layers_->FirstVisible();
    if (lowest < 0)
        return false;
    try {
        SEdgeRect all = LayerAt(lowest)->ImageRectOnPaper();
        std::vector<int32_t> merged; // stack positions, lowest first
        for (int32_t i = lowest; i < LayerCount(); ++i) {
            const CLayerData *layer = LayerAt(i);
            if (!layer->visible || !layer->Image())
                continue;
            merged.push_back(i);
            const SEdgeRect r = layer->ImageRectOnPaper();
            all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                   std::max(all.bottom, r.bottom)};
        }
        if (merged.empty())
            return false;
        const CLayerData &bottom = *LayerAt(lowest);
        std::unique_ptr<CLayerData> result =
            layers_->MakeLayer(lowest, all.right - all.left, all.bottom - all.top, bottom.Mode(), false, 255, true);
        if (!result) {
            Messages().Warning(kOutOfMemory);
            return false;
        }
        result->name = bottom.name;
        // The union's top-left becomes the offset, so a union starting at left -30 gives offsetX
        // 30.
        result->offsetX = -all.left;
        result->offsetY = -all.top;
        for (const int32_t i : merged) {
            const SEdgeRect r = LayerAt(i)->ImageRectOnPaper();
            // Layers are drawn lowest first at their place in the union. A layer starting at left
            // 0 in a union starting at -30 lands at x 30.
            if (!LayerAt(i)->DrawWithOperator(*result->Image(), {r.left - all.left, r.top - all.top})) {
                Messages().Warning(kOutOfMemory);
                return false;
            }
        }
        result->SetBlendMode(uint8_t(kNormalMode));
        result->SetAlphaOfWholeImage(255);
        result->Image()->Compact();
        result->FitThumbnail(CLayerMngr::kThumbnailBox, CLayerMngr::kThumbnailBox);
        result->UpdateThumbnail();
        // The event is written only once the merged layer is complete.
        if (record)
            events_->RecordDocumentCommand<PacketId::MergeVisible>({});
        // From the top down, so that the positions below stay where they were.
        UndoKeep keep;
        keep.layers.resize(merged.size());
        // Slot 0 is left for the lowest layer, which Replace hands back. With merged {1, 3, 4},
        // positions 4 and then 3 are detached, and then position 1 is replaced.
        for (size_t k = merged.size() - 1; k >= 1; --k)
            keep.layers[k] = layers_->Detach(merged[k]);
        const int32_t resultSerial = result->serial;
        keep.layers[0] = layers_->Replace(lowest, std::move(result));
        if (record) {
            // merged passes the stack positions the layers had before the merge, lowest first,
            // alongside the kept layers.
            PushStructureUndo(UndoKind::MergeAll, resultSerial, std::move(keep), {}, {}, merged);
            SetModified(true);
        }
        StackChanged(image, lowest);
        return true;
    } catch (const std::bad_alloc &) {
        Messages().Warning(kOutOfMemory);
    } catch (const std::exception &) {
        Messages().Warning(kException);
    }
    return false;
}

bool TPaper::CutOutside(TFlowImage &image, int32_t index, bool record)
{
    const CLayerData *layer = LayerAt(index);
    // Only a layer whose image reaches beyond the paper qualifies.
    if (!layer || !layer->Image() || !layer->HasHiddenArea())
        return false;
    // The new image is paper-sized, with the old pixels placed at the negated offsets. Offset (30,
    // 0) puts old pixel x 30 at x 0, and what lay off the paper is dropped.
    std::unique_ptr<CLayerData> cut = layer->ResizedCopy(width_, height_, {-layer->offsetX, -layer->offsetY});
    if (!cut) {
        Messages().Warning(kOutOfMemory);
        return false;
    }
    cut->FitThumbnail(CLayerMngr::kThumbnailBox, CLayerMngr::kThumbnailBox);
    cut->UpdateThumbnail();
    return ReplaceLayer(image, index, std::move(cut), UndoKind::LayerResampled, RecordIf(record, [&] {
        events_->RecordDocumentCommand<PacketId::CutOutside>({uint16_t(index), uint16_t(index)});
    }));
}

bool TPaper::SelectionToNewLayer(TFlowImage &image, int32_t index, int32_t maskIndex, bool separate, bool record)
{
    CLayerData *source = LayerAt(index);
    if (maskIndex < 0)
        maskIndex = masks_->CurrentIndex();
    const CMaskData *mask = masks_->At(maskIndex);
    if (!source || !source->Image() || !mask || !mask->IsPresent() || !layers_->CanAdd())
        return false;
    std::unique_ptr<CLayerData> lifted = CopyKeptByMask(*source, *mask);
    // The source's alpha as it was, for the record to swap back.
    std::vector<uint8_t> alpha;
    try {
        // One byte per pixel, so a 1000x800 image needs 800000 bytes; the size_t product keeps
        // large sides from overflowing int.
        alpha.resize(size_t(source->Image()->Width()) * size_t(source->Image()->Height()));
    } catch (const std::bad_alloc &) {
        // Dropping lifted sends an allocation failure through the shared out-of-memory check
        // below.
        lifted.reset();
    }
    if (!lifted || !source->Image()->ReadAlpha({0, 0, source->Image()->Width(), source->Image()->Height()}, alpha.data())) {
        Messages().Warning(kOutOfMemory);
        return false;
    }
    // The event is written only after every allocation has succeeded, and before the insert that
    // may still fail.
    if (record)
        events_->RecordSelectionToLayer({uint16_t(index), uint16_t(maskIndex)},
                                        {uint16_t(index), uint16_t(maskIndex), separate ? 1 : 0, 0});
    const int32_t at = layers_->InsertExisting(index + 1, std::move(lifted));
    if (at < 0) {
        WithdrawEvent();
        return false;
    }
    // Moves the default-name counter on, as InsertNewLayer does for other new layers.
    layers_->NameFromCounter(at, 1);
    if (separate)
        CutByMask(*source, *mask, 1);
    source->UpdateThumbnail();
    if (record) {
        // The record keeps the new layer's serial, the source's serial and the saved alpha bytes.
        PushStructureUndo(UndoKind::SelectionToLayer, layers_->SerialAt(at), {}, {source->serial, 0, 0, 0}, std::move(alpha));
        SetModified(true);
    }
    StackChanged(image, at);
    return true;
}

// Swaps a finished replacement into position index; layer must be non-null. The old layer moves
// into the undo record when recording, and is destroyed on return otherwise. This method always
// returns true.
bool TPaper::ReplaceLayer(TFlowImage &image, int32_t index, std::unique_ptr<CLayerData> layer, UndoKind kind,
                          const std::function<void()> &recordEvent, UndoValues values)
{
    if (recordEvent)
        recordEvent();
    // The serial is read before the move; the undo record is keyed by the replacement's serial.
    const int32_t serial = layer->serial;
    std::unique_ptr<CLayerData> old = layers_->Replace(index, std::move(layer));
    if (recordEvent) {
        UndoKeep keep;
        keep.layer = std::move(old);
        PushStructureUndo(kind, serial, std::move(keep), values);
        SetModified(true);
    }
    StackChanged(image, index);
    return true;
}

} // namespace pv
