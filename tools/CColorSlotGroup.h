// CColorSlotGroup: a gradation's colour ramp — a growable array of colour stops, their
// normalisation into positions and segment lengths, the colour at a ramp parameter, and the
// edits the gradation editor makes (insert, remove, move).
#pragma once

#include "tools/ColorStop.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pv {

class CColorSlotGroup {
public:
    static constexpr int kMaxStops = 256;
    static constexpr int32_t kOne = 0x10000;

    explicit CColorSlotGroup(int initialCapacity = 4);
    // A ramp from its stored stops (whole 24-byte records, at most kMaxStops, no negative
    // weight), normalised; nothing when the bytes do not make a valid ramp.
    static std::optional<CColorSlotGroup> FromStopBytes(std::span<const uint8_t> bytes);

    // Sets stop `index` used and enabled with alpha-enabled off; false beyond kMaxStops.
    bool SetStop(int index, uint32_t colour, uint8_t alpha, int32_t weight);
    // Computes positions and lengths; false (ramp invalid) without counting stops or with a
    // zero weight sum.
    bool Normalize();
    bool Valid() const { return valid_; }
    // The colour with alpha (ramp colour order) at t in 16.16.
    uint32_t ColourAt(int32_t t) const;

    // Inserts a stop at `position` in front of the counting stop at slot `before` (not the
    // first); returns the new stop's slot, or -1 when the ramp cannot grow or the position
    // is not between the neighbours.
    int InsertStop(int before, int32_t position, bool alphaEnabled, uint32_t colour);
    // Removes an inner counting stop; its segment goes to the previous stop.
    bool RemoveStop(int index);
    // Moves an inner counting stop, limited to its neighbours' positions.
    bool MoveStop(int index, int32_t position);
    // The counting stop nearest to `position`, the later one on a tie; -1 when none.
    int NearestStop(int32_t position) const;
    // Counting stops with from <= position <= to.
    std::vector<int> StopsWithin(int32_t from, int32_t to) const;
    // Only the counting stops, normalised.
    CColorSlotGroup Compact() const;
    // Preview: row by row, t = x * 65536 / (width - 1), pixels in pixel form.
    void Render(uint32_t *pixels, int width, int height, int stride) const;

    // Same stops in use, byte for byte, both normalised.
    bool operator==(const CColorSlotGroup &other) const;

    int Highest() const { return highest_; }
    int Capacity() const { return int(slots_.size()); }
    int CountingStops() const { return counting_; }
    int First() const { return first_; }
    int Last() const { return last_; }
    // The counting stop after / before slot i; -1 when none.
    int NextCounting(int i) const;
    int PreviousCounting(int i) const;
    const ColorStop &Stop(int i) const { return slots_[size_t(i)]; }
    ColorStop &Stop(int i) { return slots_[size_t(i)]; }

    std::string name = "no name";

private:
    bool Grow(int index);
    // Rewrites the weights as the normalised lengths so that edits can work in positions.
    void WeightsFromLengths();

    std::vector<ColorStop> slots_;
    int step_;
    int highest_ = -1;
    int64_t weightSum_ = 0;
    int first_ = -1, last_ = -1, counting_ = 0;
    bool valid_ = false;
};

} // namespace pv
