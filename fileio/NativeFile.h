// The native layered file (".pci"): a picture with everything that can be edited — the layers
// with their attributes and tiled pixels, the masks, the selection switches, the paper colour
// and resolution, a thumbnail, and the event stream of a recorded picture, so that recording
// goes on after the file is opened again. The file is a row of chunks (a magic, a 32-bit size
// of what follows, contents padded to 4): the header "PPIM", then the thumbnail "PTNL", each
// layer "PLYR" with its runs "PBIM", each mask "PMSK" with its runs "PBMK", and the events
// "PEVP" with their blocks "PBEV".
#pragma once

#include "document/TPaper.h"
#include "events/EventFile.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pv::fileio {

namespace native {
// Header flags.
constexpr uint32_t kLayers = 0x0001, kMasks = 0x0002, kThumbnail = 0x0004, kEvents = 0x0008;
constexpr uint32_t kSelectionVisible = 0x0010, kSelectionEnabled = 0x0020;
constexpr uint32_t kLayerFields = 0x0100, kMaskFields = 0x0200;

constexpr uint32_t kHeaderSize = 56, kRecordSize = 80;
constexpr int32_t kMaxPaperSide = 10000;

// Result codes of reading (those of the event files where they agree).
constexpr int kOk = 0, kNoMemory = 1, kStrayChunk = 2, kException = 3, kNoFile = 4, kCannotOpen = 6, kShortFile = 8,
              kShortRead = 9, kSkipFailed = 10, kPastEnd = 11, kTooNew = 12, kTooLarge = 13, kBadMagic = 16,
              kBadHeaderSize = 17, kThumbnailChunk = 19, kLayerNotCreated = 21, kMaskNotCreated = 29,
              kMaskNotAdded = 35;
} // namespace native

// What the save command asks the file to hold: the layers and the thumbnail always; the masks
// when there is more than one or the current one has content; the events when the picture is
// being recorded with valid data and its stream is not sealed.
uint32_t SaveFlags(TPaper &paper);

// Writes the paper into a temporary file beside path and renames it over path only when every
// section the flags ask for was written; otherwise shows what failed (a layer or mask by name),
// leaves the old file as it was and returns false with *problem (if given) saying why. The runs
// are compressed on the paper's workers.
bool WriteNativeFile(const std::filesystem::path &path, TPaper &paper, uint32_t flags, std::string *problem = nullptr);

// A picture file's bytes: 0, or the code of why they cannot be read.
int ReadPictureBytes(const std::filesystem::path &path, std::vector<uint8_t> &bytes);

// Reads a file into a paper that has just been made (its recorder stopped), the paper named
// after path. The result code tells whether the picture opened at all (0: it did); what is
// damaged after the header costs only its layer, mask or events, each reported once.
// Recorded events continue recording with pen as the application's pen.
int ReadNativeFile(const std::filesystem::path &path, TPaper &paper, TFlowImage &image, const TStroke &pen);
// The same from the file's bytes.
int ReadNativeBytes(std::span<const uint8_t> file, const std::string &name, TPaper &paper, TFlowImage &image,
                    const TStroke &pen);

// The header's fields that say what the file is: 0 when it is a native file this program
// reads, else the code of why not.
int CheckNativeHeader(std::span<const uint8_t> file);
// The first chunk with magic after the header, from its magic; nothing when no chunk has it
// before the chunks stop leading to valid positions.
std::optional<uint64_t> FindNativeChunk(std::span<const uint8_t> file, const char *magic);
// The events a file carries, read without opening the picture: 0, or the code of why not
// (events::event_file::kNoEvents when it carries none).
int ReadNativeEvents(const Workers &workers, std::span<const uint8_t> file, events::EventFileContents &out);

} // namespace pv::fileio
