// The legacy selection slots.
#include "selection/TSelectMng.h"

#include "raster/PolygonFill.h"

#include <algorithm>
#include <new>

namespace pv {

std::unique_ptr<TSelectMng> TSelectMng::Create(int32_t width, int32_t height)
{
    auto manager = std::unique_ptr<TSelectMng>(new (std::nothrow) TSelectMng(width, height));
    // Slot makes slot 0 on demand, so a manager is only handed out with slot 0 already shaped to
    // the paper.
    if (!manager || !manager->Slot(0))
        return nullptr;
    return manager;
}

bool TSelectMng::Shape(TSelectSlot &slot) const
{
    // The thumbnail's longer side is 48, the shorter one scaled, plus one.
    const int64_t w = std::max(width_, 1), h = std::max(height_, 1);
    // For 640 by 480: w ≥ h, so tw = 48 and th = 48·480/640 + 1 = 37; for 480 by 640 the two
    // values swap.
    const int32_t tw = w >= h ? kThumbnailSide : int32_t(kThumbnailSide * w / h + 1);
    const int32_t th = w >= h ? int32_t(kThumbnailSide * h / w + 1) : kThumbnailSide;
    if (!slot.channel.Resize(std::max(width_, 1), std::max(height_, 1)) || !slot.thumbnail.Resize(tw, th))
        return false;
    slot.channel.Fill(0);
    slot.thumbnail.Fill(0x00FFFFFF);
    slot.outline.clear();
    return true;
}

TSelectSlot *TSelectMng::Slot(int index)
{
    if (index < 0 || index >= kSlots)
        return nullptr;
    std::unique_ptr<TSelectSlot> &slot = slots_[size_t(index)];
    if (!slot) {
        auto made = std::unique_ptr<TSelectSlot>(new (std::nothrow) TSelectSlot);
        // A slot that cannot be shaped is dropped, which leaves the entry null so that the next
        // call tries again.
        if (!made || !Shape(*made))
            return nullptr;
        slot = std::move(made);
    }
    return slot.get();
}

void TSelectMng::ClearSlot(int index)
{
    if (!HasSlot(index))
        return;
    TSelectSlot &slot = *slots_[size_t(index)];
    slot.channel.Fill(0);
    slot.thumbnail.Fill(0x00FFFFFF);
    slot.outline.clear();
    slot.empty = true;
}

bool TSelectMng::SelectPolygon(int index, std::span<const SPoint> points)
{
    TSelectSlot *slot = Slot(index);
    if (!slot)
        return false;
    // Drawing into a separate channel means an allocation failure returns before the slot's
    // channel or outline changes.
    TChannel fresh(slot->channel.Width(), slot->channel.Height());
    if (!fresh.IsValid())
        return false;
    fresh.Fill(0);
    PolygonFill(fresh, points);
    for (int32_t y = 0; y < fresh.Height(); ++y)
        std::copy_n(fresh.Row(y), fresh.Width(), slot->channel.Row(y));
    slot->outline.assign(points.begin(), points.end());
    slot->empty = false;
    return true;
}

bool TSelectMng::Resize(int32_t width, int32_t height)
{
    width_ = width;
    height_ = height;
    bool ok = true;
    for (auto &slot : slots_)
        if (slot) {
            // Shape comes first so every slot is reshaped even after one fails; with ok first, &&
            // would skip the rest.
            ok = Shape(*slot) && ok;
            // A slot is marked empty even when its reshaping failed.
            slot->empty = true;
        }
    return ok;
}

} // namespace pv
