// Reading and writing pictures in the common formats.
#include "canvas/PictureFiles.h"

#include "fileio/PsdCalls.h"
#include "raster/DibFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pv {
namespace {

// What pixkit hands out, freed with its own allocator.
struct PixkitBlocks {
    // Both pointers start null, so the destructor can free whatever pixkit filled in even when a
    // read fails early.
    void *header = nullptr, *pixels = nullptr;
    // Runs on every return from ReadPictureFile, including the error returns. The pixels have been
    // converted into the TMTC by then, so freeing them loses nothing.
    ~PixkitBlocks()
    {
        pixkitLocalFree(header);
        pixkitLocalFree(pixels);
    }
};

int Write(const SPackedDib &dib, const std::filesystem::path &path, FileClass kind, const PixkitJpegOptions *options)
{
    // The info header is serialised into a byte buffer because pixkit's save calls take the header
    // and the bits as separate pointers.
    std::vector<uint8_t> header;
    AppendInfoHeader(dib.header, header);
    const std::string name = path.string();
    switch (kind) {
    case FileClass::Bmp: return bmpSaveImage(name.c_str(), header.data(), dib.bits.data());
    case FileClass::Png: return pngSaveImage(name.c_str(), header.data(), dib.bits.data(), 1);
    case FileClass::Jpeg: return jpegSaveImage(name.c_str(), header.data(), dib.bits.data(), options);
    // Any other kind, including Psd, is refused without touching the file.
    default: return PIXKIT_UNSUPPORTED_KIND;
    }
}

} // namespace

PictureRead ReadPictureFile(const std::filesystem::path &path, FileClass kind)
{
    PictureRead read;
    PixkitBlocks blocks;
    const std::string name = path.string();
    read.code = kind == FileClass::Bmp    ? bmpGetImage(name.c_str(), &blocks.header, &blocks.pixels)
                : kind == FileClass::Png  ? pngGetImage(name.c_str(), &blocks.header, &blocks.pixels)
                : kind == FileClass::Jpeg ? jpegGetImage(name.c_str(), &blocks.header, &blocks.pixels)
                : kind == FileClass::Psd  ? fileio::Psd().getImage(name.c_str(), &blocks.header, &blocks.pixels)
                                          : PIXKIT_UNSUPPORTED_KIND;
    if (read.code != PIXKIT_OK)
        return read;
    const auto *header = static_cast<const PixkitBitmapInfoHeader *>(blocks.header);
    // Each side is capped at kMaxOpenedSide. The header's height may be negative, so its absolute
    // value is used; for example, 12000 by -800 becomes 10000 by 800.
    const int32_t width = std::min(header->width, kMaxOpenedSide);
    const int32_t height = std::min(std::abs(header->height), kMaxOpenedSide);
    auto image = std::make_unique<TMTC>(width, height);
    if (!image->IsValid()) {
        read.code = PIXKIT_NO_MEMORY;
        return read;
    }
    // Only the capped size is converted, into the image starting at row 0's pixels.
    read.code = bmpConv32(blocks.header, blocks.pixels, width, height, image->RowPixels(0));
    if (read.code != PIXKIT_OK)
        return read;
    // Pixels per metre become dots per inch by multiplying by 0.0254 and rounding; for example,
    // 3780 gives 96.012, which rounds to 96.
    read.dpi = int32_t(std::lround(header->xPelsPerMeter * 0.0254));
    read.image = std::move(image);
    return read;
}

int WriteBmpPicture(const TTC &composite, const std::filesystem::path &path, int32_t dpi)
{
    SPackedDib dib;
    // A failure to pack the 24-bit DIB is reported as PIXKIT_NO_MEMORY, the same code as a failed
    // allocation.
    return PackDib24(composite, dpi, dib) ? Write(dib, path, FileClass::Bmp, nullptr) : PIXKIT_NO_MEMORY;
}

int WritePngPicture(const TTC &composite, const std::filesystem::path &path, int32_t dpi)
{
    SPackedDib dib;
    return PackDib24(composite, dpi, dib) ? Write(dib, path, FileClass::Png, nullptr) : PIXKIT_NO_MEMORY;
}

int WriteJpegPicture(const TTC &composite, const std::filesystem::path &path, const PixkitJpegOptions &options)
{
    SPackedDib dib;
    // JPEG is packed as 32-bit over the whole composite, with 0 passed for the resolution.
    return PackDib32(composite, {0, 0, composite.Width(), composite.Height()}, 0, dib)
               ? Write(dib, path, FileClass::Jpeg, &options)
               : PIXKIT_NO_MEMORY;
}

std::unique_ptr<TMTC> LayerPicture(const CLayerData &layer)
{
    const CBlockVMTC *source = layer.Image();
    // A layer without an image also gives null, so callers cannot tell it from running out of
    // memory.
    if (!source)
        return nullptr;
    auto picture = std::make_unique<TMTC>(source->Width(), source->Height());
    // The source is drawn at the origin into a picture of its own full size.
    if (!picture->IsValid() || !source->DrawInto(*picture, {0, 0}))
        return nullptr;
    return picture;
}

int WriteLayerPicture(const TMTC &image, const std::filesystem::path &path, int32_t dpi, FileClass kind)
{
    SPackedDib dib;
    return PackDib32(image, {0, 0, image.Width(), image.Height()}, dpi, dib) ? Write(dib, path, kind, nullptr)
                                                                             : PIXKIT_NO_MEMORY;
}

} // namespace pv
