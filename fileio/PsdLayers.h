// PSD documents as pictures: a PSD's layers, merged image and extra channels become a paper's
// layers and masks, and a paper is written back as a PSD with its layers, its masks as extra
// channels, its composite as the merged image and a small thumbnail.
#pragma once

#include "document/TPaper.h"

#include <cstdint>
#include <filesystem>

namespace pv::fileio {

// Codes of the import and the export, beside the library's own (mapped) results.
namespace psd {
constexpr int kOk = 0;
constexpr int kNoMemory = 3;
constexpr int kNoFile = 4;
constexpr int kFileExists = 5;
constexpr int kNotTaken = 15;          // not greyscale or RGB at 8 bits, nor a 1-bit bitmap
constexpr int kLayerNotAdded = 21;
constexpr int kMaskNotCreated = 29;
constexpr int kMaskNotInserted = 35;
constexpr int kInvalidHandle = 52;
constexpr int kNoHandle = 53;
constexpr int kNoHeader = 55;
constexpr int kNoBackgroundChannel = 56;
constexpr int kNoLayer = 57;
constexpr int kNoMask = 58;
} // namespace psd

// Turns the PSD at path into the picture of a paper just made for it, named after path. Layers
// or masks that cannot be read are reported on the paper's messages and left out; the code is
// kOk when the background or at least one layer was imported. Nothing is recorded.
int ImportPsd(const std::filesystem::path &path, TPaper &paper, TFlowImage &image);

// Writes the paper as a PSD of the given save version (3..7). Without overwrite an existing
// file is kept (kFileExists). A failed save leaves any earlier file as it was.
int ExportPsd(const std::filesystem::path &path, TPaper &paper, int saveVersion, bool overwrite);

// The export code of a library result (taken modulo 128).
int ExportCodeOf(int libraryResult);

} // namespace pv::fileio
