// Reading and checking BMP headers up to the first pixel row.
#include "bmp_headers.h"

#include "dib_limits.h"
#include "little_endian.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pixkit {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMasksSize = 12;

template <typename... Args>
void Tell(DebugPrinter debug, const char *format, Args... args)
{
    if (debug != nullptr)
        debug(format, args...);
}

} // namespace

// The position is tested first so that size_ - position cannot wrap. For example, with size_ 10
// and position 8, a read of 3 bytes fails because 3 > 2.
bool MemorySource::ReadAt(uint64_t position, void *buffer, size_t size)
{
    if (position > size_ || size > size_ - position)
        return false;
    // A zero-length read succeeds at any position up to the end and never touches buffer.
    if (size != 0)
        std::memcpy(buffer, data_ + position, size);
    return true;
}

// For 24 bits with PIXKIT_BI_RGB the table is empty, so the block is only the 40-byte header; with
// bit fields it is always header plus 12 mask bytes.
std::vector<uint8_t> BmpLayout::HeaderBlock() const
{
    const bool bitFields = header.compression == PIXKIT_BI_BITFIELDS;
    std::vector<uint8_t> block(sizeof header + (bitFields ? kMasksSize : table.size()));
    std::memcpy(block.data(), &header, sizeof header);
    if (bitFields)
        for (int i = 0; i < 3; ++i)
            StoreLE32(&block[sizeof header + 4 * i], masks[i]);
    else
        std::copy(table.begin(), table.end(), block.begin() + sizeof header);
    return block;
}

int ReadBmpLayout(ByteSource &source, const char *name, DebugPrinter debug, BmpLayout &layout)
{
    // The layout is reset before anything else, so a refusal never leaves fields from an earlier
    // read, and a core header's missing fields stay zero (compression PIXKIT_BI_RGB, clrUsed 0).
    layout = BmpLayout{};
    const uint64_t length = source.Length();
    uint8_t fileHeader[kFileHeaderSize];
    if (!source.ReadAt(0, fileHeader, sizeof fileHeader))
        return PIXKIT_FAILED;
    const uint16_t magic = LoadLE16(fileHeader);
    if (magic == 0) {
        Tell(debug, "Windows 1.0 DDB is NOT supported!\n    file = %s\n", name);
        return PIXKIT_FAILED;
    }
    if (magic != ('B' | ('M' << 8)))
        return PIXKIT_FAILED;
    // The file size is held in 64 bits so that adding the header and image sizes to it further
    // down cannot wrap.
    uint64_t fileSize = LoadLE32(fileHeader + 2);
    layout.pixelOffset = LoadLE32(fileHeader + 10);

    uint8_t raw[kInfoHeaderSize] = {};
    if (!source.ReadAt(kFileHeaderSize, raw, 4))
        return PIXKIT_FAILED;
    layout.storedHeaderSize = LoadLE32(raw);
    PixkitBitmapInfoHeader &h = layout.header;
    uint32_t entrySize = 4;
    // A 12-byte core header has 16-bit width and height fields and 3-byte colour table entries.
    if (layout.storedHeaderSize == kCoreHeaderSize) {
        if (!source.ReadAt(kFileHeaderSize + 4, raw + 4, kCoreHeaderSize - 4))
            return PIXKIT_FAILED;
        h.width = LoadLE16(raw + 4);
        h.height = LoadLE16(raw + 6);
        h.planes = LoadLE16(raw + 8);
        h.bitCount = LoadLE16(raw + 10);
        entrySize = 3;
    } else if (layout.storedHeaderSize >= kInfoHeaderSize && layout.storedHeaderSize <= length) {
        if (!source.ReadAt(kFileHeaderSize + 4, raw + 4, kInfoHeaderSize - 4))
            return PIXKIT_FAILED;
        std::memcpy(&h, raw, sizeof h);
    } else {
        return PIXKIT_FAILED;
    }
    // The size is set to 40 because the layout always hands out a 40-byte header, whatever size
    // the file stored.
    h.size = kInfoHeaderSize;
    // INT32_MIN is refused before std::abs is applied to the height, because its absolute value
    // does not fit in an int32_t.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN || h.width > kMaxSide ||
        std::abs(h.height) > kMaxSide || !IsSupportedBitCount(h.bitCount))
        return PIXKIT_FAILED;
    const bool bitFields = h.compression == PIXKIT_BI_BITFIELDS;
    if (h.compression != PIXKIT_BI_RGB && !(bitFields && (h.bitCount == 16 || h.bitCount == 32)))
        return PIXKIT_FAILED;
    // For example, a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes a row, so a height
    // of -2 gives 24 image bytes.
    const uint64_t stride = DibStride(h.width, h.bitCount);
    layout.imageBytes = stride * static_cast<uint64_t>(std::abs(h.height));
    if (layout.imageBytes > kMaxPixelBytes)
        return PIXKIT_FAILED;

    // A bfSize beyond the source is repaired to the source length rather than refused, and the
    // stored biSizeImage is dropped.
    if (fileSize > length) {
        Tell(debug,
             "BAD BITMAPFILEHEADER.bfSize!\n  Ignore it and calc image size.\n"
             "  bfSize=0x%08x, biSizeImage=0x%08x, length=0x%08x\n  bmp = %s\n",
             static_cast<unsigned>(fileSize), h.sizeImage, static_cast<unsigned>(length), name);
        fileSize = length;
        h.sizeImage = 0;
    }
    if (fileSize < kFileHeaderSize + layout.storedHeaderSize + layout.imageBytes) {
        Tell(debug,
             "BAD BITMAPFILEHEADER.bfSize!\n  Ignore it and reset bfSize.\n"
             "  bfSize=0x%08x, biSizeImage=0x%08x, length=0x%08x\n  bmp = %s\n  Failed to load BMP!\n",
             static_cast<unsigned>(fileSize), h.sizeImage, static_cast<unsigned>(length), name);
        return PIXKIT_FAILED;
    }

    // Masks: after a 40-byte header, or inside a longer one at the same place.
    uint64_t tableStart = kFileHeaderSize + layout.storedHeaderSize;
    // The masks are always read at offset 54; only after a 40-byte header do they move the table
    // start, because in a longer header they lie inside it.
    if (bitFields) {
        uint8_t masks[kMasksSize];
        if (!source.ReadAt(kFileHeaderSize + kInfoHeaderSize, masks, sizeof masks))
            return PIXKIT_FAILED;
        for (int i = 0; i < 3; ++i)
            layout.masks[i] = LoadLE32(masks + 4 * i);
        if (layout.storedHeaderSize == kInfoHeaderSize)
            tableStart += sizeof masks;
    }

    // For more than 8 bits, full is 0, so no table is expected unless clrUsed states one; for 8
    // bits with clrUsed 0, it is 256 entries.
    const uint32_t full = h.bitCount <= 8 ? 1u << h.bitCount : 0;
    const uint64_t stated = h.clrUsed != 0 ? h.clrUsed : full;
    // Every stated entry must lie in the source, including entries beyond full that are dropped
    // later; the 64-bit product cannot overflow.
    const uint64_t tableEnd = tableStart + stated * entrySize;
    if (tableEnd > length)
        return PIXKIT_FAILED;
    if (h.bitCount <= 8) {
        // For example, 4 bits with clrUsed 300 keeps 16 entries, yet all 300 had to fit.
        const uint32_t kept = static_cast<uint32_t>(std::min<uint64_t>(stated, full));
        std::vector<uint8_t> entries(static_cast<size_t>(kept) * entrySize);
        if (!source.ReadAt(tableStart, entries.data(), entries.size()))
            return PIXKIT_FAILED;
        // Each entry, whether 3 or 4 bytes in the file, becomes blue, green, red and then a 0
        // byte.
        layout.table.assign(static_cast<size_t>(kept) * 4, 0);
        for (uint32_t i = 0; i < kept; ++i)
            std::memcpy(&layout.table[i * 4], &entries[i * entrySize], 3);
        h.clrUsed = kept;
        h.clrImportant = std::min(h.clrImportant, kept);
    } else {
        h.clrUsed = h.clrImportant = 0;
    }
    // Rows that would start inside the headers are not rows.
    if (layout.pixelOffset < tableStart)
        return PIXKIT_FAILED;
    // A gap or overlap between the table end and the pixel rows is tolerated only for 16 and 32
    // bits, with a diagnostic.
    if (tableEnd != layout.pixelOffset) {
        if (h.bitCount != 16 && h.bitCount != 32)
            return PIXKIT_FAILED;
        Tell(debug, "BMP::readInfo: ﾋﾞｯﾄﾏｯﾌﾟ(16bpp/32bpp)のﾊﾟﾚｯﾄの終端がｲﾒｰｼﾞの先頭に一致しませんでした!\n");
    }
    // The offset comes from a 32-bit field and imageBytes is at most kMaxPixelBytes, so this sum
    // cannot overflow.
    if (layout.pixelOffset + layout.imageBytes > length)
        return PIXKIT_FAILED;
    // The value fits in 32 bits because imageBytes is at most kMaxPixelBytes.
    h.sizeImage = static_cast<uint32_t>(layout.imageBytes);
    return PIXKIT_OK;
}

} // namespace pixkit
