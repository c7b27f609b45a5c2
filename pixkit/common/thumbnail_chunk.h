// The one reader of the thumbnail chunk "PTNL" of event files and native layered files, for
// libpixkit.so's pvGetThumbnail and the program's event-file reader, and the scrambling of
// its form 2 for the program's writer.
//
// The chunk's data is a 40-byte descriptor followed by the stored data: the colour pixels,
// top row first, compressed with the block compressor, scrambled in form 2, and followed by
// a few tail bytes. A thumbnail is at most 256 pixels a side, the box every writer scales
// the picture into: a larger descriptor is damage, and the limit bounds what a file can make
// a reader decompress to 256 KiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pixkit::thumbnail {

constexpr size_t kDescriptorSize = 40;
constexpr int32_t kMaxSide = 256;

struct Descriptor {
    uint16_t form = 1;  // 1 plain, 2 scrambled
    uint8_t groupSize = 0, mask = 0, stride = 0, tailBytes = 0;
    int32_t paperWidth = 0, paperHeight = 0;
    int32_t width = 0, height = 0;
    uint32_t storedSize = 0, uncompressedSize = 0;
};

enum class Decoded {
    Ok,
    BadForm,        // a form other than 1 and 2
    BadDescriptor,  // sizes beyond the limit or disagreeing, or more stored data than there is
    BadData,        // stored data that do not decompress to the pixels
};

// The descriptor from its 40 bytes.
Descriptor ParseDescriptor(const uint8_t *bytes);

// Ok when the form is known, the sizes are within the limits and agree, and the stored data
// fit the `available` bytes that follow the descriptor; a reader checks this before it reads
// the stored data.
Decoded CheckDescriptor(const Descriptor &descriptor, uint64_t available);

// Checks the descriptor (CheckDescriptor against the size of `stored`, the bytes that follow
// the descriptor), undoes form 2 and decompresses the pixels: width x
// height little-endian colour pixels, top row first.
Decoded DecodePixels(const Descriptor &descriptor, std::span<const uint8_t> stored, std::vector<uint8_t> &pixels);

// Form 2: in pieces of at most 16 KiB, the byte order of each group of groupSize bytes is
// reversed (a shorter rest stays as it is), then every (stride + 1)-th byte from the piece's
// first is XORed with the complement of the mask (a mask of 0 skips this step). Unscramble
// undoes the two steps in the opposite order.
void Scramble(std::span<uint8_t> data, uint8_t groupSize, uint8_t mask, uint8_t stride);
void Unscramble(std::span<uint8_t> data, uint8_t groupSize, uint8_t mask, uint8_t stride);

} // namespace pixkit::thumbnail
