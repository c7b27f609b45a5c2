// Writing the layer record: the placement's bytes between the tag and size and the name area;
// the names of layer and mask records between UTF-8 in memory and code page 932 in the record.
#include "fileio/LayerRecord.h"

#include "document/LayerPlacement.h"
#include "fileio/ChunkBytes.h"
#include "fileio/NativeFile.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace pv::fileio {

static_assert(native::kRecordSize == 8 + LayerPlacement::kSize, "tag and size, then the placement");

std::string RecordName(const std::string &name)
{
    std::string bytes = Utf8ToCp932(name);
    bytes.resize(Cp932Fit(bytes, 0xFFFE));
    return bytes;
}

std::string NameInRecord(std::span<const uint8_t> area)
{
    const auto end = std::find(area.begin(), area.end(), uint8_t(0));
    return Cp932ToUtf8(std::string_view(reinterpret_cast<const char *>(area.data()), size_t(end - area.begin())));
}

uint32_t PaddedNameLength(size_t length) { return uint32_t((length + 1 + 3) & ~size_t(3)); }

std::vector<uint8_t> LayerRecord(const CLayerData &layer, int32_t index, uint16_t extraFlags)
{
    const std::string name = RecordName(layer.name);
    LayerPlacement placement = PlacementOf(layer);
    placement.index = index;
    placement.flags |= extraFlags;
    placement.nameLength = uint16_t(name.size() + 1); // of the stored bytes, not of the UTF-8
    const std::array<uint8_t, LayerPlacement::kSize> body = placement.Encode();
    ByteWriter w;
    w.Magic(kLayerRecordTag);
    w.U32(uint32_t(LayerPlacement::kSize) + PaddedNameLength(name.size()));
    w.bytes.insert(w.bytes.end(), body.begin(), body.end());
    w.Text(name);
    w.U8(0);
    w.PadTo4();
    return std::move(w.bytes);
}

} // namespace pv::fileio
