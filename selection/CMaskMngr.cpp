// The mask list and its combinations. Every combination builds the new mask completely
// before it replaces the old one, so a failure leaves the list as it was.
#include "selection/CMaskMngr.h"

#include "platform/Log.h"
#include "raster/CScaleImage.h"
#include "raster/MixTables.h"
#include "raster/PixelMath.h"

#include <algorithm>

namespace pv {
namespace {

// Returns the bounding box of both rectangles. Callers pass it only rectangles taken from an
// existing image or from the paper.
SEdgeRect Union(const SEdgeRect &a, const SEdgeRect &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Edges are inclusive, so equal rectangles count as inside each other.
bool Inside(const SEdgeRect &inner, const SEdgeRect &outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The value of a region laid at origin, at paper (x, y); 0 outside it.
uint8_t RegionAt(const TChannel &region, SPoint origin, int32_t x, int32_t y)
{
    const int32_t rx = x - origin.x, ry = y - origin.y;
    return region.Contains(rx, ry) ? region.At(rx, ry) : 0;
}

// Sets every value of a new mask covering rect from f(paper x, paper y).
template <class F> bool Fill(CMaskData &mask, F &&f)
{
    // Walks the new mask's own rectangle in paper coordinates and converts each point to image
    // coordinates by adding the origin. The image starts at zero, so only non-zero values are
    // written. On a failed write the partly filled mask is left to the caller to discard.
    const SEdgeRect r = mask.Rect();
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (const uint8_t v = f(x, y); v != 0 && !mask.Image()->WriteValue(x + mask.ox, y + mask.oy, v))
                return false;
    mask.Image()->Compact();
    return true;
}

} // namespace

// The list starts with one mask, current, and the name counter goes to 1.
CMaskMngr::CMaskMngr(int32_t paperWidth, int32_t paperHeight) : paperWidth_(paperWidth), paperHeight_(paperHeight)
{
    InsertNew(0);
    current_ = 0;
}

void CMaskMngr::SetPaperSize(int32_t width, int32_t height)
{
    paperWidth_ = width;
    paperHeight_ = height;
}

void CMaskMngr::Renumber()
{
    for (size_t i = 0; i < masks_.size(); ++i)
        masks_[i]->index = int32_t(i);
}

bool CMaskMngr::Select(int32_t i)
{
    // Any other out-of-range index fails through At, leaving the current mask unchanged.
    if (i == Count())
        InsertNew(i);
    if (!At(i))
        return false;
    current_ = i;
    return true;
}

int32_t CMaskMngr::InsertNew(int32_t index)
{
    auto mask = std::make_unique<CMaskData>();
    // The counter is pre-incremented and never decreases, so numbers freed by removing masks are
    // not reused.
    mask->name = "ﾏｽｸ" + std::to_string(++nameCounter_);
    return Insert(index < 0 ? current_ : index, std::move(mask));
}

int32_t CMaskMngr::Insert(int32_t index, std::unique_ptr<CMaskData> mask)
{
    // Out-of-range indices insert at one end; for example, -5 inserts at 0 and 99 in a list of 3
    // inserts at 3.
    const int32_t at = std::clamp(index, 0, Count());
    if (mask)
        mask->SetMessageHost(*messages_);
    masks_.insert(masks_.begin() + at, std::move(mask));
    // Renumber keeps each mask's index field equal to its position in the list.
    Renumber();
    return at;
}

bool CMaskMngr::Duplicate(int32_t index)
{
    const CMaskData *mask = At(index);
    if (!mask)
        return false;
    auto copy = mask->Copy();
    if (!copy)
        return false;
    // The copy goes directly after its source.
    Insert(index + 1, std::move(copy));
    return true;
}

bool CMaskMngr::Move(int32_t from, int32_t to)
{
    if (!At(from) || !At(to) || from == to)
        return false;
    // Erasing first shortens the list, so the insert puts the mask at position to. For example,
    // moving 0 to 2 in [A, B, C] gives [B, C] and then [B, C, A].
    auto mask = std::move(masks_[size_t(from)]);
    masks_.erase(masks_.begin() + from);
    masks_.insert(masks_.begin() + to, std::move(mask));
    Renumber();
    return true;
}

std::unique_ptr<CMaskData> CMaskMngr::Remove(int32_t index)
{
    if (!At(index) || Count() == 1)
        return nullptr; // the list always keeps one mask
    auto mask = std::move(masks_[size_t(index)]);
    masks_.erase(masks_.begin() + index);
    // Keeps current_ within the list when the last mask was the one removed.
    current_ = std::min(current_, Count() - 1);
    Renumber();
    return mask;
}

std::unique_ptr<CMaskData> CMaskMngr::Replace(int32_t index, std::unique_ptr<CMaskData> mask)
{
    if (!At(index) || !mask)
        return nullptr;
    mask->SetMessageHost(*messages_);
    // After the swap the new mask sits in the list, and the old one, now in mask, is returned.
    std::swap(masks_[size_t(index)], mask);
    Renumber();
    return mask;
}

std::unique_ptr<CMaskData> CMaskMngr::NewMask(SEdgeRect rect) const
{
    auto mask = std::make_unique<CMaskData>();
    // The origin is the negated top-left corner, so image pixel (0, 0) lies on rect's corner. For
    // example, left 10 and top 20 give ox = -10, oy = -20.
    if (!mask->CreateImage(rect.right - rect.left, rect.bottom - rect.top))
        return nullptr;
    mask->ox = -rect.left;
    mask->oy = -rect.top;
    return mask;
}

std::unique_ptr<CMaskData> CMaskMngr::Install(int32_t index, std::unique_ptr<CMaskData> mask)
{
    // A null mask, from a failed build, passes through as null and leaves the list unchanged.
    // Otherwise index must name an existing mask, because it is dereferenced without a check.
    if (!mask)
        return nullptr;
    // A new version of the same selection: its name, and its serial, by which the history
    // finds the selection whatever has been done to it since.
    mask->name = At(index)->name;
    mask->serial = At(index)->serial;
    // The thumbnail is brought up to date before the mask joins the list.
    mask->UpdateThumbnail();
    return Replace(index, std::move(mask));
}

std::unique_ptr<CMaskData> CMaskMngr::CombineRegion(int32_t a, const TChannel &region, SPoint origin, MaskMode mode)
{
    if (!region.IsValid())
        return nullptr;
    // The region's paper rectangle runs from origin over its size; RegionAt supplies 0 outside it.
    return Combine(a, {origin.x, origin.y, origin.x + region.Width(), origin.y + region.Height()}, mode,
                   [&](int32_t x, int32_t y) { return RegionAt(region, origin, x, y); });
}

std::unique_ptr<CMaskData> CMaskMngr::CombineRegion(int32_t a, const TMTC &image, SPoint origin, MaskMode mode)
{
    if (!image.IsValid())
        return nullptr;
    return Combine(a, {origin.x, origin.y, origin.x + image.Width(), origin.y + image.Height()}, mode,
                   [&](int32_t x, int32_t y) -> uint8_t {
                       const int32_t ix = x - origin.x, iy = y - origin.y;
                       // The colour pixel's alpha serves as the region's coverage.
                       return image.Contains(ix, iy) ? uint8_t(AlphaOf(image.At(ix, iy))) : 0;
                   });
}

template <class RegionValue>
std::unique_ptr<CMaskData> CMaskMngr::Combine(int32_t a, SEdgeRect regionRect, MaskMode mode, RegionValue region)
{
    const CMaskData *old = At(a);
    if (!old)
        return nullptr;
    // Presence is read once, from the old mask, before anything is built.
    const bool present = old->IsPresent();
    std::unique_ptr<CMaskData> mask;
    bool ok = false;
    // Replace, or Add into a mask with no image, keeps only the region, so the new mask spans just
    // the region's rectangle. An imageless mask is not present, so Subtract and Intersect on it
    // return null below.
    if (mode == MaskMode::Replace || (mode == MaskMode::Add && !old->Image())) {
        mask = NewMask(regionRect);
        ok = mask && Fill(*mask, region);
    } else if (mode == MaskMode::Add) {
        mask = NewMask(Union(old->Rect(), regionRect));
        // The larger value wins; for example, old 100 and region 200 give 200.
        ok = mask && Fill(*mask, [&](int32_t x, int32_t y) { return std::max(region(x, y), old->ValueAt(x, y)); });
    } else if (mode == MaskMode::Subtract) {
        // Subtracting from an empty mask changes nothing. The result can only be lower than the
        // old value, so the old rectangle suffices.
        if (!present)
            return nullptr;
        // min(old, 255 − region), computed into the new mask; the old one is never touched.
        mask = NewMask(old->Rect());
        ok = mask && Fill(*mask, [&](int32_t x, int32_t y) {
            // A region value of 255 clears the pixel. For example, old 230 and region 55 give
            // min(230, 200) = 200.
            return std::min<uint8_t>(old->ValueAt(x, y), uint8_t(255 - region(x, y)));
        });
    } else {
        if (!present)
            return nullptr;
        const uint8_t *t = ProductTable();
        mask = NewMask(Union(old->Rect(), regionRect));
        // Each result is the product of the two coverages, and is 0 wherever either one is 0.
        ok = mask && Fill(*mask, [&](int32_t x, int32_t y) { return t[old->ValueAt(x, y) * 256 + region(x, y)]; });
    }
    if (!ok)
        return nullptr;
    // Install returns the mask as it was before the combination.
    auto replaced = Install(a, std::move(mask));
    if (mode == MaskMode::Add)
        CropToPaper(a); // the uncropped intermediate goes; undo keeps the mask from before
    return replaced;
}

std::unique_ptr<CMaskData> CMaskMngr::CombineMasks(int32_t a, int32_t b, MaskMode mode)
{
    const CMaskData *source = At(b);
    const CMaskData *target = At(a);
    // An absent source always yields null, whatever the mode.
    if (!source || !target || !source->IsPresent())
        return nullptr;
    // The source is read into a channel of its own size and laid back at its paper position, -ox,
    // -oy.
    if (mode != MaskMode::Replace && target->IsPresent()) {
        TChannel region(source->Image()->Width(), source->Image()->Height());
        if (!region.IsValid() || !source->Image()->ReadInto(region, {0, 0}, {0, 0, region.Width(), region.Height()}))
            return nullptr;
        return CombineRegion(a, region, {-source->ox, -source->oy}, mode);
    }
    if (mode == MaskMode::Subtract || mode == MaskMode::Intersect)
        return nullptr; // nothing to take away from or to share with an empty mask
    // Covers Replace, and Add into an empty target: a copy of the source takes the target's name
    // and serial.
    return Install(a, source->Copy());
}

std::unique_ptr<CMaskData> CMaskMngr::ExtendToPaper(int32_t index)
{
    const CMaskData *old = At(index);
    if (!old)
        return nullptr;
    const SEdgeRect paper{0, 0, paperWidth_, paperHeight_};
    // An image already covering the whole paper needs no extension, so null is returned. A mask
    // without an image always goes on.
    if (old->Image() && Inside(paper, old->Rect()))
        return nullptr;
    // A mask without an image becomes a paper-sized mask of zeros, which Invert then turns into
    // 255.
    auto mask = NewMask(old->Image() ? Union(old->Rect(), paper) : paper);
    if (!mask || !Fill(*mask, [&](int32_t x, int32_t y) { return old->ValueAt(x, y); })) {
        LogText("makeExtendMask: exception!\n");
        return nullptr;
    }
    return Install(index, std::move(mask));
}

std::unique_ptr<CMaskData> CMaskMngr::Invert(int32_t index)
{
    if (!At(index))
        return nullptr;
    // If the mask was extended, ExtendToPaper already hands back the old mask for undo. Otherwise
    // a copy is taken below before the image is changed in place.
    std::unique_ptr<CMaskData> original = ExtendToPaper(index);
    CMaskData &mask = *At(index);
    // Reached only if the extension failed on a mask without an image; original is then null.
    if (!mask.Image())
        return original;
    if (!original)
        original = mask.Copy();
    if (!original)
        return nullptr;
    // Each value v becomes 255 − v; for example, 200 becomes 55. After the extension the image
    // covers the paper, so every paper pixel is inverted.
    mask.Image()->Xor(0xFF);
    mask.Image()->Compact();
    mask.UpdateThumbnail();
    return original;
}

std::unique_ptr<CMaskData> CMaskMngr::CropToPaper(int32_t index)
{
    const CMaskData *old = At(index);
    const SEdgeRect paper{0, 0, paperWidth_, paperHeight_};
    // Nothing is done for an absent mask or one already within the paper.
    if (!old || !old->IsPresent() || Inside(old->Rect(), paper))
        return nullptr;
    SEdgeRect keep = old->Rect();
    if (!IntersectEdge(keep, paper))
        keep = paper; // no overlap: a paper-size mask of 0
    auto mask = NewMask(keep);
    if (!mask || !Fill(*mask, [&](int32_t x, int32_t y) { return old->ValueAt(x, y); }))
        return nullptr;
    return Install(index, std::move(mask));
}

// Works on a copy, so the list changes only at the final Install. Each step takes the maximum
// (grow) or minimum (shrink) over a 3 x 3 neighbourhood.
std::unique_ptr<CMaskData> CMaskMngr::Inflate(int32_t index, int n, bool grow)
{
    CMaskData *old = At(index);
    if (!old || !old->Image() || n < 1)
        return nullptr;
    std::unique_ptr<CMaskData> current = old->Copy();
    if (!current)
        return nullptr;
    for (int step = 0; step < n; ++step) {
        // Grow the image on every side its content touches, so the step can reach outward.
        SEdgeRect content;
        // When the content has become all zeros, the steps stop, and the result so far is
        // installed.
        if (!current->Image()->NonZeroBox(content))
            break;
        const CBlockVCH &image = *current->Image();
        SEdgeRect r = current->Rect();
        // For example, content reaching the image's right edge (content.right == width) gives
        // r.right + 1.
        if (content.left == 0) --r.left;
        if (content.top == 0) --r.top;
        if (content.right == image.Width()) ++r.right;
        if (content.bottom == image.Height()) ++r.bottom;
        auto next = NewMask(r);
        if (!next)
            return nullptr;
        const CMaskData &from = *current;
        const auto pick = [grow](uint8_t a, uint8_t b) { return grow ? std::max(a, b) : std::min(a, b); };
        const int32_t w = next->Image()->Width(), h = next->Image()->Height();
        // Reads clamped at the edges of the grown image, whose new border reads 0.
        auto valueIn = [&](int32_t ix, int32_t iy) {
            // The grown border lies outside the previous image, so it reads 0 through ValueAt.
            // Shrinking therefore eats in from every edge the content touches.
            ix = std::clamp(ix, 0, w - 1);
            iy = std::clamp(iy, 0, h - 1);
            return from.ValueAt(ix - next->ox, iy - next->oy);
        };
        for (int32_t iy = 0; iy < h; ++iy)
            for (int32_t ix = 0; ix < w; ++ix) {
                uint8_t v = valueIn(ix, iy);
                for (int32_t j = -1; j <= 1; ++j)
                    for (int32_t i = -1; i <= 1; ++i)
                        v = pick(v, valueIn(ix + i, iy + j));
                if (v != 0 && !next->Image()->WriteValue(ix, iy, v))
                    return nullptr;
            }
        next->Image()->Compact();
        current = std::move(next);
    }
    return Install(index, std::move(current));
}

std::unique_ptr<CMaskData> CMaskMngr::SelectAll(SEdgeRect area)
{
    // Returns null for an empty or inverted area.
    if (area.right <= area.left || area.bottom <= area.top)
        return nullptr;
    TChannel all(area.right - area.left, area.bottom - area.top);
    if (!all.IsValid())
        return nullptr;
    // In Replace mode the new mask covers exactly the area, at 255 throughout.
    all.Fill(255);
    return CombineRegion(current_, all, {area.left, area.top}, MaskMode::Replace);
}

std::unique_ptr<CMaskData> CMaskMngr::Deselect()
{
    // The empty mask has no image; Install gives it the old name and serial and returns the old
    // mask.
    return Install(current_, std::make_unique<CMaskData>());
}

bool CMaskMngr::MoveBy(int32_t dx, int32_t dy)
{
    CMaskData *mask = Current();
    if (!mask || !mask->IsPresent() || (dx == 0 && dy == 0))
        return false;
    // Image pixel (0, 0) lies at paper (-ox, -oy), so moving by +dx lowers ox. For example, ox 0
    // with dx 5 gives ox -5, and the pixel moves to paper x = 5. The change is made in place, with
    // no old mask returned.
    mask->ox -= dx;
    mask->oy -= dy;
    return true;
}

void CMaskMngr::SetMessageHost(MessageHost &messages)
{
    messages_ = &messages;
    for (const auto &mask : masks_)
        mask->SetMessageHost(messages);
}

std::unique_ptr<CMaskMngr> CMaskMngr::ScaledTo(int32_t width, int32_t height, bool smooth) const
{
    if (paperWidth_ <= 0 || paperHeight_ <= 0 || width <= 0 || height <= 0)
        return nullptr;
    // The ratios are applied by multiplying and shifting right 16 bits, for sides and origins
    // alike.
    const int64_t rx = FixedQuotient(width, paperWidth_), ry = FixedQuotient(height, paperHeight_);
    auto scaled = std::make_unique<CMaskMngr>(width, height);
    // The constructor's default mask is dropped so that the new list matches this one mask for
    // mask.
    scaled->masks_.clear();
    for (const auto &mask : masks_) {
        auto copy = std::make_unique<CMaskData>();
        copy->name = mask->name;
        const CBlockVCH *image = mask->Image();
        const int64_t w = image ? (int64_t(image->Width()) * rx) >> 16 : 0;
        const int64_t h = image ? (int64_t(image->Height()) * ry) >> 16 : 0;
        // Masks that are empty, or that scale to zero width or height, stay without an image.
        if (mask->IsPresent() && w > 0 && h > 0) {
            if (w > kMaxImageSide || h > kMaxImageSide || !copy->CreateImage(int32_t(w), int32_t(h))) {
                LogText("makeZoomMask: Exception!\n");
                return nullptr;
            }
            copy->ox = int32_t((int64_t(mask->ox) * rx) >> 16);
            copy->oy = int32_t((int64_t(mask->oy) * ry) >> 16);
            CBlockVCH &dest = *copy->Image();
            if (smooth) {
                CScaleMaskImage(*image, dest).Resample({0, 0, image->Width(), image->Height()}, {0, 0, dest.Width(), dest.Height()});
            } else {
                for (int32_t y = 0; y < dest.Height(); ++y)
                    for (int32_t x = 0; x < dest.Width(); ++x)
                        if (const uint8_t v = image->Value(int32_t(int64_t(x) * image->Width() / w),
                                                           int32_t(int64_t(y) * image->Height() / h)))
                            dest.WriteValue(x, y, v);
            }
            dest.Compact();
        }
        copy->UpdateThumbnail();
        scaled->masks_.push_back(std::move(copy));
    }
    // The message host is set once every mask is built. The current index and name counter are
    // carried over so that later default names go on from the same number.
    scaled->SetMessageHost(*messages_);
    scaled->Renumber();
    scaled->current_ = current_;
    scaled->nameCounter_ = nameCounter_;
    return scaled;
}

int64_t CMaskMngr::MemoryUse() const
{
    // Only image memory is counted; thumbnails, and masks without images, add nothing.
    int64_t sum = 0;
    for (const auto &mask : masks_)
        sum += mask->Image() ? mask->Image()->MemoryUse() : 0;
    return sum;
}

} // namespace pv
