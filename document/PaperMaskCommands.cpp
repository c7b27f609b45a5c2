// The selection-list commands of the paper: new, deselect, delete, invert, duplicate, make
// current, cut outside, reorder, move, combine, grow and shrink, rename, the two switches and
// select all. Each takes its arguments in the form its event carries them, so that the
// desktop's commands and the player go through the same code; with record the event is
// written and the undo record pushed after the mask list changed.
#include "document/LayerMasks.h"
#include "document/TPaper.h"

namespace pv {

using events::PacketId;

namespace {

// What a command did, for its undo record: the kind, the mask it concerns, the replaced mask
// where the kind keeps one, and the kind's own two values.
struct MaskChange {
    UndoKind kind;
    int32_t index;
    // Owned by the command until it is moved into the undo record; null for the kinds that keep no
    // earlier mask.
    std::unique_ptr<CMaskData> replaced;
    // Zero unless the case sets it: new and from-layer masks keep {previous current, 0}, selection
    // changes keep {old, new}, flag changes keep the whole flag byte before and after.
    UndoValues values{};
};

} // namespace

// Each case calls the mask manager and fills change only when the call succeeded and altered
// something. An unknown id, a failure or a no-op returns false with nothing recorded. Otherwise
// the change is recorded if asked, and the result of Changed() is returned.
bool TPaper::MaskCommand(PacketId id, const events::IndexPairValuesRecord &args, bool record)
{
    CMaskMngr &masks = *masks_;
    // Read before any case runs, so the undo record and the event get the index from before the
    // command; the same value is compared after the switch.
    const int32_t current = masks.CurrentIndex();
    const int32_t first = args.first;
    std::optional<MaskChange> change;
    // The manager hands back the earlier mask only when it changed pixels; a null return leaves
    // change empty, so the command reports false. The values stay zero for these kinds.
    const auto replacing = [&](UndoKind kind, int32_t index, std::unique_ptr<CMaskData> replaced) {
        if (replaced)
            change = MaskChange{kind, index, std::move(replaced)};
    };
    switch (id) {
    case PacketId::NewSelection: {
        // A position past the end is clamped to Count, so with 3 masks and first 7 the new mask is
        // inserted at 3; a negative result is taken as failure.
        const int32_t at = masks.InsertNew(std::min(first, masks.Count()));
        if (at >= 0 && masks.Select(at))
            change = MaskChange{UndoKind::NewMask, at, nullptr, {current, 0}};
        break;
    }
    case PacketId::DuplicateSelection:
        // The copy lands right after its source and becomes current; undo keeps the earlier
        // current index.
        if (masks.Duplicate(first) && masks.Select(first + 1))
            change = MaskChange{UndoKind::NewMask, first + 1, nullptr, {current, 0}};
        break;
    case PacketId::Deselect:
        // Deselect works on the current mask, not on first.
        replacing(UndoKind::MaskPixels, current, masks.Deselect());
        break;
    case PacketId::DeleteSelection:
        if (std::unique_ptr<CMaskData> removed = masks.Remove(first))
            change = MaskChange{UndoKind::DeleteMask, first, std::move(removed)};
        break;
    case PacketId::InvertSelection:
        // The version from before is kept: a mask extended to the paper first is not restored
        // by inverting it again.
        replacing(UndoKind::MaskPixels, first, masks.Invert(first));
        break;
    case PacketId::SelectionCutOutside:
        replacing(UndoKind::MaskPixels, first, masks.CropToPaper(first));
        break;
    case PacketId::SetCurrentSelection:
        // Picking the mask that is already current is no change, and At rejects an index with no
        // mask before Select is tried.
        if (first != current && masks.At(first) && masks.Select(first))
            change = MaskChange{UndoKind::SelectMask, first, nullptr, {current, first}};
        break;
    case PacketId::MoveSelectionInList:
        // value1 is the old place and value2 the new one; the moved mask is made current at its
        // new place.
        if (masks.Move(args.value1, args.value2) && masks.Select(args.value2))
            change = MaskChange{UndoKind::MoveMaskInList, args.value2, nullptr, {args.value1, args.value2}};
        break;
    case PacketId::SelectionOffset:
        // The undo record names the current mask and keeps the two values given to MoveBy.
        if (masks.MoveBy(args.value1, args.value2))
            change = MaskChange{UndoKind::MoveMask, current, nullptr, {args.value1, args.value2}};
        break;
    case PacketId::CombineSelections:
        // value1 must lie between 0 and MaskMode::Intersect before it is cast, and second must
        // name an existing mask; the mask at first receives the result, and its earlier pixels are
        // kept.
        if (args.value1 >= 0 && args.value1 <= int32_t(MaskMode::Intersect) && masks.At(args.second))
            replacing(UndoKind::CombineMasks, first, masks.CombineMasks(first, args.second, MaskMode(args.value1)));
        break;
    case PacketId::InflateSelection:
        // A single step: value1 0 grows the mask, any other value shrinks it.
        replacing(UndoKind::MaskPixels, first, masks.Inflate(first, 1, args.value1 == 0));
        break;
    case PacketId::InflateSelectionBy:
    case PacketId::DeflateSelectionBy:
        // Step counts from 1 to kMaxInflateSteps are accepted; the same Inflate call grows for
        // InflateSelectionBy and shrinks for DeflateSelectionBy.
        if (args.value1 >= 1 && args.value1 <= kMaxInflateSteps)
            replacing(UndoKind::MaskPixels, first, masks.Inflate(first, args.value1, id == PacketId::InflateSelectionBy));
        break;
    case PacketId::ShowSelection:
    case PacketId::EnableSelection: {
        const uint8_t before = SelectionFlags();
        const uint8_t bit = id == PacketId::ShowSelection ? kSelectionVisible : kSelectionEnabled;
        // With both bits set before, EnableSelection with value1 0 clears kSelectionEnabled; the
        // byte differs, so it is stored and recorded. Setting a bit that is already set changes
        // nothing and returns false.
        const uint8_t after = args.value1 != 0 ? uint8_t(before | bit) : uint8_t(before & ~bit);
        if (after != before) {
            SetSelectionFlags(after);
            change = MaskChange{UndoKind::SelectionFlags, current, nullptr, {before, after}};
        }
        break;
    }
    case PacketId::SelectionFromLayer:
        // A new mask at the end of the list, made current: from the layer's brightness
        // (value1 0) or its transparency (value1 1).
        if (const CLayerData *layer = LayerAt(first)) {
            auto mask = std::make_unique<CMaskData>();
            const bool made = args.value1 == 0 ? MaskFromLayerBrightness(*mask, *layer) : MaskFromLayerTransparency(*mask, *layer);
            if (made) {
                // Count as the position appends, so the new mask is last.
                const int32_t at = masks.Insert(masks.Count(), std::move(mask));
                if (masks.Select(at))
                    change = MaskChange{UndoKind::MaskFromLayer, at, nullptr, {current, 0}};
            }
        }
        break;
    case PacketId::SelectAll:
        if (const CLayerData *layer = ActiveLayer()) {
            // The mask covers the active layer's image rectangle on the paper, and both flags are
            // set only when the mask actually changed.
            replacing(UndoKind::MaskPixels, current, masks.SelectAll(layer->ImageRectOnPaper()));
            if (change)
                SetSelectionFlags(kSelectionVisible | kSelectionEnabled);
        }
        break;
    default:
        return false;
    }
    if (!change)
        return false;
    if (record)
        RecordMaskChange(id, args, current, change->kind, change->index, std::move(change->replaced), change->values);
    if (masks.CurrentIndex() != current)
        events_->ForgetCurrent();
    return Changed();
}

// No mask at index, or the same name, returns false. With record, the event is written and the
// undo record pushed while the mask still holds its old name; the assignment comes after.
bool TPaper::RenameSelection(int32_t index, const std::string &name, bool record)
{
    CMaskData *mask = masks_->At(index);
    if (!mask || mask->name == name)
        return false;
    if (record) {
        events_->RecordDocumentCommand<PacketId::RenameSelection>({uint16_t(index), name});
        // The event is written even when there is no undo stack or no active layer; only the undo
        // record is skipped.
        if (undo_ && ActiveLayer())
            Pushed(undo_->PushMaskRecord(UndoKind::MaskName, *ActiveLayer(), index, {}, {}, name));
        SetModified(true);
    }
    mask->name = name;
    return Changed();
}

bool TPaper::SelectionToLayerAlpha(TFlowImage &image, int32_t layerIndex, int32_t maskIndex, bool record)
{
    CLayerData *layer = LayerAt(layerIndex);
    // A negative maskIndex means the current mask; the recorded index is resolved the same way.
    const CMaskData *mask = masks_->At(maskIndex < 0 ? masks_->CurrentIndex() : maskIndex);
    if (!layer || !layer->Image() || !mask || !mask->Image())
        return false;
    const SExtent whole{0, 0, layer->Image()->Width(), layer->Image()->Height()};
    if (record) {
        events_->RecordDocumentCommand<PacketId::SelectionToLayerMask>(
            {uint16_t(layerIndex), uint16_t(maskIndex < 0 ? masks_->CurrentIndex() : maskIndex)});
        // The whole layer image is saved for undo before the alpha is overwritten.
        PushRegionUndo(layerIndex, whole, UndoKind::AlphaChange);
        SetModified(true);
    }
    if (!WriteMaskIntoLayerAlpha(*mask, *layer))
        return false;
    // The work image is reloaded only when it holds this layer.
    if (image.loadedLayer == layerIndex)
        image.Reload(*layer, layerIndex);
    ShowLayerRect(layerIndex, layer->ImageRectOnPaper());
    return true;
}

void TPaper::RecordMaskChange(PacketId id, const events::IndexPairValuesRecord &args, int32_t selectionBefore,
                              UndoKind kind, int32_t index, std::unique_ptr<CMaskData> replaced, UndoValues values)
{
    // Commands whose meaning lies in first and second alone are recorded from this pair; the
    // others carry the whole args with their values.
    const events::IndexPairRecord pair{args.first, args.second};
    // The command is replayed from the state it was given in.
    selectionBefore_ = selectionBefore;
    struct Reset {
        int32_t &slot;
        ~Reset() { slot = -1; }
    } reset{selectionBefore_};
    switch (id) {
    case PacketId::NewSelection:
        events_->RecordDocumentCommand<PacketId::NewSelection>(pair);
        break;
    case PacketId::Deselect:
        events_->RecordDocumentCommand<PacketId::Deselect>(pair);
        break;
    case PacketId::DeleteSelection:
        events_->RecordDocumentCommand<PacketId::DeleteSelection>(pair);
        break;
    case PacketId::InvertSelection:
        events_->RecordDocumentCommand<PacketId::InvertSelection>(pair);
        break;
    case PacketId::DuplicateSelection:
        events_->RecordDocumentCommand<PacketId::DuplicateSelection>(pair);
        break;
    case PacketId::SetCurrentSelection:
        events_->RecordDocumentCommand<PacketId::SetCurrentSelection>(pair);
        break;
    case PacketId::SelectionCutOutside:
        events_->RecordDocumentCommand<PacketId::SelectionCutOutside>(pair);
        break;
    case PacketId::SelectAll:
        events_->RecordDocumentCommand<PacketId::SelectAll>(pair);
        break;
    case PacketId::MoveSelectionInList:
        events_->RecordDocumentCommand<PacketId::MoveSelectionInList>(args);
        break;
    case PacketId::SelectionOffset:
        events_->RecordDocumentCommand<PacketId::SelectionOffset>(args);
        break;
    case PacketId::CombineSelections:
        events_->RecordDocumentCommand<PacketId::CombineSelections>(args);
        break;
    case PacketId::InflateSelection:
        events_->RecordDocumentCommand<PacketId::InflateSelection>(args);
        break;
    case PacketId::SelectionFromLayer:
        events_->RecordDocumentCommand<PacketId::SelectionFromLayer>(args);
        break;
    case PacketId::ShowSelection:
        events_->RecordDocumentCommand<PacketId::ShowSelection>(args);
        break;
    case PacketId::EnableSelection:
        events_->RecordDocumentCommand<PacketId::EnableSelection>(args);
        break;
    case PacketId::InflateSelectionBy:
        events_->RecordDocumentCommand<PacketId::InflateSelectionBy>(args);
        break;
    case PacketId::DeflateSelectionBy:
        events_->RecordDocumentCommand<PacketId::DeflateSelectionBy>(args);
        break;
    default:
        // An id with no packet here records nothing, does not mark the paper modified and pushes
        // no undo.
        return;
    }
    SetModified(true);
    // Without an undo stack or an active layer, the event is still recorded and the paper marked
    // modified.
    if (undo_ && ActiveLayer()) {
        UndoKeep keep;
        keep.mask = std::move(replaced);
        Pushed(undo_->PushMaskRecord(kind, *ActiveLayer(), index, std::move(keep), values, {}, selectionBefore));
    }
}

} // namespace pv
