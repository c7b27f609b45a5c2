// The layered image of version 1.1 (".wpb"), read only. The file is a 32-byte header — the
// magic "WPB2", an image flag (0: layers follow), width, height, the paper colour, the index
// of the last and of the active layer, the event-data-invalid flag and the length of an event
// block — then, per layer from the bottom, an 8-byte record (blend mode, opacity, visible), a
// 32-bit length and that many bytes of pixels, and last the event block. Pixels are packets
// of 3-byte colours (red, green, blue), bottom row first: a count byte n below 125 repeats
// the one colour that follows n times, n of 125 and above is followed by 255 - n colours.
//
// Not read: the older variant "WPB " and files without layers (code kWpbNotRead), and the
// recording in the event block, which is bounded by the file and dropped (the program neither
// replays nor appends to it when the picture is opened). Pictures are 1..10,000 pixels a side.
#pragma once

#include "document/TPaper.h"
#include "fileio/NativeFile.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace pv::fileio {

// Result codes: those of the native file where they fit (native::kShortFile, kShortRead,
// kPastEnd, kTooLarge, kBadMagic, kNoMemory, ...), and this one for a file of a variant
// the program does not read.
constexpr int kWpbNotRead = 1;

// Reads a file into a paper that has just been made, the paper named after name. 0 when the
// picture opened; otherwise the code, and the paper is either untouched or the plain picture
// that setting it up made, never a part of the file's picture. The picture is not recorded.
int ReadWpbBytes(std::span<const uint8_t> file, const std::string &name, TPaper &paper, TFlowImage &image);
int ReadWpbFile(const std::filesystem::path &path, TPaper &paper, TFlowImage &image);

} // namespace pv::fileio
