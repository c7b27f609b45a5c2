// Writing a picture as a PNG through pixkit, replaced whole or not at all, for every pvtool
// command that writes one.
#pragma once

#include "raster/TTC.h"

#include <filesystem>

namespace pv::cli {

// False, with the reason printed, when it cannot be written.
bool SavePng(const TTC &image, int dpi, const std::filesystem::path &out);

} // namespace pv::cli
