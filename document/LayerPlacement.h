// LayerPlacement: the 72-byte layer record that travels with a pasted or loaded image (the
// body of the native file's layer record after its tag and size): where the layer lies and how
// it is drawn. Applying it places a layer as the copied one was.
#pragma once

#include "document/CLayerData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pv {

struct LayerPlacement {
    static constexpr size_t kSize = 72;
    static constexpr uint16_t kVisible = 1 << 0, kProtect = 1 << 1, kDitherFields = 1 << 4, kDither = 1 << 5;

    int32_t index = 0;
    uint16_t flags = kVisible | kDitherFields;
    uint8_t blendMode = 3;
    uint8_t opacity = 255;
    int32_t tileWidth = 32, tileHeight = 32, tilesAcross = 0, tilesDown = 0;
    int32_t width = 0, height = 0;
    int32_t offsetX = 0, offsetY = 0;
    int32_t paperWidth = 0, paperHeight = 0;
    uint32_t defaultColour = 0x00FFFFFF;
    uint16_t nameLength = 0; // bytes of the name + 1
    uint16_t generation = 0; // 0 for blend modes 0-3, 1 otherwise
    uint8_t ditherAmount = 0;
    uint32_t ditherValue = 0;

    template <class Io> void Fields(Io &io)
    {
        io(index), io(flags), io(blendMode), io(opacity), io(tileWidth), io(tileHeight), io(tilesAcross), io(tilesDown);
        io(width), io(height), io(offsetX), io(offsetY), io(paperWidth), io(paperHeight), io(defaultColour);
        io(nameLength), io(generation), io(ditherAmount), io.Zero(3), io(ditherValue), io.Zero(8);
    }

    static std::optional<LayerPlacement> Decode(std::span<const uint8_t> bytes);
    std::array<uint8_t, kSize> Encode() const;
};

// The record of a layer as it stands, with its name's length.
LayerPlacement PlacementOf(const CLayerData &layer);

// Mode (limited to 0-21), opacity, offsets, visibility, protection and the name (when one is
// given) from the record; then each offset is limited so that the paper lies inside the
// layer's image. True when both offsets already were.
bool ApplyPlacement(CLayerData &layer, const LayerPlacement &placement, const std::string &name);

} // namespace pv
