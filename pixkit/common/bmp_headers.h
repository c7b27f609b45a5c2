// The one reader of BMP headers, for libpixkit.so's bmpGetType and bmpGetImage and for the
// program's in-memory BMP reader: the file header, a core (12-byte) or info (40 bytes and
// longer) header, the colour table or the three colour masks, and where the pixel rows are.
// The row stride always comes from width and bit count and every part must lie inside the
// bytes present, so no header field can make a later read run past the data; the colour
// table keeps at most 2^bit count entries. It reads no pixels.
#pragma once

#include "pixkit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixkit {

// Random access to the bytes of a file or of a block in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Length() const = 0;
    // Reads exactly size bytes at position; false when they are not all there.
    virtual bool ReadAt(uint64_t position, void *buffer, size_t size) = 0;
};

class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint64_t Length() const override { return size_; }
    bool ReadAt(uint64_t position, void *buffer, size_t size) override;

private:
    const uint8_t *data_;
    size_t size_;
};

struct BmpLayout {
    // Checked: size 40, sizeImage the bytes of the pixel rows, clrUsed the entries kept.
    PixkitBitmapInfoHeader header{};
    uint32_t storedHeaderSize = 0;  // 12, 40 or longer, as the file has it
    uint64_t pixelOffset = 0;       // the rows: imageBytes from here lie inside the source
    uint64_t imageBytes = 0;
    uint32_t masks[3] = {};         // red, green, blue, with bit fields
    std::vector<uint8_t> table;     // 4 bytes an entry: blue, green, red, 0

    // The header block of the packed DIB: the header, then the colour table or the masks.
    std::vector<uint8_t> HeaderBlock() const;
};

// Receives the diagnostics of a refused or repaired file (printf-style); may be null.
using DebugPrinter = void (*)(const char *format, ...);

// PIXKIT_OK with layout filled, or PIXKIT_FAILED. name only serves the diagnostics.
int ReadBmpLayout(ByteSource &source, const char *name, DebugPrinter debug, BmpLayout &layout);

} // namespace pixkit
