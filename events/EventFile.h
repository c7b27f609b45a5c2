// The event file container: an optional thumbnail chunk "PTNL", then either an event header
// "PEVP" with its compressed 64 KiB blocks "PBEV", or one uncompressed chunk "PEVS". Reading
// trusts no field: every chunk size, block length, offset and count is checked against the
// bytes present and against each other before anything is allocated or inflated. The
// thumbnail chunk goes through the reader the program shares with libpixkit.so
// (pixkit/common/thumbnail_chunk.h), with its limits.
#pragma once

#include "platform/Workers.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pv::events {

// The result codes of reading and writing event files.
namespace event_file {
constexpr int kOk = 0;
constexpr int kNoMemory = 1;
constexpr int kReadFailed = 9;         // the file ends inside a chunk
constexpr int kThumbnailEnded = 10;
constexpr int kThumbnailPastEnd = 11;
constexpr int kGenerationTooNew = 12;  // above 18
constexpr int kThumbnailForm = 14;     // a form other than 1 or 2, or a descriptor that cannot be
constexpr int kPevsFlags = 15;
constexpr int kBadMagic = 16;
constexpr int kBadSize = 17;
constexpr int kPevsShort = 41;         // the file ends inside the stream of a "PEVS" chunk
constexpr int kNoEvents = 42;
constexpr int kBlockSize = 44;
constexpr int kBlockData = 45;         // a block that does not inflate to its length, or out of place
constexpr int kInvalidStream = 47;
constexpr uint32_t kBlockBytes = 65536;
constexpr uint16_t kGeneration = 18;
} // namespace event_file

struct EventFileHeader {
    int32_t paperWidth = 0, paperHeight = 0;
    uint16_t generation = event_file::kGeneration;
    uint16_t flags = 0;
    uint32_t stepCount = 0;
};

// The paper's composite scaled into 256 x 256, rows top first, alpha 255.
struct EventThumbnail {
    uint16_t form = 1; // 1 plain, 2 scrambled
    int32_t paperWidth = 0, paperHeight = 0;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

struct EventFileContents {
    EventFileHeader header;
    bool compressed = false;
    std::optional<EventThumbnail> thumbnail; // decoded when asked for
    uint32_t blockCount = 0;
    std::vector<uint8_t> stream;
    uint64_t end = 0; // where the last chunk read ends, from the start of the bytes read
};

// Reads a whole file's bytes; the result code, contents filled on success. The blocks are
// inflated on the workers.
int ReadEventFile(const Workers &workers, std::span<const uint8_t> file, EventFileContents &out,
                  bool withThumbnail = false);
// The file's bytes for a stream (validated by a walk first), compressed or not, with an
// optional thumbnail; nothing with the code set on failure. The blocks are compressed on the
// workers; the bytes are the same on any number of threads.
std::optional<std::vector<uint8_t>> WriteEventFile(const Workers &workers, const EventFileHeader &header,
                                                   std::span<const uint8_t> stream, bool compressed,
                                                   const EventThumbnail *thumbnail, int &code);

// The "PTNL" chunk of a thumbnail (form 1 or 2), or nothing when it cannot be made.
std::optional<std::vector<uint8_t>> WriteThumbnailChunk(const EventThumbnail &thumbnail);
// A thumbnail from a "PTNL" chunk's contents (the bytes after its magic and size); the code.
int ReadThumbnailChunk(std::span<const uint8_t> contents, EventThumbnail &out);

// The thumbnail's size for a paper: 256 along the longer side.
void ThumbnailSize(int32_t paperWidth, int32_t paperHeight, int32_t &width, int32_t &height);

} // namespace pv::events
