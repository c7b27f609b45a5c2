// Editing the picked-colour list and checking the typed range.
#include "selection/CColorRangePicks.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pv {
namespace {

constexpr uint32_t kRgb = 0x00FFFFFF;

} // namespace

CColorRangePicks::CColorRangePicks(uint32_t penColour, uint8_t range)
    : range_(range), entries_{{penColour, true, range}}
{
}

void CColorRangePicks::Reset(uint32_t penColour)
{
    *this = CColorRangePicks(penColour);
}

SPickOutcome CColorRangePicks::Pick(uint32_t pixel, bool shift, bool ctrl)
{
    if ((pixel >> 24) == 0)
        return {};
    PickMode mode = mode_;
    if (mode == PickMode::New && shift)
        mode = PickMode::Add;
    else if (mode == PickMode::New && ctrl)
        mode = PickMode::Subtract;
    const SColorRangeEntry entry{pixel, mode != PickMode::Subtract, range_};
    if (mode == PickMode::New) {
        entries_.assign(1, entry);
        return {PickResult::Restarted, {}};
    }
    // Picking a colour again moves it to the end with the current range, so it is never
    // listed twice; the alpha byte plays no part in the coverage and none here.
    std::erase_if(entries_, [&](const SColorRangeEntry &e) {
        return e.add == entry.add && (e.colour & kRgb) == (pixel & kRgb);
    });
    if (entries_.size() >= SColorRangeEntry::kMaxEntries) {
        char text[128];
        std::snprintf(text, sizeof text, "これ以上%sを追加できません！", "色");
        return {PickResult::Refused, text};
    }
    entries_.push_back(entry);
    return {PickResult::Appended, {}};
}

void CColorRangePicks::SetRange(uint8_t range)
{
    range_ = range;
    if (!entries_.empty())
        entries_.back().range = range;
}

std::optional<std::string> CheckColorRangeText(std::string_view text, uint8_t &range)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::string("空欄があります！");
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 255) {
        char message[128];
        std::snprintf(message, sizeof message, "%sは %d ～ %d にしてください！", "範囲", 0, 255);
        return std::string(message);
    }
    range = uint8_t(value);
    return std::nullopt;
}

} // namespace pv
