// The 24-bit BMP file writer and the in-memory BMP reader, both through libpixkit.so's BMP
// code: the writer hands a packed DIB to bmpSaveImage, the reader checks the headers with
// the library's header reader and converts the rows with bmpConv32.
#include "raster/DibFormat.h"

#include "pixkit.h"
#include "pixkit/common/bmp_headers.h"

namespace pv {

bool SaveBmp24(const TTC &image, const std::string &path, int dpi)
{
    SPackedDib dib;
    if (!PackDib24(image, dpi, dib))
        return false;
    std::vector<uint8_t> header;
    AppendInfoHeader(dib.header, header);
    return bmpSaveImage(path.c_str(), header.data(), dib.bits.data()) == PIXKIT_OK;
}

bool LoadBmpFromMemory(TMTC &image, const uint8_t *data, size_t size, int *dpi)
{
    if (data == nullptr)
        return false;
    pixkit::MemorySource source(data, size);
    pixkit::BmpLayout layout;
    if (pixkit::ReadBmpLayout(source, "memory", nullptr, layout) != PIXKIT_OK)
        return false;
    const int32_t width = layout.header.width;
    const int32_t rows = layout.header.height < 0 ? -layout.header.height : layout.header.height;
    // bmpConv32 puts the picture's top row first; the opposite row order tells it to put
    // the bottom row first, which is the file order of a bottom-up file.
    layout.header.height = -layout.header.height;
    const std::vector<uint8_t> header = layout.HeaderBlock();
    if (!image.Resize(width, rows) ||
        bmpConv32(header.data(), data + layout.pixelOffset, width, rows, image.Pixels()) != PIXKIT_OK)
        return false;
    if (dpi != nullptr) {
        const uint32_t stored = layout.storedHeaderSize;
        const bool known = stored == 40 || stored == 108 || stored == 124;
        *dpi = known ? int(layout.header.xPelsPerMeter * 2.54 / 100 + 0.41) : 0;
    }
    return true;
}

} // namespace pv
