// What psdSave pulls from the caller before it creates the file: every layer record with its
// channel ids, and the names and identifiers of the extra channels, each checked.
#include "psd_writer.h"

#include <cstring>

namespace pixkit::psd {

namespace {

// Edge rectangles: right - left and bottom - top in 64 bits, so that no pair of 32-bit
// edges can wrap into a size that looks good.
bool IsGoodRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const int64_t width = int64_t{right} - left;
    const int64_t height = int64_t{bottom} - top;
    return width >= 0 && width <= kMaxSide && height >= 0 && height <= kMaxSide;
}

void TakeLayerRecord(Layer &layer, const PsdLayerInfo &info)
{
    if (!IsGoodRectangle(info.left, info.top, info.right, info.bottom) || info.channelCount < 1 ||
        info.channelCount > kMaxChannels)
        throw SaveFailed{kBadArgument};
    layer.left = info.left;
    layer.top = info.top;
    layer.right = info.right;
    layer.bottom = info.bottom;
    layer.channels.resize(static_cast<size_t>(info.channelCount));
    // "diss" reads as normal, so only the record's own key can ask for it.
    const bool dissolve = std::memcmp(info.blendKey, "diss", 4) == 0;
    std::memcpy(layer.blendKey, dissolve ? "diss" : KeyOfBlendCode(info.blendCode), 4);
    layer.opacity = info.opacity;
    layer.flags = info.flags;
    layer.mask.present = info.maskPresent != 0;
    if (layer.mask.present) {
        if (!IsGoodRectangle(info.maskLeft, info.maskTop, info.maskRight, info.maskBottom))
            throw SaveFailed{kBadArgument};
        layer.mask.flags = info.maskFlags;
        layer.mask.left = info.maskLeft;
        layer.mask.top = info.maskTop;
        layer.mask.right = info.maskRight;
        layer.mask.bottom = info.maskBottom;
    }
    // The callback may fill all 256 bytes without a terminator; a Pascal string holds 255.
    layer.name.assign(info.name, strnlen(info.name, 255));
    layer.hasUnicodeName = info.unicodeName != nullptr;
    if (layer.hasUnicodeName)
        layer.unicodeName = info.unicodeName;
    if (info.layerId > 0)
        layer.layerId = info.layerId;
}

} // namespace

void TakeLayers(PsdFile &object, const PsdSaveCallbacks &callbacks)
{
    for (size_t i = 0; i < object.layers.size(); ++i) {
        Layer &layer = object.layers[i];
        layer = Layer{};
        layer.index = static_cast<int>(i);
        PsdLayerInfo info{};
        info.index = layer.index;
        RequireSupplied(callbacks.layerRecord(callbacks.user, &info));
        TakeLayerRecord(layer, info);
        for (size_t c = 0; c < layer.channels.size(); ++c) {
            PsdChannel channel{};
            channel.layerIndex = layer.index;
            channel.channelIndex = static_cast<int32_t>(c);
            channel.x = layer.left;
            channel.y = layer.top;
            channel.width = layer.right - layer.left;
            channel.height = layer.bottom - layer.top;
            channel.name = layer.name.c_str();
            channel.unicodeName = layer.hasUnicodeName ? layer.unicodeName.c_str() : nullptr;
            RequireSupplied(callbacks.channelId(callbacks.user, &channel));
            if (channel.channelId < INT16_MIN || channel.channelId > INT16_MAX)
                throw SaveFailed{kBadArgument};
            layer.channels[c].id = channel.channelId;
        }
    }
}

void TakeExtraChannels(PsdFile &object, const PsdSaveCallbacks &callbacks)
{
    if (!object.alphaNames && !object.unicodeAlphaNames && !object.alphaIds)
        return;
    if (callbacks.extraChannel == nullptr)
        throw SaveFailed{kBadArgument};
    for (int32_t c = object.baseChannels; c < object.channels; ++c) {
        MergedChannel &merged = object.merged[static_cast<size_t>(c)];
        PsdChannel channel{};
        channel.channelIndex = c;
        RequireSupplied(callbacks.extraChannel(callbacks.user, &channel));
        if ((object.alphaNames && channel.name == nullptr) ||
            (object.unicodeAlphaNames && channel.unicodeName == nullptr))
            throw SaveFailed{kBadArgument};
        if (object.alphaNames) {
            merged.alphaName.assign(channel.name, strnlen(channel.name, 255));
            merged.hasAlphaName = true;
        }
        if (object.unicodeAlphaNames) {
            merged.unicodeAlphaName = channel.unicodeName;
            merged.hasUnicodeAlphaName = true;
        }
        if (object.alphaIds)
            merged.alphaId = channel.channelId;
    }
}

} // namespace pixkit::psd
