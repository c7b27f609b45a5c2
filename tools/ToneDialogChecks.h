// ToneDialogChecks: how the tone dialog reads its number boxes — the range of each field, the
// value a typed text leaves, the message it shows — and its pitch label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pv {

struct ToneFieldRange {
    const char *name; // as the range message names the field
    int32_t minimum, maximum;
};

ToneFieldRange ToneResolutionRange();
// Whole lines per inch whose pitch stays within 3..128 at the resolution.
ToneFieldRange ToneLinesRange(int32_t resolution);
ToneFieldRange ToneDensityRange();
ToneFieldRange ToneAngleRange();
ToneFieldRange ToneSoftnessRange();

inline constexpr const char *kToneNotANumber = "不正な文字により数値を読みとれません！";

struct ToneFieldCheck {
    int32_t value = 0;
    std::string message;  // empty when nothing is shown
    bool keepOpen = false; // the create button must not close the dialog
};

// The value a box's text leaves. While typing (creating false) a value below the minimum
// silently keeps the previous one; at the create button it becomes the minimum, with the
// range message, and keeps the dialog open. Above the maximum always gives the maximum with
// the range message.
ToneFieldCheck CheckToneField(std::string_view text, const ToneFieldRange &range, int32_t previous, bool creating);

// "線間隔 : %4.1f" with resolution / lines.
std::string TonePitchLabel(float resolution, float lines);

} // namespace pv
