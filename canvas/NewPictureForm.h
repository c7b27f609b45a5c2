// The new-picture dialog without its window: sizes in pixels, inches or centimetres at a
// resolution, the unit switch that rounds to even pixels, the fields' texts and the checks of
// OK, and the size the clipboard tab takes from the clipboard's picture.
#pragma once

#include "app/CAppProfile.h"
#include "raster/ImageRect.h"

#include <optional>
#include <string>

namespace pv {

enum class SizeUnit { Pixel = 0, Inch = 1, Cm = 2 };

// A side in the unit at dpi as whole pixels (truncated).
int32_t ToPixels(double value, SizeUnit unit, int32_t dpi);
double FromPixels(int32_t pixels, SizeUnit unit, int32_t dpi);
// Whole numbers for pixels, two decimals otherwise.
std::string ShowSide(double value, SizeUnit unit);

// Both sides to pixels, each rounded up to an even number, then into the new unit.
struct PaperSides {
    double width, height;
};
PaperSides ChangeUnit(PaperSides sides, SizeUnit from, SizeUnit to, int32_t dpi);

// A typed number: the value, or the message why not (a non-number; a negative length in
// inches or centimetres).
struct ReadSide {
    std::optional<double> value;
    std::string problem;
};
ReadSide ReadSideText(const std::string &text, SizeUnit unit);

// OK's checks in order (width, height and resolution present; sides 8-10,000 pixels; resolution
// 72-600): the message of the first that fails, else nothing and the preset to keep.
struct NewPictureCheck {
    std::optional<std::string> problem;
    PaperPreset preset;
};
NewPictureCheck CheckNewPicture(const std::string &width, const std::string &height, const std::string &dpi,
                                SizeUnit unit);

// The clipboard tab's size: the picture's, or the clip box's when the clipboard has one.
PixelSize ClipboardTabSize(int32_t pictureWidth, int32_t pictureHeight, const std::optional<SEdgeRect> &clipBox);

} // namespace pv
