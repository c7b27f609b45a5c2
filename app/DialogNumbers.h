// The number boxes of the program's dialogs without their windows: a number typed into a box,
// read against the box's bounds, with the message that keeps the dialog open when it does
// not read; two boxes read as a size in pixels; and the side that keeps a size's proportions.
#pragma once

#include "app/CAppProfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pv {

inline constexpr const char *kNumberUnreadable = "不正な文字により数値を読みとれません！";
inline constexpr const char *kEmptyBox = "空欄があります！";

// A box: the name its messages give it and its bounds. An empty box says that the name is
// needed ("%sが必要です！"), unless the box has a message of its own for that.
struct NumberBox {
    const char *name;
    int32_t minimum, maximum;
    const char *whenEmpty = nullptr;
};

// What a box's text gives: the value, or the message why not.
struct BoxValue {
    std::optional<int32_t> value;
    std::string problem;
};

// A number with at most the given decimals (none: a whole number), blanks around it allowed; the
// value counts units of the last decimal, finer ones rounded to the nearest. A number too long
// for any bound is out of bounds, not unreadable.
BoxValue ReadNumberBox(std::string_view text, const NumberBox &box, int decimals = 0);

// The message of a value outside the box's bounds: "%sは %d ～ %d にしてください！".
std::string OutOfBounds(const NumberBox &box);

struct SizeValue {
    std::optional<PixelSize> size;
    std::string problem;
};

// The width box ("幅") and then the height box ("高さ"), each 1..maxSide pixels.
SizeValue ReadSizeBoxes(std::string_view width, std::string_view height, int32_t maxSide);

// The message of what was read, or nothing once the value is kept in into: a dialog's check.
std::optional<std::string> Keep(const BoxValue &read, int32_t &into);
std::optional<std::string> Keep(const SizeValue &read, PixelSize &into);

// The other side of a size whose proportions are kept when one side goes from typedBefore to
// typed pixels: in the same ratio, rounded, at least 1 (typedBefore must be above 0).
int32_t ProportionalSide(int32_t typed, int32_t typedBefore, int32_t otherBefore);

} // namespace pv
