// The reading exports that describe a document: its type record (ordinal 40), header record
// (50), resources (51) and layer records (52).
#include "psd_reader.h"

#include "psd_parse.h"
#include "psd_source.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace pixkit::psd;

namespace {

void FillInfo(const PsdFile &object, PsdInfo &info)
{
    // Reset first so fields this function never sets read as zero.
    info = PsdInfo{};
    // Counts only the mode's base channels, so extra channels do not raise it: 8-bit RGB gives 8 *
    // 3 = 24.
    info.bitsPerPixel = object.depth * object.baseChannels;
    info.width = object.width;
    info.height = object.height;
    // Rounded, not truncated: producers store 72 dpi as 71.99998 as often as 72, and a picture
    // made at 72 dpi must not come back at 71 (nor drift by one on every round trip).
    info.xDpi = static_cast<int32_t>((uint64_t{object.xResolution} + 0x8000) >> 16);
    // The same rounding for the vertical value. Widening to 64 bits keeps the added half from
    // wrapping; 0x0047FFFF + 0x8000 = 0x00487FFF, shifted right 16 gives 72.
    info.yDpi = static_cast<int32_t>((uint64_t{object.yResolution} + 0x8000) >> 16);
    info.colourMode = InterfaceMode(object.fileMode);
    info.baseChannels = object.baseChannels;
    info.channels = object.channels;
    info.layerCount = static_cast<int32_t>(object.layers.size());
    info.activeLayer = object.activeLayer;
    info.documentIdSeed = object.documentIdSeed;
    info.mergedTransparency = object.mergedTransparency;
    info.hasAlphaNames = object.alphaNames;
    info.hasUnicodeAlphaNames = object.unicodeAlphaNames;
    info.hasAlphaIds = object.alphaIds;
}

void FillLayerInfo(const Layer &layer, PsdLayerInfo &info)
{
    info = PsdLayerInfo{};
    info.index = layer.index;
    info.layerId = layer.layerId;
    info.channelCount = static_cast<int32_t>(layer.channels.size());
    info.left = layer.left;
    info.top = layer.top;
    info.right = layer.right;
    info.bottom = layer.bottom;
    // The numeric code is looked up from the four-character key; the key itself is copied too.
    info.blendCode = static_cast<int16_t>(BlendCodeOfKey(layer.blendKey));
    std::memcpy(info.blendKey, layer.blendKey, 4);
    info.opacity = layer.opacity;
    info.flags = layer.flags;
    info.maskPresent = layer.mask.present;
    info.maskFlags = layer.mask.flags;
    info.maskLeft = layer.mask.left;
    info.maskTop = layer.mask.top;
    info.maskRight = layer.mask.right;
    info.maskBottom = layer.mask.bottom;
    info.effectsPresent = layer.effects;
    // An adjustment kind of -1 or any other negative value means the layer is not an adjustment
    // layer.
    info.adjustmentPresent = layer.adjustmentKind >= 0;
    info.adjustmentKind = layer.adjustmentKind;
    // The field keeps its terminator: a Pascal name has at most 255 bytes.
    std::memcpy(info.name, layer.name.data(), std::min(layer.name.size(), sizeof info.name - 1));
    // Points into the layer's own string, so it stays usable only while that layer, and so the
    // handle's parsed file, lives.
    info.unicodeName = layer.hasUnicodeName ? layer.unicodeName.c_str() : nullptr;
}

} // namespace

extern "C" {

// Parses the named file for this call only and accepts only mode 3. A null `type` still validates
// the file and returns PIXKIT_OK.
int psdGetType(const char *fileName, PixkitImageType *type)
{
    return WithParsedFile(fileName, "psdGetType", [&](PsdFile &object) {
        if (object.fileMode != 3)
            return Fail(object, kUnsupportedMode, "psdGetType");
        if (type != nullptr) {
            // The type record is the header record's first six fields.
            PsdInfo info;
            FillInfo(object, info);
            *type = {info.bitsPerPixel, info.reserved, info.width, info.height, info.xDpi, info.yDpi};
        }
        return static_cast<int>(PIXKIT_OK);
    });
}

int psdGetInfo(PsdHandle handle, PsdInfo *info)
{
    return WithParsedHandle(handle, "psdGetInfo", [&](PsdFile &object) {
        if (info == nullptr)
            return Fail(object, kBadArgument, "psdGetInfo");
        FillInfo(object, *info);
        return static_cast<int>(PIXKIT_OK);
    });
}

// Returns 0 when the resource is absent or its bytes cannot be read, and the full size when
// `buffer` is null. Otherwise it copies min(length, size) bytes and returns length only on an
// exact match, else -size. For size 100: length 40 copies 40 bytes and returns -100, and length
// 200 copies 100 bytes and also returns -100.
int32_t psdGetResource(PsdHandle handle, int id, void *buffer, int32_t length)
{
    return WithParsedHandle(handle, "psdGetResource", [&](PsdFile &object) -> int32_t {
        const Resource *resource = FindResource(object, id);
        if (resource == nullptr)
            return 0;
        // Sizes above INT32_MAX are capped so the size fits the int32 result.
        const auto size = static_cast<int32_t>(std::min<uint32_t>(resource->size, INT32_MAX));
        if (buffer == nullptr)
            return size;
        // A negative length copies nothing and returns -size.
        const int32_t count = std::clamp(length, 0, size);
        // Source clamps its end to the file's length, so a resource running past the end of the
        // file makes the read fail.
        Source source(*object.file, resource->position, resource->position + static_cast<uint64_t>(count));
        if (!source.Read(buffer, static_cast<uint64_t>(count))) {
            Fail(object, kReadResource, "psdGetResource");
            return 0;
        }
        return length == size ? length : -size;
    });
}

int psdGetLayerInfo(PsdHandle handle, int layerIndex, PsdLayerInfo *layer)
{
    return WithParsedHandle(handle, "psdGetLayerInfo", [&](PsdFile &object) {
        if (layer == nullptr)
            return Fail(object, kBadArgument, "psdGetLayerInfo");
        // An empty layer list is reported apart from a bad index, as kNotPresent instead of
        // kLayerOutOfRange.
        if (object.layers.empty())
            return Fail(object, kNotPresent, "psdGetLayerInfo");
        if (layerIndex < 0 || static_cast<size_t>(layerIndex) >= object.layers.size())
            return Fail(object, kLayerOutOfRange, "psdGetLayerInfo");
        FillLayerInfo(object.layers[static_cast<size_t>(layerIndex)], *layer);
        return static_cast<int>(PIXKIT_OK);
    });
}

} // extern "C"
