// Channel pixels written with PackBits: the rows one after the other, and the table of their
// byte counts that stands before them, patched once the rows are written.
#include "psd_writer.h"

#include "psd_packbits.h"

namespace pixkit::psd {

void WritePackBitsRows(PsdSink &sink, const uint8_t *data, int32_t width, int32_t height,
                       std::vector<uint16_t> &counts)
{
    if (width == 0) {   // empty rows encode to nothing, and the caller may have no buffer
        counts.insert(counts.end(), static_cast<size_t>(height), 0);
        return;
    }
    std::vector<uint8_t> encoded(PackBitsRowCapacity(static_cast<uint64_t>(width)));
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t *row = data + Area(width, y);
        const size_t size = PackBitsEncodeRow(row, static_cast<size_t>(width), encoded.data());
        sink.Bytes(encoded.data(), size);
        counts.push_back(static_cast<uint16_t>(size));   // at most 2 x 30,000 bytes
    }
}

void PatchRowCounts(PsdSink &sink, uint64_t at, const std::vector<uint16_t> &counts)
{
    std::vector<uint8_t> table;
    table.reserve(2 * counts.size());
    for (uint16_t count : counts) {
        table.push_back(static_cast<uint8_t>(count >> 8));
        table.push_back(static_cast<uint8_t>(count));
    }
    sink.Patch(at, table.data(), table.size());
}

} // namespace pixkit::psd
