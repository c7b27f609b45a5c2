// DIB headers and packed DIBs.
#include "raster/DibFormat.h"

#include "raster/PixelMath.h"

#include <cstring>
#include <new>

namespace pv {

namespace {

// Low byte first, which gives little-endian order.
void Put16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Low half first, so the four bytes come out little-endian.
void Put32(std::vector<uint8_t> &out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Allocates the pixel block of a packed DIB; false when memory runs out.
bool AllocateBits(SPackedDib &out, int64_t bytes)
{
    // When allocation fails, bits is left empty and the caller gets false instead of an exception.
    try {
        out.bits.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc &) {
        out.bits.clear();
        return false;
    }
    return true;
}

} // namespace

int64_t MakeDibHeader(int32_t width, int32_t height, int bitCount, int dpi, SBitmapInfoHeader &out)
{
    // 24-bit rows round up to a multiple of 4 bytes: width 5 gives 15, padded to 16. Any other
    // bitCount takes 4 bytes per pixel with no padding.
    const int64_t rowLength = bitCount == 24 ? (int64_t(width) * 3 + 3) / 4 * 4 : int64_t(width) * 4;
    // Inches to metres, truncated: 96 dpi gives 9600 / 2.54 = 3779.5, stored as 3779.
    const int32_t pelsPerMeter = int32_t(dpi * 100 / 2.54);
    out = SBitmapInfoHeader{};
    out.width = width;
    out.height = height;
    out.bitCount = uint16_t(bitCount);
    out.imageSize = uint32_t(rowLength * height);
    out.xPelsPerMeter = pelsPerMeter;
    out.yPelsPerMeter = pelsPerMeter;
    return rowLength;
}

void AppendInfoHeader(const SBitmapInfoHeader &h, std::vector<uint8_t> &out)
{
    // Written in the order of the 40-byte header: three 32-bit fields, two 16-bit fields, then six
    // 32-bit fields.
    Put32(out, h.size);
    Put32(out, uint32_t(h.width));
    Put32(out, uint32_t(h.height));
    Put16(out, h.planes);
    Put16(out, h.bitCount);
    Put32(out, h.compression);
    Put32(out, h.imageSize);
    Put32(out, uint32_t(h.xPelsPerMeter));
    Put32(out, uint32_t(h.yPelsPerMeter));
    Put32(out, h.colorsUsed);
    Put32(out, h.colorsImportant);
}

bool PackDib24(const TMTC &image, SExtent rect, int dpi, SPackedDib &out)
{
    if (!image.IsValid() || !ClipToImage(rect, image.Width(), image.Height()))
        return false;
    const int64_t rowLength = MakeDibHeader(rect.width, rect.height, 24, dpi, out.header);
    if (!AllocateBits(out, rowLength * rect.height))
        return false;
    for (int32_t i = 0; i < rect.height; ++i) {
        // The positive height makes the DIB bottom-up, so output row i is the rectangle's row
        // counted from its bottom.
        const uint32_t *row = image.RowPixels(rect.y + rect.height - 1 - i) + rect.x;
        // The padding bytes stay 0 from AllocateBits.
        uint8_t *p = out.bits.data() + i * rowLength;
        for (int32_t x = 0; x < rect.width; ++x) {
            *p++ = uint8_t(BlueOf(row[x]));
            *p++ = uint8_t(GreenOf(row[x]));
            *p++ = uint8_t(RedOf(row[x]));
        }
    }
    return true;
}

bool PackDib24(const TTC &image, int dpi, SPackedDib &out)
{
    return PackDib24(image, SExtent{0, 0, image.Width(), image.Height()}, dpi, out);
}

bool PackDib32(const TMTC &image, SExtent rect, int dpi, SPackedDib &out)
{
    if (!image.IsValid() || !ClipToImage(rect, image.Width(), image.Height()))
        return false;
    const int64_t rowLength = MakeDibHeader(rect.width, rect.height, 32, dpi, out.header);
    if (!AllocateBits(out, rowLength * rect.height))
        return false;
    for (int32_t i = 0; i < rect.height; ++i)
        std::memcpy(out.bits.data() + i * rowLength, image.RowPixels(rect.y + rect.height - 1 - i) + rect.x,
                    size_t(rowLength));
    return true;
}

} // namespace pv
