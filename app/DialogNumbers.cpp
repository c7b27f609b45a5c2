// Reading the dialogs' number boxes.
#include "app/DialogNumbers.h"

#include "platform/PrintfText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pv {
namespace {

// The number a text holds, the whole text; a whole number when decimals is 0. A number too
// large for any box reads as infinite.
std::optional<double> NumberIn(std::string_view text, int decimals)
{
    // Reads a dialog box's text into a bounded integer or a message. ReadNumberBox trims spaces
    // and lets NumberIn parse the rest as an integer or a fixed-notation decimal. It then scales
    // the number by 10^decimals and checks it against the box's bounds, giving either the value or
    // the text that explains the failure. ReadSizeBoxes runs that check on a width box and then a
    // height box. The Keep overloads move a read value into a dialog field or pass its message on,
    // and ProportionalSide scales one side by the change in the other.
    const char *begin = text.data(), *end = text.data() + text.size();
    if (decimals == 0) {
        int64_t value = 0;
        const auto [at, error] = std::from_chars(begin, end, value);
        if (at != end || (error != std::errc{} && error != std::errc::result_out_of_range))
            return std::nullopt;
        // On overflow from_chars still consumes all the digits, so an overlong integer becomes
        // ±infinity and fails the bounds check instead of reading as unreadable.
        return error == std::errc{} ? double(value) : (*begin == '-' ? -INFINITY : INFINITY);
    }
    double value = 0;
    // Fixed notation admits no exponent. NaN is rejected here so that it cannot slip through the
    // bounds comparison.
    const auto [at, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (at != end || error != std::errc{} || std::isnan(value))
        return std::nullopt;
    return value;
}

} // namespace

std::string OutOfBounds(const NumberBox &box)
{
    return PrintfText("%sは %d ～ %d にしてください！", box.name, box.minimum, box.maximum);
}

BoxValue ReadNumberBox(std::string_view text, const NumberBox &box, int decimals)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {std::nullopt, box.whenEmpty ? std::string(box.whenEmpty) : PrintfText("%sが必要です！", box.name)};
    // Only spaces are trimmed, from both ends; tabs stay and make the text unreadable.
    const std::optional<double> number = NumberIn(text.substr(first, text.find_last_not_of(' ') + 1 - first), decimals);
    if (!number)
        return {std::nullopt, kNumberUnreadable};
    const double unit = std::pow(10.0, decimals);
    // With decimals 1, "2.5" gives 25 and "2.56" gives 25.6, which rounds to 26.
    const double value = std::round(*number * unit);
    // The bounds are scaled by the same unit: bounds 1..10 with one decimal accept 10..100.
    // Written negated, the test also rejects infinities.
    if (!(value >= box.minimum * unit && value <= box.maximum * unit))
        return {std::nullopt, OutOfBounds(box)};
    return {int32_t(value), {}};
}

SizeValue ReadSizeBoxes(std::string_view width, std::string_view height, int32_t maxSide)
{
    // A width that fails is reported before the height is read.
    const BoxValue w = ReadNumberBox(width, {"幅", 1, maxSide});
    if (!w.value)
        return {std::nullopt, w.problem};
    const BoxValue h = ReadNumberBox(height, {"高さ", 1, maxSide});
    if (!h.value)
        return {std::nullopt, h.problem};
    return {PixelSize{*w.value, *h.value}, {}};
}

std::optional<std::string> Keep(const BoxValue &read, int32_t &into)
{
    if (!read.value)
        return read.problem;
    into = *read.value;
    return std::nullopt;
}

std::optional<std::string> Keep(const SizeValue &read, PixelSize &into)
{
    if (!read.size)
        return read.problem;
    into = *read.size;
    return std::nullopt;
}

int32_t ProportionalSide(int32_t typed, int32_t typedBefore, int32_t otherBefore)
{
    // Width 200 → 300 with height 150 gives 150 × 300 / 200 = 225. Adding 0.5 before the floor
    // rounds halves up, and the clamp keeps the result between 1 and INT32_MAX.
    const double scaled = std::floor(double(otherBefore) * typed / typedBefore + 0.5);
    return int32_t(std::clamp(scaled, 1.0, double(INT32_MAX)));
}

} // namespace pv
