// The new-picture dialog's arithmetic and checks.
#include "canvas/NewPictureForm.h"

#include "platform/PrintfText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pv {
namespace {

// The side limits are in pixels, whatever unit was typed.
constexpr int32_t kMinSide = 8, kMaxSide = 10000, kMinDpi = 72, kMaxDpi = 600;

double PixelsPerUnit(SizeUnit unit, int32_t dpi)
{
    // For centimetres the pixels per unit are dpi / 2.54; for example, 300 dpi gives about 118.11
    // pixels per centimetre.
    return unit == SizeUnit::Inch ? double(dpi) : unit == SizeUnit::Cm ? dpi / 2.54 : 1.0;
}

// The whole text as a number (blanks around it allowed).
std::optional<double> Number(const std::string &text)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    // strtod skips leading white space; after the number, only spaces are allowed. Infinite and
    // NaN values are refused.
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value))
        return std::nullopt;
    while (*end == ' ')
        ++end;
    return *end ? std::nullopt : std::optional<double>(value);
}

// Text that holds nothing or only spaces counts as blank.
bool Blank(const std::string &text) { return text.find_first_not_of(' ') == std::string::npos; }

} // namespace

int32_t ToPixels(double value, SizeUnit unit, int32_t dpi)
{
    // Far outside any accepted size, so the check of OK refuses it instead of the cast overflowing.
    return int32_t(std::clamp(std::trunc(value * PixelsPerUnit(unit, dpi)), -1e9, 1e9));
}

double FromPixels(int32_t pixels, SizeUnit unit, int32_t dpi)
{
    if (unit == SizeUnit::Pixel)
        return pixels;
    // Inch and centimetre values at a resolution of zero or less read 0 instead of dividing.
    if (dpi <= 0)
        return 0;
    return unit == SizeUnit::Inch ? double(pixels) / dpi : pixels * 2.54 / dpi;
}

std::string ShowSide(double value, SizeUnit unit)
{
    return unit == SizeUnit::Pixel ? PrintfText("%d", int32_t(value)) : PrintfText("%4.2f", value);
}

PaperSides ChangeUnit(PaperSides sides, SizeUnit from, SizeUnit to, int32_t dpi)
{
    const auto side = [&](double value) {
        // An odd count goes up by one and an even one stays the same. For example, 1181 becomes
        // 1182, which is 3.94 inches at 300 dpi.
        const int32_t even = (ToPixels(value, from, dpi) + 1) & ~1;
        return FromPixels(even, to, dpi);
    };
    return {side(sides.width), side(sides.height)};
}

ReadSide ReadSideText(const std::string &text, SizeUnit unit)
{
    const std::optional<double> value = Number(text);
    if (!value)
        return {std::nullopt, "不正な文字により数値を読みとれません！"};
    // A negative number of pixels passes here and is refused later by CheckNewPicture's range
    // check.
    if (*value < 0 && unit != SizeUnit::Pixel)
        return {std::nullopt, "正の数値を入力して下さい！"};
    return {value, {}};
}

NewPictureCheck CheckNewPicture(const std::string &width, const std::string &height, const std::string &dpi, SizeUnit unit)
{
    const char *kNeeded = "%sが必要です！";
    if (Blank(width))
        return {PrintfText(kNeeded, "幅"), {}};
    if (Blank(height))
        return {PrintfText(kNeeded, "高さ"), {}};
    if (Blank(dpi))
        return {PrintfText(kNeeded, "解像度"), {}};
    const std::optional<double> w = Number(width), h = Number(height), r = Number(dpi);
    if (!w || !h || !r)
        return {"不正な文字により数値を読みとれません！", {}};
    // The resolution is truncated and clamped before the sides are converted at it, so 300.7 dpi
    // counts as 300.
    const int32_t resolution = int32_t(std::clamp(std::trunc(*r), -1e9, 1e9));
    const struct {
        const char *name;
        int32_t pixels;
    } sides[] = {{"幅", ToPixels(*w, unit, resolution)}, {"高さ", ToPixels(*h, unit, resolution)}};
    // The sides are checked before the resolution. A bad resolution can therefore first show up as
    // a side outside its range.
    for (const auto &side : sides)
        if (side.pixels < kMinSide || side.pixels > kMaxSide)
            return {PrintfText("%s(%d) は %d ～ %d にしてください！", side.name, side.pixels, kMinSide, kMaxSide), {}};
    if (resolution < kMinDpi || resolution > kMaxDpi)
        return {PrintfText("%sは %d ～ %d にしてください！", "解像度", kMinDpi, kMaxDpi), {}};
    // The preset keeps the unit, the whole resolution and the typed width and height as floats,
    // not the pixel counts.
    return {std::nullopt, {int32_t(unit), resolution, float(*w), float(*h)}};
}

PixelSize ClipboardTabSize(int32_t pictureWidth, int32_t pictureHeight, const std::optional<SEdgeRect> &clipBox)
{
    if (clipBox)
        return {clipBox->right - clipBox->left, clipBox->bottom - clipBox->top};
    return {pictureWidth, pictureHeight};
}

} // namespace pv
