// BMP writing: file header, the 40-byte header, the colour table or masks, then the pixel
// rows as given, through a temporary file that replaces the target only when complete.
#include "pixkit.h"

#include "atomic_file.h"
#include "dib.h"
#include "little_endian.h"

#include <cstring>

using namespace pixkit;

// Returns PIXKIT_UNSUPPORTED_HEADER when DescribeDib rejects the header, pixels is null or the
// file would be too large; PIXKIT_FAILED when a write or the commit fails or anything throws.
extern "C" int bmpSaveImage(const char *fileName, const void *header, const void *pixels)
{
    try {
        DibLayout layout;
        if (DescribeDib(header, layout) != PIXKIT_OK || pixels == nullptr)
            return PIXKIT_UNSUPPORTED_HEADER;
        PixkitBitmapInfoHeader h;
        std::memcpy(&h, header, sizeof h);
        // Bit fields add three 4-byte masks and indexed images a 4-byte entry per colour; for
        // example an 8-bit image with 256 entries gives 1024 bytes, so the offset is 14 + 40 +
        // 1024 = 1078.
        const uint32_t extraBytes = layout.bitFields ? 12 : layout.tableEntries * 4;
        const uint64_t imageBytes = layout.stride * static_cast<uint64_t>(layout.height);
        const uint64_t offset = 14 + sizeof h + extraBytes;
        // The file size in the file header is a 32-bit field, so a file that would not fit is
        // refused before anything is written.
        if (offset + imageBytes > UINT32_MAX)
            return PIXKIT_UNSUPPORTED_HEADER;
        // Only the first 40 bytes of the caller's header are written, so the size says 40 even
        // when the caller's header is longer.
        h.size = sizeof h;
        h.sizeImage = static_cast<uint32_t>(imageBytes);
        h.clrUsed = layout.bitCount <= 8 ? layout.tableEntries : 0;
        // A clrImportant count above the number of colours written is reset to 0.
        h.clrImportant = h.clrImportant <= h.clrUsed ? h.clrImportant : 0;

        uint8_t fileHeader[14] = {'B', 'M'};
        StoreLE32(fileHeader + 2, static_cast<uint32_t>(offset + imageBytes));
        StoreLE32(fileHeader + 10, static_cast<uint32_t>(offset));
        const uint8_t *extra = layout.bitFields ? static_cast<const uint8_t *>(header) + sizeof h : layout.table;

        // Nothing replaces the target unless every write and the final Commit succeed.
        AtomicFile file(fileName);
        if (!file.Write(fileHeader, sizeof fileHeader) || !file.Write(&h, sizeof h) ||
            !file.Write(extra, extraBytes) || !file.Write(pixels, static_cast<size_t>(imageBytes)) ||
            !file.Commit())
            return PIXKIT_FAILED;
        return PIXKIT_OK;
    } catch (...) {
        return PIXKIT_FAILED;
    }
}
