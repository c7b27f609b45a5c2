// The layer dialogs without their windows: the fills the new-layer dialog offers for a blend
// mode and the colour each gives the layer, and the rotation's angle read in degrees to
// hundredths.
#pragma once

#include "app/DialogNumbers.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pv {

enum class NewLayerFill { Transparent, Black, White, Neutral };

struct NewLayerFillRow {
    NewLayerFill fill;
    const char *id;   // the language table's id of its text
    const char *text; // the built-in text
};
std::span<const NewLayerFillRow> NewLayerFills();

// What the dialog offers for a mode: neutral only for a mode that has a neutral colour.
std::vector<NewLayerFill> FillsOffered(int mode);
// The colour with its alpha that fills a new layer of the mode: transparent is the mode's own
// new-layer colour, neutral that colour made opaque.
uint32_t FillColour(NewLayerFill fill, int mode);

// The angle box ("角度"): degrees, clockwise on the screen, -180..180, read in hundredths.
BoxValue ReadAngleBox(std::string_view text);

} // namespace pv
