// The gradation set.
#include "tools/CGradMngr.h"

#include <algorithm>

namespace pv {

namespace {

// The weight is 16.16, like CColorSlotGroup::kOne, and goes to SetStop unchanged.
struct DefaultStop {
    uint32_t colour; // ramp colour order
    int32_t weight;
};

// The default ramps after the two-colour entry: black to white, black to yellow, blue-green-
// red with green at the middle, and three flat bands with hard edges.
const std::vector<DefaultStop> kDefaultRamps[] = {
    {{0x000000, 0x10000}, {0xFFFFFF, 0x10000}},
    {{0x000000, 0x10000}, {0x00FFFF, 0x10000}},
    {{0xFF0000, 0x8000}, {0x00FF00, 0x8000}, {0x0000FF, 0x10000}},
    {{0xFF0000, 21845}, {0xFF0000, 0}, {0x00FF00, 21845}, {0x00FF00, 0}, {0x0000FF, 21846}, {0x0000FF, 0x10000}},
};

} // namespace

int CGradMngr::Add(CGradObj entry)
{
    // Every added entry gets a new serial, so a copy made by Duplicate never shares its source's
    // serial.
    RenewSerial(entry);
    entries_.push_back(std::move(entry));
    return Count() - 1;
}

bool CGradMngr::Delete(int n)
{
    if (n < 0 || n >= Count())
        return false;
    entries_.erase(entries_.begin() + n);
    // The two-colour index is cleared when that entry itself goes, and moved down one when it lay
    // after n.
    if (twoColour_ == n)
        twoColour_ = -1;
    else if (twoColour_ > n)
        --twoColour_;
    // When n was the current entry, current_ stays at n and so names the entry that moved up into
    // its place. The clamp then handles the end of the set: with 3 entries and current 2, deleting
    // 2 leaves min(2, 1) = 1. An empty set gives -1.
    if (current_ > n)
        --current_;
    current_ = std::min(current_, Count() - 1);
    // The working copy is refreshed even when the index did not change, because the same index may
    // now name a different entry.
    RefreshWorkingCopy();
    return true;
}

int CGradMngr::Duplicate(int n)
{
    if (n < 0 || n >= Count())
        return -1;
    return Add(entries_[size_t(n)]);
}

void CGradMngr::Select(int n)
{
    // The index is clamped: Select(10) on 5 entries selects 4, and any n on an empty set gives -1.
    current_ = Count() == 0 ? -1 : std::clamp(n, 0, Count() - 1);
    RefreshWorkingCopy();
}

bool CGradMngr::LoadStops(int n, CColorSlotGroup &out, bool renewSerial)
{
    if (n < 0 || n >= Count())
        return false;
    // The serial is renewed on the stored entry before its ramp is copied out.
    if (renewSerial)
        RenewSerial(entries_[size_t(n)]);
    out = entries_[size_t(n)].slots;
    return true;
}

bool CGradMngr::Store(int n, const CGradObj &edited)
{
    if (n < 0 || n >= Count())
        return false;
    CGradObj &entry = entries_[size_t(n)];
    // Compact keeps only the counting stops, normalised, so stored ramps carry no unused slots.
    entry.slots = edited.slots.Compact();
    entry.CopySettings(edited);
    RenewSerial(entry);
    if (n == current_)
        RefreshWorkingCopy();
    return true;
}

GradSettings CGradMngr::CurrentSettings() const { return current_ >= 0 ? entries_[size_t(current_)].Settings() : GradSettings{}; }

void CGradMngr::SetCurrentSettings(const GradSettings &s)
{
    if (current_ < 0)
        return;
    entries_[size_t(current_)].SetSettings(s);
    RenewSerial(entries_[size_t(current_)]);
    RefreshWorkingCopy();
}

void CGradMngr::SetTwoColourEntry(bool on, const GradSettings &appSettings)
{
    if (!on) {
        if (twoColour_ >= 0)
            Delete(twoColour_);
        return;
    }
    // An entry that already exists is kept as it is, with its settings untouched.
    if (twoColour_ >= 0)
        return;
    CGradObj entry = CGradObj::TwoColour(0x000000, kTwoColourName, 0xFFFFFF);
    entry.SetSettings(appSettings);
    RenewSerial(entry);
    // The entry goes in at index 0, so every existing index shifts up by one, and the current
    // index has to shift with it.
    entries_.insert(entries_.begin(), std::move(entry));
    twoColour_ = 0;
    if (current_ >= 0)
        ++current_;
    RefreshWorkingCopy();
}

bool CGradMngr::FollowPenColours(uint32_t penPixel, uint32_t subPixel)
{
    if (twoColour_ < 0)
        return false;
    CGradObj &entry = entries_[size_t(twoColour_)];
    // The pen colours come in pixel form: SwapRedBlue turns them into ramp order and the mask
    // drops the top byte, with alpha given separately as 255. Both stops are overwritten in place,
    // and Normalize recomputes the positions.
    entry.slots.SetStop(0, SwapRedBlue(subPixel) & 0xFFFFFF, 255, CColorSlotGroup::kOne);
    entry.slots.SetStop(1, SwapRedBlue(penPixel) & 0xFFFFFF, 255, CColorSlotGroup::kOne);
    entry.slots.Normalize();
    RenewSerial(entry);
    if (current_ == twoColour_)
        RefreshWorkingCopy();
    return true;
}

void CGradMngr::CreateDefaultSet(const GradSettings &appSettings)
{
    entries_.clear();
    // Both indices are reset along with the entries; otherwise SetTwoColourEntry would see an old
    // two-colour index and return early.
    current_ = twoColour_ = -1;
    SetTwoColourEntry(true, appSettings);
    for (const auto &ramp : kDefaultRamps) {
        CGradObj entry;
        for (size_t k = 0; k < ramp.size(); ++k)
            entry.slots.SetStop(int(k), ramp[k].colour, 255, ramp[k].weight);
        entry.slots.Normalize();
        Add(std::move(entry));
    }
    // Select(0) makes the two-colour entry current and fills the working copy.
    Select(0);
}

// With no current entry, the working copy becomes a default-constructed entry.
void CGradMngr::RefreshWorkingCopy() { working_ = current_ >= 0 ? entries_[size_t(current_)] : CGradObj{}; }

} // namespace pv
