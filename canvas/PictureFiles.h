// Pictures in the common formats: BMP, PNG and JPEG read through pixkit into an upright 32-bit
// image, and the composite written as a 24-bit BMP, an interlaced 24-bit PNG or a JPEG. pixkit
// writes beside the target and renames, so a failed save leaves the old file.
#pragma once

#include "fileio/FileKinds.h"
#include "document/CLayerData.h"
#include "raster/TTC.h"

#include "pixkit.h"

#include <filesystem>
#include <memory>

namespace pv {

// Pictures opened from files are cut to this many pixels a side.
inline constexpr int32_t kMaxOpenedSide = 10000;

struct PictureRead {
    std::unique_ptr<TMTC> image; // null on failure
    int32_t dpi = 0;             // the file's horizontal resolution; 0 when it states none
    int code = 0;                // pixkit's result
};

// A BMP, PNG or JPEG file, or the merged image of a PSD. Only the part within kMaxOpenedSide
// is converted, so a huge picture costs no more than the cut one beyond pixkit's own decoding.
PictureRead ReadPictureFile(const std::filesystem::path &path, FileClass kind);

// The composite in a format: pixkit's result (0: written).
int WriteBmpPicture(const TTC &composite, const std::filesystem::path &path, int32_t dpi);
int WritePngPicture(const TTC &composite, const std::filesystem::path &path, int32_t dpi);
int WriteJpegPicture(const TTC &composite, const std::filesystem::path &path, const PixkitJpegOptions &options);
// A layer's whole image (not only the paper's part) as a plain 32-bit image; null without memory.
std::unique_ptr<TMTC> LayerPicture(const CLayerData &layer);
// A 32-bit image as BMP or PNG (interlaced).
int WriteLayerPicture(const TMTC &image, const std::filesystem::path &path, int32_t dpi, FileClass kind);

} // namespace pv
