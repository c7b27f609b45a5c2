// CGradMngr: the user's set of gradation entries — the current entry, the two-colour entry
// that follows the pen's colours, the default set, and the working copy the gradation window
// edits. It also hands out the entries' serial numbers.
#pragma once

#include "tools/CGradObj.h"

#include <cstdint>
#include <vector>

namespace pv {

class CGradMngr {
public:
    static constexpr const char *kTwoColourName = "** 2色固定 **";

    int Count() const { return int(entries_.size()); }
    const CGradObj &Entry(int n) const { return entries_[size_t(n)]; }
    int Current() const { return current_; }
    int TwoColourIndex() const { return twoColour_; }

    // Appends an entry with a fresh serial; returns its index.
    int Add(CGradObj entry);
    // Deletes entry n; the current index stays valid (-1 when the set is empty).
    bool Delete(int n);
    // Appends a copy of entry n; returns its index or -1.
    int Duplicate(int n);
    // Makes entry n current, n clamped to the set; the working copy follows.
    void Select(int n);
    // Copies the stops of entry n into `out`; optionally gives the entry a new serial.
    bool LoadStops(int n, CColorSlotGroup &out, bool renewSerial);
    // Replaces entry n's ramp and settings (a new serial); the working copy follows when n is current.
    bool Store(int n, const CGradObj &edited);

    // The current entry's settings, and setting them (the two-colour entry's live in the
    // application settings, which the caller writes back when the entry is current).
    GradSettings CurrentSettings() const;
    void SetCurrentSettings(const GradSettings &s);

    // The two-colour entry at index 0 with the application's settings, or none.
    void SetTwoColourEntry(bool on, const GradSettings &appSettings);
    // The two-colour entry takes the pen's second colour at 0 and the pen colour at 1.0 (both
    // in pixel form). Returns whether the entry exists.
    bool FollowPenColours(uint32_t penPixel, uint32_t subPixel);
    // The two-colour entry and the four default ramps; entry 0 current.
    void CreateDefaultSet(const GradSettings &appSettings);

    // The copy of the current entry that the gradation window edits.
    const CGradObj &WorkingCopy() const { return working_; }

private:
    void RenewSerial(CGradObj &entry) { entry.serial = nextSerial_++; }
    void RefreshWorkingCopy();

    std::vector<CGradObj> entries_;
    int current_ = -1;
    int twoColour_ = -1;
    uint32_t nextSerial_ = 1;
    CGradObj working_;
};

} // namespace pv
