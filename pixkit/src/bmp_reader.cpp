// BMP reading: the headers through the shared header reader, then the pixel rows as stored.
#include "pixkit.h"

#include "bmp_headers.h"
#include "diagnostics.h"
#include "dib.h"
#include "file_util.h"
#include "reader_exports.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace pixkit {
namespace {

// Adapts an open InputFile to the ByteSource interface that ReadBmpLayout reads the headers
// through; it holds only a reference, so the file must outlive the source.
class FileSource final : public ByteSource {
public:
    explicit FileSource(InputFile &file) : file_(file) {}
    uint64_t Length() const override { return file_.length(); }
    // Each read seeks to its position first, so reads may come in any order; false when either the
    // seek or the read fails.
    bool ReadAt(uint64_t position, void *buffer, size_t size) override
    {
        return file_.Seek(position) && file_.Read(buffer, size);
    }

private:
    InputFile &file_;
};

// Fills type when it is given and, only when blocks is not null, the header and pixel blocks, so a
// type query stops after the headers and never reads pixel data.
int ReadBmp(const char *name, DibBlocks *blocks, PixkitImageType *type)
{
    InputFile file(name);
    if (!file.IsOpen())
        return PIXKIT_CANNOT_OPEN;
    FileSource source(file);
    BmpLayout layout;
    if (const int result = ReadBmpLayout(source, name, &Debug, layout); result != PIXKIT_OK)
        return result;
    const PixkitBitmapInfoHeader &h = layout.header;
    if (type != nullptr) {
        type->bitCount = h.bitCount;
        type->kind = 0;
        type->width = h.width;
        // A negative stored height marks top-down rows; the type always reports the row count as a
        // positive number.
        type->height = std::abs(h.height);
        SetTypeResolution(*type, h.xPelsPerMeter, h.yPelsPerMeter);
    }
    if (blocks == nullptr)
        return PIXKIT_OK;
    // MakeHeader allocates the block with room for the table or masks, and the layout's header
    // bytes are then copied over the fields it filled in.
    const std::vector<uint8_t> header = layout.HeaderBlock();
    const bool bitFields = h.compression == PIXKIT_BI_BITFIELDS;
    if (!blocks->MakeHeader(h.width, h.height, h.bitCount, h.clrUsed, bitFields) ||
        !blocks->MakePixels(layout.imageBytes))
        return PIXKIT_FAILED;
    std::memcpy(blocks->header(), header.data(), header.size());
    // Rows are copied exactly as stored, padding and row order included, from the pixel offset the
    // layout found.
    return source.ReadAt(layout.pixelOffset, blocks->pixels(), static_cast<size_t>(layout.imageBytes))
               ? PIXKIT_OK
               : PIXKIT_FAILED;
}

} // namespace
} // namespace pixkit

using namespace pixkit;

extern "C" {

int bmpGetType(const char *fileName, PixkitImageType *type)
{
    return GetTypeExport([&](DibBlocks *blocks, PixkitImageType *t) { return ReadBmp(fileName, blocks, t); }, type);
}

int bmpGetImage(const char *fileName, void **header, void **pixels)
{
    return GetImageExport([&](DibBlocks *blocks, PixkitImageType *t) { return ReadBmp(fileName, blocks, t); },
                          header, pixels);
}

} // extern "C"
