// The layer record of pasted and loaded images: its bytes and its effect on a layer.
#include "document/LayerPlacement.h"

#include "events/PayloadIo.h"
#include "raster/SLayerParam.h"

#include <algorithm>
#include <vector>

namespace pv {

// Only the first kSize bytes are read, so longer input is accepted and the rest is ignored, while
// shorter input gives nothing. Fields is the same routine Encode uses, so both sides share one
// field order.
std::optional<LayerPlacement> LayerPlacement::Decode(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    LayerPlacement placement;
    events::PayloadReader reader(bytes.first(kSize));
    placement.Fields(reader);
    if (!reader.ok())
        return std::nullopt;
    return placement;
}

std::array<uint8_t, LayerPlacement::kSize> LayerPlacement::Encode() const
{
    std::vector<uint8_t> bytes;
    events::PayloadWriter writer(bytes);
    // Fields is not const, so the writer runs on a copy of this record.
    LayerPlacement copy = *this;
    copy.Fields(writer);
    // The array starts zeroed: if the writer yields fewer than kSize bytes the tail stays zero,
    // and any bytes past kSize are dropped.
    std::array<uint8_t, kSize> out{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), out.begin());
    return out;
}

LayerPlacement PlacementOf(const CLayerData &layer)
{
    LayerPlacement p;
    p.index = layer.index;
    // kDitherFields is set on every record made here; the other three bits mirror the layer's
    // visible, protect and dither switches.
    p.flags = uint16_t(LayerPlacement::kDitherFields | (layer.visible ? LayerPlacement::kVisible : 0) |
                       (layer.protectTransparency ? LayerPlacement::kProtect : 0) |
                       (layer.dither ? LayerPlacement::kDither : 0));
    p.blendMode = layer.blendMode;
    p.opacity = layer.opacity;
    if (const CBlockVMTC *image = layer.Image()) {
        p.width = image->Width();
        p.height = image->Height();
        // Tile counts round up; for example, width 100 with tiles 32 wide gives (100 + 31) / 32 =
        // 4.
        p.tilesAcross = (p.width + p.tileWidth - 1) / p.tileWidth;
        p.tilesDown = (p.height + p.tileHeight - 1) / p.tileHeight;
    }
    p.offsetX = layer.offsetX;
    p.offsetY = layer.offsetY;
    p.paperWidth = layer.paperWidth;
    p.paperHeight = layer.paperHeight;
    p.defaultColour = CBlockVMTC::kDefaultColour;
    // The name's length plus one, capped so that it fits the 16-bit field.
    p.nameLength = uint16_t(std::min<size_t>(layer.name.size() + 1, 0xFFFF));
    p.generation = layer.Mode() <= 3 ? 0 : 1;
    p.ditherAmount = layer.ditherAmount;
    p.ditherValue = layer.random.current;
    return p;
}

bool ApplyPlacement(CLayerData &layer, const LayerPlacement &placement, const std::string &name)
{
    // Only the low seven bits are the mode, and they are capped at the last mode; 0x85 gives mode
    // 5.
    layer.SetBlendMode(uint8_t(std::min<int>(placement.blendMode & 0x7F, kLayerModeCount - 1)));
    layer.SetOpacity(placement.opacity);
    layer.SetVisible((placement.flags & LayerPlacement::kVisible) != 0);
    layer.protectTransparency = (placement.flags & LayerPlacement::kProtect) != 0;
    if (!name.empty())
        layer.name = name;
    // Room is how far the image reaches past the paper. An image 1200 wide on paper 1000 wide
    // gives roomX 200, so a recorded offset of 250 becomes 200 and the call returns false.
    const int32_t roomX = std::max(0, (layer.Image() ? layer.Image()->Width() : 0) - layer.paperWidth);
    const int32_t roomY = std::max(0, (layer.Image() ? layer.Image()->Height() : 0) - layer.paperHeight);
    layer.offsetX = std::clamp(placement.offsetX, 0, roomX);
    layer.offsetY = std::clamp(placement.offsetY, 0, roomY);
    return layer.offsetX == placement.offsetX && layer.offsetY == placement.offsetY;
}

} // namespace pv
