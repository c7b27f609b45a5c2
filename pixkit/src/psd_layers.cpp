// The layer information of a PSD file: the layer records with their masks, names and
// additional information, then the place of every layer channel's data.
#include "psd_parse.h"

#include "psd_source.h"
#include "psd_text.h"

#include <cstring>
#include <iterator>

namespace pixkit::psd {
namespace {

// Top, left, bottom, right; refused when inverted or when a side is longer than the library
// takes (64-bit: the coordinates themselves may be anything).
bool ReadRectangle(Source &source, int32_t &left, int32_t &top, int32_t &right, int32_t &bottom)
{
    int32_t t, l, b, r;
    if (!source.S32(t) || !source.S32(l) || !source.S32(b) || !source.S32(r))
        return false;
    const int64_t width = int64_t{r} - l;
    const int64_t height = int64_t{b} - t;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return false;
    left = l;
    top = t;
    right = r;
    bottom = b;
    return true;
}

// 20 bytes: rectangle, default colour, flags, padding. The 36-byte form adds the real mask
// after the same first part, which still describes the layer mask. Other lengths carry no
// layer mask.
void ReadMask(Source &data, LayerMask &mask)
{
    const uint64_t length = data.Remaining();
    if (length != 20 && length != 36)
        return;
    LayerMask read;
    uint8_t defaultColour;
    if (!ReadRectangle(data, read.left, read.top, read.right, read.bottom) || !data.U8(defaultColour) ||
        !data.U8(read.flags))
        return;
    read.present = true;
    mask = read;
}

void ReadUnicodeName(Source &block, Layer &layer)
{
    uint32_t count;
    if (!block.U32(count) || count > block.Remaining() / 2)
        return;
    std::vector<uint8_t> characters(uint64_t{count} * 2);
    if (!block.Read(characters.data(), characters.size()))
        return;
    layer.unicodeName = Utf16BeToUtf8(characters.data(), count, kMaxNameBytes);
    layer.hasUnicodeName = true;
}

void ReadAdditionalInformation(Source &extra, Layer &layer)
{
    while (extra.Remaining() >= 12) {
        char signature[4], key[4];
        uint32_t length;
        Source block = extra;
        if (!extra.Read(signature, 4) || !extra.Read(key, 4) || !extra.U32(length) || !extra.Take(length, block))
            return;
        if (std::memcmp(signature, "8BIM", 4) != 0)
            continue;
        int32_t id;
        if (std::memcmp(key, "lyid", 4) == 0 && block.S32(id))
            layer.layerId = id;
        else if (std::memcmp(key, "luni", 4) == 0)
            ReadUnicodeName(block, layer);
        else if (std::memcmp(key, "lrFX", 4) == 0)
            layer.effects = true;
        for (int kind = 0; kind < static_cast<int>(std::size(kAdjustmentKeys)); ++kind)
            if (std::memcmp(key, kAdjustmentKeys[kind], 4) == 0)
                layer.adjustmentKind = kind;
    }
}

// A read that fails inside the extra data ends it; the layer keeps what was read before.
void ReadExtraData(Source &extra, Layer &layer)
{
    uint32_t length;
    Source part = extra;
    if (!extra.U32(length))
        return;
    layer.maskData = {extra.Position(), length};
    if (!extra.Take(length, part))
        return;
    ReadMask(part, layer.mask);
    if (!extra.U32(length))
        return;
    layer.blendingRanges = {extra.Position(), length};
    if (!extra.Skip(length) || !extra.PascalString(layer.name, 4))
        return;
    ReadAdditionalInformation(extra, layer);
}

int ReadLayerRecord(Source &source, Layer &layer)
{
    if (!ReadRectangle(source, layer.left, layer.top, layer.right, layer.bottom))
        return kReadLayerRectangle;
    uint16_t count;
    if (!source.U16(count))
        return kReadChannelList;
    for (uint16_t i = 0; i < count; ++i) {
        int16_t id;
        uint32_t length;
        if (!source.S16(id) || !source.U32(length))
            return kReadChannelList;
        layer.channels.push_back({id, length});
    }
    if (!source.Read(layer.blendSignature, 4))
        return kReadBlendSignature;
    if (std::memcmp(layer.blendSignature, "8BIM", 4) != 0)
        return kBadBlendSignature;
    uint8_t filler;
    if (!source.Read(layer.blendKey, 4) || !source.U8(layer.opacity) || !source.U8(layer.clipping) ||
        !source.U8(layer.flags) || !source.U8(filler))
        return kReadBlendSignature;
    uint32_t length;
    Source extra = source;
    if (!source.U32(length))
        return kReadLayerExtra;
    layer.extraPosition = source.Position();
    layer.extraLength = length;
    if (!source.Take(length, extra))
        return kReadLayerExtra;
    ReadExtraData(extra, layer);
    return kOk;
}

// Every channel's data in layer order: the compression word, then the stated length less the
// word, all inside the layer information.
int LocateLayerChannels(Source &source, std::vector<Layer> &layers)
{
    for (Layer &layer : layers)
        for (LayerChannel &channel : layer.channels) {
            if (channel.storedLength > source.Remaining())
                return kChannelDataPastLayers;
            uint16_t compression;
            if (channel.storedLength < 2 || !source.U16(compression))
                return kReadCompressionWord;
            channel.compression = compression;
            channel.position = source.Position();
            channel.length = channel.storedLength - 2;
            source.Skip(channel.length);
        }
    return kOk;
}

} // namespace

int ReadLayers(PsdFile &object)
{
    const Span &section = object.layerInformation;
    if (section.length != 0) {
        Source source(*object.file, section.position, section.position + section.length);
        int16_t stored;
        if (!source.S16(stored))
            return kReadLayerCount;
        // Widened before the sign goes: -32,768 has no 16-bit counterpart.
        int32_t count = stored;
        if (count < 0) {
            object.mergedTransparency = true;
            count = -count;
        }
        for (int32_t i = 0; i < count; ++i) {
            Layer layer;
            layer.index = i;
            const int status = ReadLayerRecord(source, layer);
            if (status != kOk)
                return status;
            object.layers.push_back(std::move(layer));
        }
        const int status = LocateLayerChannels(source, object.layers);
        if (status != kOk)
            return status;
    }
    object.layersRead = true;
    return kOk;
}

} // namespace pixkit::psd
