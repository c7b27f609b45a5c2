// Checking and converting packed DIBs, and the blocks the readers return.
#include "dib.h"

#include "file_util.h"

#include <algorithm>
#include <cstring>

namespace pixkit {
namespace {

// Masks used when compression is none: 16-bit pixels as three 5-bit channels with the top bit left
// over, 32-bit pixels as the low three bytes with the top byte left over.
constexpr uint32_t kDefault16Masks[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kDefault32Masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};

// One channel of a bit-field pixel, widened to 8 bits with rounding (a 5-bit 31 gives 255).
struct Channel {
    int shift = 0;
    uint32_t maximum = 0;   // the channel's largest value; 0 for an empty mask

    explicit Channel(uint32_t mask)
    {
        if (mask == 0)
            return;
        // shift is the position of the mask's lowest set bit; for 0x03E0 that gives shift 5 and
        // maximum 31.
        shift = __builtin_ctz(mask);
        maximum = mask >> shift;
    }
    uint8_t Extract(uint32_t pixel, uint32_t mask) const
    {
        if (maximum == 0)
            return 0;
        const uint64_t v = (pixel & mask) >> shift;
        // Rounds to the nearest value: a 5-bit 16 gives (16 x 255 + 15) / 31 = 132.
        return static_cast<uint8_t>((v * 255 + maximum / 2) / maximum);
    }
};

void ConvertBitFields(const DibLayout &layout, const uint8_t *row, int32_t count, uint8_t *dst)
{
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    // In 32-bit pixels the byte the masks leave free carries alpha; otherwise it is opaque.
    const uint32_t unused = ~(layout.masks[0] | layout.masks[1] | layout.masks[2]);
    // The loop keeps the highest byte that lies wholly outside all three masks; with the default
    // 32-bit masks that is the top byte, so alphaShift is 24. Without such a byte every pixel is
    // opaque.
    int alphaShift = -1;
    if (layout.bitCount == 32)
        for (int s = 0; s < 32; s += 8)
            if (((unused >> s) & 0xFF) == 0xFF)
                alphaShift = s;
    const int bytes = layout.bitCount / 8;
    for (int32_t x = 0; x < count; ++x, row += bytes, dst += 4) {
        // Stored pixels are little-endian, 2 bytes for 16-bit images and 4 otherwise.
        const uint32_t pixel = bytes == 2 ? static_cast<uint32_t>(row[0] | (row[1] << 8)) : LoadLE32(row);
        dst[0] = blue.Extract(pixel, layout.masks[2]);
        dst[1] = green.Extract(pixel, layout.masks[1]);
        dst[2] = red.Extract(pixel, layout.masks[0]);
        dst[3] = alphaShift >= 0 ? static_cast<uint8_t>(pixel >> alphaShift) : 255;
    }
}

void ConvertIndexed(const DibLayout &layout, const uint8_t *row, int32_t count, uint8_t *dst)
{
    const int bits = layout.bitCount;
    const int perByte = 8 / bits;
    const uint32_t mask = (1u << bits) - 1;
    for (int32_t x = 0; x < count; ++x, dst += 4) {
        // Pixels are packed from the top bits of each byte: with 4 bits, x = 3 reads byte 1 with
        // shift 8 - 4 x 2 = 0, its low nibble.
        const int shift = 8 - bits * (x % perByte + 1);
        const uint32_t index = (row[x / perByte] >> shift) & mask;
        if (index < layout.tableEntries) {
            // Copies the entry's blue, green and red bytes; its fourth byte is not used, and alpha
            // is always opaque.
            std::memcpy(dst, layout.table + index * 4, 3);
        } else {
            dst[0] = dst[1] = dst[2] = 0;   // an index past the table shows black
        }
        dst[3] = 255;
    }
}

} // namespace

bool DibLayout::IsPlain32() const
{
    return bitCount == 32 && std::equal(masks, masks + 3, kDefault32Masks);
}

int DescribeDib(const void *header, DibLayout &layout)
{
    if (header == nullptr)
        return PIXKIT_UNSUPPORTED_HEADER;
    PixkitBitmapInfoHeader h;
    std::memcpy(&h, header, sizeof h);
    // Known header sizes only: the colour table is found after the header.
    const bool knownSize = h.size == sizeof h || h.size == 108 || h.size == 124;
    // INT32_MIN is refused because negating it to get the row count would overflow.
    if (!knownSize || h.width <= 0 || h.height == 0 || h.height == INT32_MIN ||
        !IsSupportedBitCount(h.bitCount))
        return PIXKIT_UNSUPPORTED_HEADER;
    layout = DibLayout{};
    layout.width = h.width;
    layout.height = h.height < 0 ? -h.height : h.height;
    layout.topDown = h.height < 0;
    layout.bitCount = h.bitCount;
    layout.stride = DibStride(h.width, h.bitCount);
    layout.xPelsPerMeter = h.xPelsPerMeter;
    layout.yPelsPerMeter = h.yPelsPerMeter;
    // The check uses a 64-bit product, so a huge stride times height cannot wrap past the limit.
    if (layout.stride * static_cast<uint64_t>(layout.height) > kMaxPixelBytes * 4)
        return PIXKIT_UNSUPPORTED_HEADER;
    // The masks follow a 40-byte header and sit at the same place inside the longer ones.
    const auto *masks = static_cast<const uint8_t *>(header) + sizeof h;
    // The colour table starts after the header's own stated size, not after the 40 bytes copied
    // into h.
    const auto *after = static_cast<const uint8_t *>(header) + h.size;
    if (h.compression == PIXKIT_BI_BITFIELDS) {
        if (h.bitCount != 16 && h.bitCount != 32)
            return PIXKIT_UNSUPPORTED_KIND;
        layout.bitFields = true;
        for (int i = 0; i < 3; ++i)
            layout.masks[i] = LoadLE32(masks + 4 * i);
    } else if (h.compression == PIXKIT_BI_RGB) {
        // Without bit fields, 16-bit and 32-bit pixels are read through the default masks.
        const uint32_t *defaults = h.bitCount == 16 ? kDefault16Masks : kDefault32Masks;
        std::copy(defaults, defaults + 3, layout.masks);
    } else {
        return PIXKIT_UNSUPPORTED_KIND;
    }
    if (h.bitCount <= 8) {
        const uint32_t full = 1u << h.bitCount;
        if (h.clrUsed > full)
            return PIXKIT_UNSUPPORTED_HEADER;
        // A clrUsed of 0 means a full table, for example 256 entries for 8 bits.
        layout.tableEntries = h.clrUsed != 0 ? h.clrUsed : full;
        // The table points into the caller's header memory and is only valid while that memory is.
        layout.table = after;
    }
    return PIXKIT_OK;
}

void ConvertRowTo32(const DibLayout &layout, const uint8_t *row, int32_t count, uint8_t *dst)
{
    switch (layout.bitCount) {
    case 1:
    case 4:
    case 8:
        ConvertIndexed(layout, row, count, dst);
        return;
    case 24:
        for (int32_t x = 0; x < count; ++x, row += 3, dst += 4) {
            dst[0] = row[0];
            dst[1] = row[1];
            dst[2] = row[2];
            dst[3] = 255;
        }
        return;
    case 32:
        if (layout.IsPlain32()) {
            // The fourth stored byte is copied as the alpha byte.
            std::memcpy(dst, row, static_cast<size_t>(count) * 4);
            return;
        }
        [[fallthrough]];
    default:
        ConvertBitFields(layout, row, count, dst);
    }
}

bool DibBlocks::MakeHeader(int32_t width, int32_t height, int bitCount, uint32_t tableEntries, bool bitFields)
{
    const size_t extra = bitFields ? 12 : static_cast<size_t>(tableEntries) * 4;
    // The previous block is freed first, so a repeated call does not leak it.
    pixkitLocalFree(header_);
    header_ = pixkitLocalAlloc(sizeof(PixkitBitmapInfoHeader) + extra);
    if (header_ == nullptr)
        return false;
    std::memset(header_, 0, sizeof(PixkitBitmapInfoHeader) + extra);
    PixkitBitmapInfoHeader &h = *header();
    h.size = sizeof(PixkitBitmapInfoHeader);
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = static_cast<uint16_t>(bitCount);
    h.compression = bitFields ? PIXKIT_BI_BITFIELDS : PIXKIT_BI_RGB;
    // The row count is widened before negating, so a negative INT32_MIN height cannot overflow.
    h.sizeImage = static_cast<uint32_t>(DibStride(width, bitCount) * static_cast<uint64_t>(height < 0 ? -int64_t{height} : height));
    h.clrUsed = bitFields ? 0 : tableEntries;
    return true;
}

bool DibBlocks::MakePixels(uint64_t bytes)
{
    pixkitLocalFree(pixels_);
    // A size above the limit fails in the same way as a failed allocation.
    pixels_ = bytes <= kMaxPixelBytes ? pixkitLocalAlloc(static_cast<size_t>(bytes)) : nullptr;
    return pixels_ != nullptr;
}

void DibBlocks::Hand(void **header, void **pixels)
{
    *header = header_;
    *pixels = pixels_;
    // After Hand, Release and the destructor free nothing; the caller owns both blocks.
    header_ = pixels_ = nullptr;
}

void DibBlocks::Release()
{
    pixkitLocalFree(header_);
    pixkitLocalFree(pixels_);
    header_ = pixels_ = nullptr;
}

int32_t DotsPerInch(int32_t pixelsPerMeter)
{
    // For example 3780 pixels per metre gives 96.012 + 0.41, truncated to 96 dots per inch.
    return static_cast<int32_t>(pixelsPerMeter * 0.0254 + 0.41);
}

void SetTypeResolution(PixkitImageType &type, int32_t xPelsPerMeter, int32_t yPelsPerMeter)
{
    // When either value is 0, both resolutions are reported as 0.
    if (xPelsPerMeter != 0 && yPelsPerMeter != 0) {
        type.xDpi = DotsPerInch(xPelsPerMeter);
        type.yDpi = DotsPerInch(yPelsPerMeter);
    } else {
        type.xDpi = type.yDpi = 0;
    }
}

} // namespace pixkit
