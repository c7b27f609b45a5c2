// The JPEG of a PSD thumbnail, encoded into memory at quality 90 with rows top-down, so that
// it shows upright whatever order the caller's DIB keeps its rows in.
#pragma once

#include "dib.h"

#include <cstdint>
#include <vector>

namespace pixkit::psd {

// Encodes the 24 or 32-bit DIB into `jpeg`. With exchangeRedBlue the JPEG's red holds the
// image's blue and the other way round (the older thumbnail resource keeps its colours so).
// False when libjpeg fails.
bool EncodeThumbnailJpeg(const DibLayout &layout, const void *pixels, bool exchangeRedBlue,
                         std::vector<uint8_t> &jpeg);

} // namespace pixkit::psd
