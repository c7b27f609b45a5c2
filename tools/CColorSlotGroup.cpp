// The colour ramp of a gradation.
#include "tools/CColorSlotGroup.h"

#include <algorithm>
#include <cstring>

namespace pv {

// The clamped capacity, between 4 and kMaxStops, is both the first slot count and the step by
// which Grow adds slots.
CColorSlotGroup::CColorSlotGroup(int initialCapacity)
    : slots_(size_t(std::clamp(initialCapacity, 4, kMaxStops))), step_(std::clamp(initialCapacity, 4, kMaxStops))
{
}

// The input is rejected when it is empty, holds more than kMaxStops stops, or is not a whole
// number of stops; it is also rejected when a counting stop has a negative weight or Normalize
// cannot lay out the stops.
std::optional<CColorSlotGroup> CColorSlotGroup::FromStopBytes(std::span<const uint8_t> bytes)
{
    const size_t count = bytes.size() / sizeof(ColorStop);
    if (count == 0 || count > size_t(kMaxStops) || bytes.size() % sizeof(ColorStop) != 0)
        return std::nullopt;
    CColorSlotGroup group{static_cast<int>(count)};
    group.slots_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        ColorStop &stop = group.slots_[k];
        std::memcpy(&stop, bytes.data() + k * sizeof(ColorStop), sizeof(ColorStop));
        if (stop.Counts() && stop.weight < 0)
            return std::nullopt;
    }
    group.highest_ = int(count) - 1;
    if (!group.Normalize())
        return std::nullopt;
    return group;
}

// The slots grow in steps of step_, capped at kMaxStops; with 4 slots and step 4, index 9 grows
// them to 8 and then to 12.
bool CColorSlotGroup::Grow(int index)
{
    if (index < 0 || index >= kMaxStops)
        return false;
    while (int(slots_.size()) <= index)
        slots_.resize(size_t(std::min(int(slots_.size()) + step_, kMaxStops)));
    return true;
}

// The colour's top byte is forced set. Clearing valid_ makes ColourAt return only the first stop's
// colour until Normalize runs.
bool CColorSlotGroup::SetStop(int index, uint32_t colour, uint8_t alpha, int32_t weight)
{
    if (!Grow(index))
        return false;
    ColorStop &s = slots_[size_t(index)];
    s = ColorStop{};
    s.used = s.enabled = 1;
    s.alpha = alpha;
    s.colour = colour | 0xFF000000;
    s.weight = weight;
    highest_ = std::max(highest_, index);
    valid_ = false;
    return true;
}

int CColorSlotGroup::NextCounting(int i) const
{
    for (int k = i + 1; k <= highest_; ++k)
        if (slots_[size_t(k)].Counts())
            return k;
    return -1;
}

// Starting from min(i, highest_ + 1) lets a caller pass highest_ + 1 to search from the top.
int CColorSlotGroup::PreviousCounting(int i) const
{
    for (int k = std::min(i, highest_ + 1) - 1; k >= 0; --k)
        if (slots_[size_t(k)].Counts())
            return k;
    return -1;
}

// Each counting stop but the last gets a segment in proportion to its weight, and the last sits at
// kOne with length 0. The last stop's weight is not summed. With weights 1 and 2 before it, the
// first length is kOne / 3 truncated and the second is kOne minus that. Negative weights give
// length 0 but still count in the sum.
bool CColorSlotGroup::Normalize()
{
    first_ = NextCounting(-1);
    last_ = PreviousCounting(highest_ + 1);
    counting_ = 0;
    for (int k = first_; k >= 0; k = NextCounting(k))
        ++counting_;
    valid_ = false;
    if (first_ < 0)
        return false;
    if (first_ == last_) {
        ColorStop &s = slots_[size_t(first_)];
        s.position = 0;
        s.length = kOne;
        weightSum_ = s.weight;
        valid_ = true;
        return true;
    }
    int64_t sum = 0;
    for (int k = first_; k != last_; k = NextCounting(k))
        sum += slots_[size_t(k)].weight;
    weightSum_ = sum;
    if (sum <= 0)
        return false;
    // 64-bit products; the rounding remainder goes to the last segment so that the segments
    // always reach 1.0 exactly.
    int64_t total = 0;
    int k = first_;
    for (int next = NextCounting(k); next != last_; k = next, next = NextCounting(k)) {
        ColorStop &s = slots_[size_t(k)];
        s.position = int32_t(total);
        s.length = int32_t(std::max<int64_t>(s.weight, 0) * kOne / sum);
        total += s.length;
    }
    slots_[size_t(k)].position = int32_t(total);
    slots_[size_t(k)].length = int32_t(std::max<int64_t>(kOne - total, 0));
    slots_[size_t(last_)].position = kOne;
    slots_[size_t(last_)].length = 0;
    valid_ = true;
    return true;
}

uint32_t CColorSlotGroup::ColourAt(int32_t t) const
{
    if (!valid_)
        return first_ >= 0 ? slots_[size_t(first_)].ColourWithAlpha() : 0;
    if (counting_ < 2 || t <= 0)
        return slots_[size_t(first_)].ColourWithAlpha();
    if (t >= kOne)
        return slots_[size_t(last_)].ColourWithAlpha();
    int i = first_;
    // The scan stops at the first stop whose segment end reaches t; at last_, NextCounting gives
    // -1 and the last colour is returned.
    while (i != last_ && int64_t(slots_[size_t(i)].position) + slots_[size_t(i)].length < t)
        i = NextCounting(i);
    const int next = NextCounting(i);
    const ColorStop &a = slots_[size_t(i)];
    if (next < 0 || a.length <= 0)
        return a.ColourWithAlpha();
    // f is t's place within the segment, and each byte moves that fraction of the way from stop a
    // to the next counting stop.
    const int64_t f = (int64_t(t) - a.position) * kOne / a.length;
    const uint32_t ca = a.ColourWithAlpha(), cb = slots_[size_t(next)].ColourWithAlpha();
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int64_t x = ca >> shift & 0xFF, y = cb >> shift & 0xFF;
        out |= uint32_t(x + ((y - x) * f >> 16)) << shift;
    }
    return out;
}

// Turning lengths back into weights keeps the layout under Normalize, so the edits below need to
// change only the weights of the neighbouring stops.
void CColorSlotGroup::WeightsFromLengths()
{
    for (int k = first_; k >= 0; k = NextCounting(k))
        slots_[size_t(k)].weight = slots_[size_t(k)].length;
}

// The position must lie between the previous counting stop and before. The old segment is split:
// previous keeps up to position, and the new stop takes from position to the shifted stop at
// before + 1. The result is the new stop's index, or -1.
int CColorSlotGroup::InsertStop(int before, int32_t position, bool alphaEnabled, uint32_t colour)
{
    if (!valid_ || before < 0 || before > highest_ || !slots_[size_t(before)].Counts())
        return -1;
    const int previous = PreviousCounting(before);
    if (previous < 0 || position < slots_[size_t(previous)].position || position > slots_[size_t(before)].position)
        return -1;
    if (!Grow(highest_ + 1))
        return -1;
    WeightsFromLengths();
    std::copy_backward(slots_.begin() + before, slots_.begin() + highest_ + 1, slots_.begin() + highest_ + 2);
    ++highest_;
    ColorStop &s = slots_[size_t(before)];
    s = ColorStop{};
    s.used = s.enabled = 1;
    s.alphaEnabled = alphaEnabled ? 1 : 0;
    s.colour = colour | 0xFF000000;
    s.weight = slots_[size_t(before + 1)].position - position;
    slots_[size_t(previous)].weight = position - slots_[size_t(previous)].position;
    Normalize();
    return before;
}

// Only interior counting stops can be removed; the previous stop's weight then spans up to the
// next stop, absorbing the removed segment.
bool CColorSlotGroup::RemoveStop(int index)
{
    if (!valid_ || index <= first_ || index >= last_ || !slots_[size_t(index)].Counts())
        return false;
    WeightsFromLengths();
    const int previous = PreviousCounting(index), next = NextCounting(index);
    slots_[size_t(previous)].weight = slots_[size_t(next)].position - slots_[size_t(previous)].position;
    std::copy(slots_.begin() + index + 1, slots_.begin() + highest_ + 1, slots_.begin() + index);
    slots_[size_t(highest_)] = ColorStop{};
    --highest_;
    return Normalize();
}

// The position is clamped between the neighbours, and only the two segments around the stop are
// re-split.
bool CColorSlotGroup::MoveStop(int index, int32_t position)
{
    if (!valid_ || index <= first_ || index >= last_ || !slots_[size_t(index)].Counts())
        return false;
    WeightsFromLengths();
    ColorStop &previous = slots_[size_t(PreviousCounting(index))];
    const ColorStop &next = slots_[size_t(NextCounting(index))];
    position = std::clamp(position, previous.position, next.position);
    previous.weight = position - previous.position;
    slots_[size_t(index)].weight = next.position - position;
    return Normalize();
}

int CColorSlotGroup::NearestStop(int32_t position) const
{
    int best = -1;
    int64_t bestDistance = 0;
    for (int k = first_; k >= 0; k = NextCounting(k)) {
        const int64_t d = std::abs(int64_t(slots_[size_t(k)].position) - position);
        // The <= sends ties to the later stop: with stops at 0 and 100, position 50 gives the one
        // at 100.
        if (best < 0 || d <= bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<int> CColorSlotGroup::StopsWithin(int32_t from, int32_t to) const
{
    std::vector<int> found;
    for (int k = first_; k >= 0; k = NextCounting(k))
        if (slots_[size_t(k)].position >= from && slots_[size_t(k)].position <= to)
            found.push_back(k);
    return found;
}

// The counting stops are copied to consecutive slots from 0, and other slots are dropped.
CColorSlotGroup CColorSlotGroup::Compact() const
{
    CColorSlotGroup out(std::max(counting_, 4));
    out.name = name;
    int n = 0;
    for (int k = first_; k >= 0; k = NextCounting(k))
        out.slots_[size_t(n++)] = slots_[size_t(k)];
    out.highest_ = n - 1;
    out.Normalize();
    return out;
}

void CColorSlotGroup::Render(uint32_t *pixels, int width, int height, int stride) const
{
    for (int x = 0; x < width; ++x) {
        // Column x maps to x × kOne / (width - 1), so the first column gets t 0 and the last gets
        // kOne; a width of 1 gives t 0.
        const int32_t t = width > 1 ? int32_t(int64_t(x) * kOne / (width - 1)) : 0;
        const uint32_t c = SwapRedBlue(ColourAt(t));
        for (int y = 0; y < height; ++y)
            pixels[size_t(y) * size_t(stride) + size_t(x)] = c;
    }
}

bool CColorSlotGroup::operator==(const CColorSlotGroup &other) const
{
    // The slots 0..highest_ are compared byte for byte, so non-counting slots matter too; name is
    // not compared.
    if (!valid_ || !other.valid_ || highest_ != other.highest_)
        return false;
    return std::memcmp(slots_.data(), other.slots_.data(), size_t(highest_ + 1) * sizeof(ColorStop)) == 0;
}

} // namespace pv
