// The paper's dialogs without their windows: the anchor each button of the canvas-size grid
// stands for, the resolution the dots-per-inch dialog offers and accepts, and the option the
// resampling records.
#pragma once

#include "app/DialogNumbers.h"

#include <cstdint>
#include <string_view>

namespace pv {

// The grid's buttons by row and column, each 0..2 from the top left; the anchor codes go down
// the columns.
int AnchorAt(int row, int column);
inline constexpr int kCentreAnchor = 4;

// A paper without a resolution is offered 72 pixels per inch.
int32_t OfferedResolution(int32_t resolution);
// The resolution box ("解像度"), 72..600.
BoxValue ReadResolutionBox(std::string_view text);

// The resampling option the dialog records: the whole picture is resampled by areas, which is
// the method the current form of the operation always uses (the option itself is only carried).
inline constexpr int kResampleOption = 2;

} // namespace pv
