// ToneDialogChecks: field ranges, box checks and the pitch label.
#include "tools/ToneDialogChecks.h"

#include "tools/SToneAttr.h"

#include <charconv>
#include <cstdio>

namespace pv {

namespace {
std::string RangeMessage(const ToneFieldRange &range)
{
    char text[160];
    std::snprintf(text, sizeof text, "%sは %d ～ %d にしてください！", range.name, range.minimum, range.maximum);
    return text;
}
} // namespace

ToneFieldRange ToneResolutionRange() { return {"DPI", 72, 600}; }
ToneFieldRange ToneLinesRange(int32_t resolution)
{
    return {"線数", MinLinesPerInch(resolution), MaxLinesPerInch(resolution)};
}
ToneFieldRange ToneDensityRange() { return {"濃度", 1, 99}; }
ToneFieldRange ToneAngleRange() { return {"角度", 0, 90}; }
ToneFieldRange ToneSoftnessRange() { return {"ぼかし", 0, 40}; }

ToneFieldCheck CheckToneField(std::string_view text, const ToneFieldRange &range, int32_t previous, bool creating)
{
    // Empty text is not an error: the box keeps its previous value and shows nothing.
    if (text.empty())
        return {previous, "", false};
    int64_t value = 0;
    // Parsing into 64 bits lets a long entry such as 5000000000 still clamp to the maximum.
    // Trailing characters ("12a"), a leading sign '+' or space, and values beyond 64 bits all give
    // the not-a-number message.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return {previous, kToneNotANumber, false};
    if (value > range.maximum)
        return {range.maximum, RangeMessage(range), false};
    // With density 1..99, typing "0" keeps the previous value, while pressing create sets 1, shows
    // the message and keeps the dialog open.
    if (value < range.minimum)
        return creating ? ToneFieldCheck{range.minimum, RangeMessage(range), true} : ToneFieldCheck{previous, "", false};
    return {int32_t(value), "", false};
}

std::string TonePitchLabel(float resolution, float lines)
{
    char text[64];
    // For example, 300 dpi at 60 lines gives 5.0, padded to width four as " 5.0".
    std::snprintf(text, sizeof text, "%s : %4.1f", "線間隔", double(resolution / lines));
    return text;
}

} // namespace pv
