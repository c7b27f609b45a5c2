// Packing and unpacking the clipboard's bytes. A foreign DIB is read by giving it the 14-byte
// file header a BMP file would have and handing it to the program's one BMP reader, which
// checks every part against the bytes present; the pixel offset that header needs is worked
// out here from the DIB's own header, in 64 bits, and checked first.
#include "fileio/ClipboardRecords.h"

#include "fileio/ChunkBytes.h"
#include "fileio/LayerRecord.h"
#include "pixkit.h"
#include "pixkit/common/dib_limits.h"
#include "raster/DibFormat.h"
#include "raster/ImageGeometry.h"

#include <algorithm>
#include <limits>
#include <new>

namespace pv::fileio {
namespace {

constexpr uint32_t kCoreHeaderBytes = 12, kV4HeaderBytes = 108, kV5HeaderBytes = 124, kMasksBytes = 12;
// The sides a new picture may have, which bound the layer and paper sizes of a record.
constexpr int32_t kMinRecordSide = 8, kMaxRecordSide = 10000;

bool SideOk(int64_t side) { return side >= 1 && side <= kMaxImageSide; }

// Where the rows of a packed DIB start (header, masks, colour table), when the header is one
// this reader takes, its sides are sane and the rows its header promises are all present.
std::optional<uint64_t> PixelOffset(std::span<const uint8_t> dib)
{
    if (dib.size() < 4)
        return std::nullopt;
    const uint32_t headerSize = LoadU32(dib, 0);
    const bool core = headerSize == kCoreHeaderBytes;
    if (!(core || headerSize == kInfoHeaderBytes || headerSize == kV4HeaderBytes || headerSize == kV5HeaderBytes) ||
        headerSize > dib.size())
        return std::nullopt;
    // The core header has 16-bit sides and no compression or colour count.
    const int64_t width = core ? LoadU16(dib, 4) : LoadI32(dib, 4);
    const int64_t height = core ? LoadU16(dib, 6) : LoadI32(dib, 8);
    const uint16_t bitCount = core ? LoadU16(dib, 10) : LoadU16(dib, 14);
    const uint32_t compression = core ? PIXKIT_BI_RGB : LoadU32(dib, 16);
    const uint32_t colorsUsed = core ? 0 : LoadU32(dib, 32);
    const int64_t rows = height < 0 ? -height : height;
    if (!SideOk(width) || !SideOk(rows) || !pixkit::IsSupportedBitCount(bitCount))
        return std::nullopt;
    // The masks follow a 40-byte header and lie inside the longer ones.
    const uint64_t masks = compression == PIXKIT_BI_BITFIELDS && headerSize == kInfoHeaderBytes ? kMasksBytes : 0;
    const uint64_t entries = colorsUsed != 0 ? colorsUsed : bitCount <= 8 ? uint64_t(1) << bitCount : 0;
    const uint64_t offset = headerSize + masks + entries * (core ? 3 : 4);
    const uint64_t rowBytes = pixkit::DibStride(width, bitCount) * uint64_t(rows);
    if (offset > dib.size() || rowBytes > dib.size() - offset)
        return std::nullopt;
    return offset;
}

} // namespace

std::vector<uint8_t> PackClipboardDib(const TMTC &image, SExtent rect, bool withAlpha)
{
    try {
        SPackedDib dib;
        if (!(withAlpha ? PackDib32(image, rect, 0, dib) : PackDib24(image, rect, 0, dib)))
            return {};
        std::vector<uint8_t> bytes;
        bytes.reserve(kInfoHeaderBytes + dib.bits.size());
        AppendInfoHeader(dib.header, bytes);
        bytes.insert(bytes.end(), dib.bits.begin(), dib.bits.end());
        return bytes;
    } catch (const std::bad_alloc &) {
        return {};
    }
}

std::unique_ptr<TMTC> UnpackClipboardDib(std::span<const uint8_t> dib)
{
    const std::optional<uint64_t> offset = PixelOffset(dib);
    if (!offset || dib.size() > std::numeric_limits<uint32_t>::max() - kFileHeaderBytes)
        return nullptr;
    try {
        ByteWriter file;
        file.bytes.reserve(kFileHeaderBytes + dib.size());
        file.Text("BM");
        file.U32(uint32_t(kFileHeaderBytes + dib.size()));
        file.U32(0);
        file.U32(uint32_t(kFileHeaderBytes + *offset));
        file.bytes.insert(file.bytes.end(), dib.begin(), dib.end());
        auto image = std::make_unique<TMTC>();
        // The reader leaves the rows in file order: bottom-up rows, and top-down ones reversed.
        if (!LoadBmpFromMemory(*image, file.bytes.data(), file.bytes.size(), nullptr) || !FlipVertical(*image))
            return nullptr;
        return image;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

std::vector<uint8_t> PackLayerAttributes(const CLayerData &layer)
{
    return LayerRecord(layer, layer.index, kClipboardLayerFlag);
}

std::optional<ClipboardLayer> UnpackLayerAttributes(std::span<const uint8_t> bytes)
{
    constexpr uint32_t kSmallestSize = LayerPlacement::kSize + 4; // a name area of one word
    if (bytes.size() < 8 || !MagicAt(bytes, 0, kLayerRecordTag))
        return std::nullopt;
    const uint32_t size = LoadU32(bytes, 4);
    if (size < kSmallestSize || size > bytes.size() - 8)
        return std::nullopt;
    std::optional<LayerPlacement> placement = LayerPlacement::Decode(bytes.subspan(8, LayerPlacement::kSize));
    if (!placement)
        return std::nullopt;
    LayerPlacement &p = *placement;
    for (const int32_t side : {p.width, p.height, p.paperWidth, p.paperHeight})
        if (side < kMinRecordSide || side > kMaxRecordSide)
            return std::nullopt;
    p.offsetX = std::clamp(p.offsetX, 0, std::max(0, p.width - p.paperWidth));
    p.offsetY = std::clamp(p.offsetY, 0, std::max(0, p.height - p.paperHeight));
    const std::span<const uint8_t> nameArea = bytes.subspan(8 + LayerPlacement::kSize, size - LayerPlacement::kSize);
    return ClipboardLayer{p, NameInRecord(nameArea)};
}

std::array<uint8_t, 16> PackClipBox(SEdgeRect box)
{
    ByteWriter w;
    for (const int32_t v : {box.left, box.top, box.right, box.bottom})
        w.I32(v);
    std::array<uint8_t, 16> out{};
    std::copy(w.bytes.begin(), w.bytes.end(), out.begin());
    return out;
}

std::optional<SEdgeRect> UnpackClipBox(std::span<const uint8_t> bytes)
{
    if (bytes.size() != 16)
        return std::nullopt;
    const SEdgeRect box{LoadI32(bytes, 0), LoadI32(bytes, 4), LoadI32(bytes, 8), LoadI32(bytes, 12)};
    for (const int32_t v : {box.left, box.top, box.right, box.bottom})
        if (v < -kMaxClipBoxCoordinate || v > kMaxClipBoxCoordinate)
            return std::nullopt;
    if (box.left > box.right || box.top > box.bottom)
        return std::nullopt;
    return box;
}

} // namespace pv::fileio
