// Writing the layer record: the placement's bytes between the tag and size and the name area.
#include "fileio/LayerRecord.h"

#include "document/LayerPlacement.h"
#include "fileio/ChunkBytes.h"
#include "fileio/NativeFile.h"

namespace pv::fileio {

static_assert(native::kRecordSize == 8 + LayerPlacement::kSize, "tag and size, then the placement");

std::string_view RecordName(const std::string &name) { return std::string_view(name).substr(0, 0xFFFE); }

uint32_t PaddedNameLength(size_t length) { return uint32_t((length + 1 + 3) & ~size_t(3)); }

std::vector<uint8_t> LayerRecord(const CLayerData &layer, int32_t index, uint16_t extraFlags)
{
    LayerPlacement placement = PlacementOf(layer);
    placement.index = index;
    placement.flags |= extraFlags;
    const std::string_view name = RecordName(layer.name);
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
