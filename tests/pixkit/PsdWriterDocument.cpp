// The in-memory document of the PSD writer tests and the callbacks that serve it.
#include "PsdWriterDocument.h"

#include <cstdio>
#include <cstring>

namespace pixkit_test {

namespace {

// Each callback gets the TestDocument back through user, which Callbacks sets to this.
TestDocument &Of(void *user)
{
    return *static_cast<TestDocument *>(user);
}

// Keeps copies of the names rather than the pointers, so the call can still be checked after the
// save. A null pointer leaves the optional empty, which keeps null distinct from an empty name.
AskedChannel Asked(const PsdChannel &channel)
{
    AskedChannel asked{channel, std::nullopt, std::nullopt};
    if (channel.name != nullptr)
        asked.name = channel.name;
    if (channel.unicodeName != nullptr)
        asked.unicodeName = channel.unicodeName;
    return asked;
}

// Thanks to the short-circuit, calls only moves when the callback matches refuse, so it counts
// just that callback's calls. Example: refuse "channelId" with refuseAt 2 makes the third
// channelId call answer 0; later calls see calls past 2 and succeed.
bool Refuses(TestDocument &document, const char *callback)
{
    return document.refuse == callback && document.calls++ == document.refuseAt;
}

int LayerRecord(void *user, PsdLayerInfo *record)
{
    TestDocument &document = Of(user);
    if (Refuses(document, "layerRecord"))
        return 0;
    // The writer sets index before the call. The stored record overwrites the whole struct, so
    // index is kept and put back, and channelCount comes from channelIds. at() throws for an index
    // outside layers.
    const int32_t index = record->index;
    const TestLayer &layer = document.layers.at(static_cast<size_t>(index));
    *record = layer.record;
    record->index = index;
    record->channelCount = static_cast<int32_t>(layer.channelIds.size());
    // The pointer goes into the layer's string, so it lives only as long as that layer is left
    // unchanged.
    record->unicodeName = layer.hasUnicodeName ? layer.unicodeName.c_str() : nullptr;
    return 1;
}

int ChannelId(void *user, PsdChannel *channel)
{
    TestDocument &document = Of(user);
    // Recorded before the refusal check, so a refused call still appears in channelIdAsked.
    document.channelIdAsked.push_back(Asked(*channel));
    if (Refuses(document, "channelId"))
        return 0;
    const TestLayer &layer = document.layers.at(static_cast<size_t>(channel->layerIndex));
    // channelIndex is a position in the layer's id list. For an RGB layer, 0 gives -1 and 3 gives
    // 2.
    channel->channelId = layer.channelIds.at(static_cast<size_t>(channel->channelIndex));
    return 1;
}

int ExtraChannel(void *user, PsdChannel *channel)
{
    TestDocument &document = Of(user);
    document.extraChannelAsked.push_back(Asked(*channel));
    if (Refuses(document, "extraChannel"))
        return 0;
    // Extra channels come after the base ones: in an RGB document channelIndex 4 gives extra 1,
    // and so alphaNames[1]. An index below baseChannels wraps to a huge size_t, and any list too
    // short answers null or id -1.
    const size_t extra = static_cast<size_t>(channel->channelIndex - document.info.baseChannels);
    channel->name = extra < document.alphaNames.size() ? document.alphaNames[extra].c_str() : nullptr;
    channel->unicodeName =
        extra < document.unicodeAlphaNames.size() ? document.unicodeAlphaNames[extra].c_str() : nullptr;
    channel->channelId = extra < document.alphaIds.size() ? document.alphaIds[extra] : -1;
    return 1;
}

int LayerData(void *user, PsdChannel *channel)
{
    TestDocument &document = Of(user);
    document.layerDataAsked.push_back(Asked(*channel));
    if (Refuses(document, "layerData"))
        return 0;
    TestLayer &layer = document.layers.at(static_cast<size_t>(channel->layerIndex));
    // The writer gets a pointer into the layer's own bytes, not a copy, so data must not change
    // during the save.
    Bytes &data = layer.data.at(static_cast<size_t>(channel->channelIndex));
    channel->buffer = data.data();
    channel->bufferSize = static_cast<int32_t>(data.size());
    // With -1 the record keeps whatever compression the writer put there. LayeredRgb uses this to
    // give one layer the other compression.
    if (layer.compression >= 0)
        channel->compression = layer.compression;
    return 1;
}

int MergedData(void *user, PsdChannel *channel)
{
    TestDocument &document = Of(user);
    document.mergedDataAsked.push_back(Asked(*channel));
    if (Refuses(document, "mergedData"))
        return 0;
    // merged holds one plane per channel, extras included, as MakeDocument builds it.
    Bytes &data = document.merged.at(static_cast<size_t>(channel->channelIndex));
    channel->buffer = data.data();
    channel->bufferSize = static_cast<int32_t>(data.size());
    return 1;
}

int Thumbnail(void *user, PixkitBitmapInfoHeader *header, const void **pixels)
{
    TestDocument &document = Of(user);
    // An empty header means the document has no thumbnail, and answering 0 supplies nothing.
    // Otherwise thumbnailHeader must hold at least sizeof the header, since exactly that many
    // bytes are copied.
    if (document.thumbnailHeader.empty())
        return 0;
    std::memcpy(header, document.thumbnailHeader.data(), sizeof *header);
    *pixels = document.thumbnailPixels.data();
    return 1;
}

int ExtraResource(void *user, int sequence, int32_t *id, const char **name, const void **data,
                  int32_t *length)
{
    TestDocument &document = Of(user);
    // Any sequence outside resources answers 0, so counting up from 0 yields each resource once
    // and then stops.
    if (sequence < 0 || static_cast<size_t>(sequence) >= document.resources.size())
        return 0;
    const TestResource &resource = document.resources[static_cast<size_t>(sequence)];
    *id = resource.id;
    *name = resource.name.c_str();
    *data = resource.data.data();
    *length = static_cast<int32_t>(resource.data.size());
    return 1;
}

int BlendingRanges(void *user, int layerIndex, const void **data, int32_t *length)
{
    const TestLayer &layer = Of(user).layers.at(static_cast<size_t>(layerIndex));
    // Without custom ranges it answers 1 and leaves data and length untouched. With them it fills
    // both and answers 0.
    if (!layer.customRanges)
        return 1;
    *data = layer.ranges.data();
    *length = static_cast<int32_t>(layer.ranges.size());
    return 0;
}

int ExtraLayerInformation(void *user, int layerIndex, const char **key, const void **data,
                          int32_t *length)
{
    TestDocument &document = Of(user);
    const TestLayer &layer = document.layers.at(static_cast<size_t>(layerIndex));
    // One cursor serves every layer. Each call hands out the next record of the layer asked for,
    // and running past its end resets the cursor to 0 and answers 0. Switching layers before the
    // end would continue from the other layer's position.
    if (document.informationNext >= layer.information.size()) {
        document.informationNext = 0;
        return 0;
    }
    const auto &record = layer.information[document.informationNext++];
    *key = record.first.c_str();
    *data = record.second.data();
    *length = static_cast<int32_t>(record.second.size());
    return 1;
}

} // namespace

PsdSaveCallbacks TestDocument::Callbacks()
{
    // Aggregate initialization, so the order must follow the fields of PsdSaveCallbacks, starting
    // with the user pointer.
    return PsdSaveCallbacks{this,         LayerRecord,   ChannelId,      ExtraChannel,
                            LayerData,    MergedData,    Thumbnail,      ExtraResource,
                            BlendingRanges, ExtraLayerInformation};
}

Bytes Pattern(int32_t width, int32_t height, int a, int b, int seed)
{
    // The size is computed in size_t so the product cannot overflow int. Values wrap mod 256
    // through the uint8_t cast: x 2, y 1, a 3, b 5, seed 40 gives 51.
    Bytes bytes(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bytes[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(x * a + y * b + seed);
    return bytes;
}

TestDocument MakeDocument(int32_t width, int32_t height, bool rgb, int extraChannels)
{
    TestDocument document;
    PsdInfo &info = document.info;
    info.baseChannels = rgb ? 3 : 1;
    // One byte per base channel: 24 for RGB, 8 for greyscale. Extra channels do not add to it.
    info.bitsPerPixel = 8 * info.baseChannels;
    info.width = width;
    info.height = height;
    info.xDpi = 72;
    info.yDpi = 72;
    info.colourMode = rgb ? PIXKIT_PSD_RGB : PIXKIT_PSD_GREYSCALE;
    info.channels = info.baseChannels + extraChannels;
    info.activeLayer = -1;
    info.documentIdSeed = -1;
    // Channel c uses a = 3 + c and seed 40c, so every merged plane differs. Channel 1, for
    // example, has a 4 and seed 40.
    for (int32_t c = 0; c < info.channels; ++c)
        document.merged.push_back(Pattern(width, height, 3 + c, 5, 40 * c));
    return document;
}

TestLayer &AddLayer(TestDocument &document, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    const std::string &name, int16_t blend)
{
    // Taken before emplace_back, this is the new layer's index, and it seeds its patterns.
    const int place = static_cast<int>(document.layers.size());
    // The returned reference is only good until the next AddLayer, because emplace_back may
    // reallocate layers.
    TestLayer &layer = document.layers.emplace_back();
    PsdLayerInfo &record = layer.record;
    record.left = left;
    record.top = top;
    record.right = right;
    record.bottom = bottom;
    record.blendCode = blend;
    record.opacity = 255;
    // snprintf cuts a name too long for the record's buffer and always terminates it.
    std::snprintf(record.name, sizeof record.name, "%s", name.c_str());
    layer.channelIds = document.info.baseChannels == 3 ? std::vector<int32_t>{-1, 0, 1, 2}
                                                       : std::vector<int32_t>{-1, 0};
    // Channel c of the layer at place p uses a = 1 + p, b = 7c and seed 60p + 17c. Each plane is
    // sized to the layer's bounds, e.g. 15 x 12 for -5, -3, 10, 9.
    for (size_t c = 0; c < layer.channelIds.size(); ++c)
        layer.data.push_back(Pattern(right - left, bottom - top, 1 + place, 7 * static_cast<int>(c),
                                     60 * place + 17 * static_cast<int>(c)));
    // Kept equal to the number of layers after each add, so info agrees with what the callbacks
    // serve.
    document.info.layerCount = static_cast<int32_t>(document.layers.size());
    return layer;
}

int SaveDocument(TestDocument &document, const std::string &path)
{
    PsdHandle handle = nullptr;
    // Each later step runs only when the one before answered 0.
    int result = psdOpen(nullptr, &handle);
    if (result != 0)
        return result;
    result = psdBeginSave(handle, &document.info, document.compression);
    if (result == 0)
        result = psdSetSaveOptions(handle, document.saveVersion, 0);
    if (result == 0) {
        PsdSaveCallbacks callbacks = document.Callbacks();
        // Only this copy is spoiled; document.Callbacks itself stays intact.
        if (document.spoilCallbacks != nullptr)
            document.spoilCallbacks(callbacks);
        result = psdSave(handle, path.c_str(), &callbacks);
    }
    // The handle is closed even after a failed step. The close status is reported only when every
    // step before it succeeded.
    const int closed = psdClose(handle);
    return result != 0 ? result : closed;
}

} // namespace pixkit_test
