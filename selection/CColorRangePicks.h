// CColorRangePicks: the picked colours of the colour-range dialog and the rules by which
// clicks and the range control edit them, and the check of the typed range.
#pragma once

#include "selection/ColorRangeRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

enum class PickMode { New = 0, Add = 1, Subtract = 2 };

enum class PickResult {
    Ignored,   // a transparent pixel: nothing changes
    Restarted, // the list now holds the picked colour alone
    Appended,  // the picked colour was appended (an equal entry of the same kind first removed)
    Refused,   // the list is full; the message says so
};

struct SPickOutcome {
    PickResult result = PickResult::Ignored;
    std::string message;
};

class CColorRangePicks {
public:
    static constexpr uint8_t kDefaultRange = 50;

    // Pick mode new; the list holds the pen colour, adding, with the range.
    explicit CColorRangePicks(uint32_t penColour, uint8_t range = kDefaultRange);

    // The reset button: pick mode new, the default range, the list back to the pen colour.
    void Reset(uint32_t penColour);
    // A click on a source pixel. In pick mode new, Shift picks as add and Ctrl as subtract.
    SPickOutcome Pick(uint32_t pixel, bool shift, bool ctrl);
    // The range for colours picked from now on and for the last colour picked.
    void SetRange(uint8_t range);
    void SetMode(PickMode mode) { mode_ = mode; }

    PickMode Mode() const { return mode_; }
    uint8_t Range() const { return range_; }
    const std::vector<SColorRangeEntry> &Entries() const { return entries_; }

private:
    PickMode mode_ = PickMode::New;
    uint8_t range_;
    std::vector<SColorRangeEntry> entries_;
};

// The range box's text on OK: its value, or the message that keeps the dialog open.
std::optional<std::string> CheckColorRangeText(std::string_view text, uint8_t &range);

} // namespace pv
