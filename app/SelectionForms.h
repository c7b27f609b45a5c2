// The selection dialogs without their windows: what they keep from one opening to the next,
// and the grow and shrink dialogs' box.
#pragma once

#include "app/ColourRangePreview.h"
#include "app/DialogNumbers.h"
#include "selection/CColorRangePicks.h"

#include <cstdint>
#include <string_view>

namespace pv {

// The amounts the grow and shrink dialogs confirmed last, and the colour-range dialog's
// target, range and display; the program keeps one for its whole run.
struct SelectionDialogMemory {
    int32_t growBy = 1, shrinkBy = 1;
    ColorRangeTarget colourRangeTarget = ColorRangeTarget::ActiveLayer;
    uint8_t colourRangeRange = CColorRangePicks::kDefaultRange;
    ColourRangeDisplay colourRangeDisplay = ColourRangeDisplay::Greyscale;
};

// The grow and shrink box: at most 3 characters, pixels 1..32.
inline constexpr int kSelectionStepsLength = 3;
BoxValue ReadSelectionStepsBox(std::string_view text);

} // namespace pv
