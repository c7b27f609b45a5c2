// The five seed fills: on a layer's tiled image (plain colour distance, alpha-aware, alpha-
// aware within a selection) and on a plain colour image such as the composite of the visible
// layers (with or without a selection). Each writes its coverage into the given channel, whose
// size, with the source's, bounds the fill. A mask is looked up at (x, y) + offset.
#pragma once

#include "tools/SeedFillSources.h"
#include "tools/TSeedFill.h"

namespace pv {

class CSeedFill final : public TSeedFill<LayerPixels, RgbDistance, NoMask> {
public:
    CSeedFill(const CBlockVMTC &layer, TChannel &channel) : TSeedFill(channel, {layer}, {}) {}
};

class CSeedFillWithAlpha final : public TSeedFill<LayerPixels, AlphaDistance, NoMask> {
public:
    CSeedFillWithAlpha(const CBlockVMTC &layer, TChannel &channel) : TSeedFill(channel, {layer}, {}) {}
};

class CSeedFillWithMask final : public TSeedFill<LayerPixels, AlphaDistance, MaskGate> {
public:
    CSeedFillWithMask(const CBlockVMTC &layer, TChannel &channel, const CBlockVCH &mask, SPoint offset)
        : TSeedFill(channel, {layer}, {mask, offset})
    {
    }
};

class CSeedFillTC final : public TSeedFill<PlainPixels, RgbDistance, NoMask> {
public:
    CSeedFillTC(const TMTC &image, TChannel &channel) : TSeedFill(channel, {image}, {}) {}
};

class CSeedFillTCWithMask final : public TSeedFill<PlainPixels, RgbDistance, MaskGate> {
public:
    CSeedFillTCWithMask(const TMTC &image, TChannel &channel, const CBlockVCH &mask, SPoint offset)
        : TSeedFill(channel, {image}, {mask, offset})
    {
    }
};

} // namespace pv
