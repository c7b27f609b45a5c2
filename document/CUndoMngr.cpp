// The plain undo manager: fixed-count lists and region records.
#include "document/CUndoMngr.h"

#include "document/CLayerData.h"
#include "platform/Messages.h"

#include <new>

namespace pv {

// Clears before the limits change so the old records are freed; the lists are then rebuilt with a
// capacity of exactly the given counts.
void CUndoMngr::Create(int32_t undoCount, int32_t redoCount)
{
    ClearAll();
    undoLimit_ = undoCount;
    redoLimit_ = redoCount;
    undo_ = CUndoList(undoCount, false);
    redo_ = CUndoList(redoCount, false);
}

void CUndoMngr::ClearAll()
{
    undo_.Clear();
    redo_.Clear();
}

// Only the undo list is trimmed. For example, a limit of 5 with 7 records deletes the 2 oldest and
// returns 2, and a count already at or under the limit returns 0.
int32_t CUndoMngr::Trim()
{
    int32_t deleted = 0;
    for (; undo_.Count() > undoLimit_; ++deleted)
        undo_.DeleteOldest();
    return deleted;
}

// On failure the limits already copied from other stay, but both lists are left empty.
bool CUndoMngr::Assign(const CUndoMngr &other)
{
    ClearAll();
    undoLimit_ = other.undoLimit_;
    redoLimit_ = other.redoLimit_;
    const auto copyList = [](const CUndoList &from, CUndoList &to) {
        // The target takes the source's capacity first, so the copy holds as many records as the
        // original. A failed clone or insert stops the copy.
        to.SetCapacity(from.Capacity());
        // Oldest first, so each insert at the front keeps the order.
        for (int32_t i = from.Count() - 1; i >= 0; --i)
            if (!to.Insert(from.At(i)->Clone()))
                return false;
        return true;
    };
    // The redo list is copied only when the undo copy succeeded.
    if (copyList(other.undo_, undo_) && copyList(other.redo_, redo_))
        return true;
    ClearAll();
    return false;
}

// These only insert. Trimming and clearing the redo list happen in PushNewRecord, which every
// record push goes through.
bool CUndoMngr::PushUndo(std::unique_ptr<CUndoData> record) { return undo_.Insert(std::move(record)); }
bool CUndoMngr::PushRedo(std::unique_ptr<CUndoData> record) { return redo_.Insert(std::move(record)); }

void CUndoMngr::PushFailed()
{
    ClearAll();
    messages_->Warning(kPushFailedMessage);
}

// A null record, as MakeRegionRecord gives when memory runs out, is treated like a failed insert.
// Trim runs after the insert so the new record counts toward the limit.
bool CUndoMngr::PushNewRecord(std::unique_ptr<CUndoData> record)
{
    if (!record || !PushUndo(std::move(record))) {
        PushFailed();
        return false;
    }
    Trim();
    ClearRedoList();
    return true;
}

std::unique_ptr<CUndoData> MakeRegionRecord(UndoKind kind, int32_t layerIndex, int32_t layerSerial, SExtent rect,
                                            const CBlockVMTC &image)
{
    // nothrow new gives null instead of throwing, so running out of memory reaches the caller as a
    // null record.
    auto record = std::unique_ptr<CUndoData>(new (std::nothrow) CUndoData(kind, layerIndex, layerSerial));
    if (!record)
        return nullptr;
    // A rectangle outside the image changes nothing; its record keeps no pixels.
    if (!ClipToImage(rect, image.Width(), image.Height()))
        return record;
    record->rect = rect;
    record->pixels = CopyRegionTiles(image, rect);
    // When the tile copy fails, the whole record is freed and null is returned, never a region
    // record without its pixels for a rectangle that was inside the image.
    return record->pixels ? std::move(record) : nullptr;
}

bool CUndoMngr::PushRegion(int32_t layerIndex, const CLayerData &layer, UndoKind kind, SExtent rect, const CBlockVMTC &image)
{
    // A disabled manager (undo limit 0 or less) returns false with no warning and with the lists
    // untouched.
    if (!Enabled())
        return false;
    return PushNewRecord(MakeRegionRecord(kind, layerIndex, layer.serial, rect, image));
}

bool CUndoMngr::SwapRegion(CBlockVMTC &image, SExtent &rect, bool undoing)
{
    std::unique_ptr<CUndoData> popped = undoing ? PopUndo() : PopRedo();
    if (!popped)
        return false;
    rect = popped->rect;
    // The current pixels are copied before the restore; copied afterwards they would already be
    // the restored ones, and the other list could not reverse this step.
    auto replaced = MakeRegionRecord(popped->kind, popped->layerIndex, popped->layerSerial, popped->rect, image);
    // A record without pixels (its rectangle lay outside the image) counts as restored.
    const bool restored = !popped->pixels || RestoreRegionTiles(image, *popped->pixels, popped->rect);
    // Without the record of what was replaced the other list would skip a change: it goes.
    if (!replaced || !(undoing ? PushRedo(std::move(replaced)) : PushUndo(std::move(replaced))))
        (undoing ? redo_ : undo_).Clear();
    return restored;
}

bool CUndoMngr::UndoRegion(CBlockVMTC &image, SExtent &rect) { return SwapRegion(image, rect, true); }
bool CUndoMngr::RedoRegion(CBlockVMTC &image, SExtent &rect) { return SwapRegion(image, rect, false); }

} // namespace pv
