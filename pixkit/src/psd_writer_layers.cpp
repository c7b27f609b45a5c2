// The layer and mask information section of a written document: the layer records with their
// extra data, then every layer channel's pixels, with the lengths patched once known.
#include "psd_writer.h"

#include "psd_text.h"

namespace pixkit::psd {

namespace {

// The id of the layer mask channel.
constexpr int kMaskChannel = -2;
// Four 4-byte edges, the default colour, the flags and two padding bytes.
constexpr uint32_t kMaskDataLength = 20;
constexpr int kDefaultRanges = 10;   // grey and the channels, source and destination

struct Rectangle {
    int32_t x, y, width, height;
};

// The pixels of the mask channel cover the mask's rectangle, all others the layer's.
Rectangle RectangleOf(const Layer &layer, int channelId)
{
    // A -2 channel falls back to the layer's rectangle when the layer has no mask; a mask from
    // left 10 to right 30 gives width 20.
    if (channelId == kMaskChannel && layer.mask.present)
        return {layer.mask.left, layer.mask.top, layer.mask.right - layer.mask.left,
                layer.mask.bottom - layer.mask.top};
    return {layer.left, layer.top, layer.right - layer.left, layer.bottom - layer.top};
}

void WriteEdges(PsdSink &sink, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Edges are written as top, left, bottom, right, which is not the order of the parameters.
    for (int32_t edge : {top, left, bottom, right})
        sink.U32(static_cast<uint32_t>(edge));
}

void WriteMaskData(PsdSink &sink, const LayerMask &mask)
{
    // Without a mask, only a zero length is written.
    if (!mask.present) {
        sink.U32(0);
        return;
    }
    sink.U32(kMaskDataLength);
    WriteEdges(sink, mask.left, mask.top, mask.right, mask.bottom);
    sink.U8(0);   // default colour
    sink.U8(mask.flags);
    sink.U16(0);
}

void WriteBlendingRanges(PsdSink &sink, int layerIndex, const PsdSaveCallbacks &callbacks)
{
    const void *data = nullptr;
    int32_t length = 0;
    // Here a zero answer means the caller supplied ranges; any other answer, or no callback at
    // all, writes the defaults.
    if (callbacks.blendingRanges != nullptr &&
        callbacks.blendingRanges(callbacks.user, layerIndex, &data, &length) == 0) {
        // A length of 0 with no data writes an empty block.
        if (length < 0 || (length > 0 && data == nullptr))
            throw SaveFailed{kBadArgument};
        sink.U32(static_cast<uint32_t>(length));
        sink.Bytes(data, static_cast<size_t>(length));
        return;
    }
    // Ten ranges of 0, 0, 255, 255, each spanning the full 0 to 255 for source and destination: 40
    // bytes.
    sink.U32(kDefaultRanges * 4);
    for (int range = 0; range < kDefaultRanges; ++range)
        for (uint8_t value : {0, 0, 255, 255})
            sink.U8(value);
}

void WriteUnicodeName(PsdSink &sink, const Layer &layer)
{
    const std::vector<uint16_t> name = Utf8ToUtf16(layer.unicodeName.c_str());
    const uint64_t count = uint64_t(name.size()) + 1;   // with the terminating zero
    sink.Signature("luni");
    // The length counts the 4-byte character count plus two bytes per character: "Ab" gives count
    // 3 and length 4 + 6 = 10.
    sink.U32(Length32(4 + 2 * count));
    sink.U32(Length32(count));
    for (uint16_t character : name)
        sink.U16(character);
    sink.U16(0);
}

void WriteCallerInformation(PsdSink &sink, int layerIndex, const PsdSaveCallbacks &callbacks)
{
    if (callbacks.extraLayerInformation == nullptr)
        return;
    // The callback is asked again and again until it answers zero; every other answer adds one
    // block.
    for (;;) {
        const char *key = nullptr;
        const void *data = nullptr;
        int32_t length = 0;
        if (callbacks.extraLayerInformation(callbacks.user, layerIndex, &key, &data, &length) == 0)
            return;
        if (key == nullptr || length < 0 || (length > 0 && data == nullptr))
            throw SaveFailed{kBadArgument};
        // Readers step from record to record by the stated length, which must be even.
        const bool odd = length % 2 != 0;
        sink.Signature(key);
        // A 5-byte block is stated as 6 and followed by one zero byte.
        sink.U32(static_cast<uint32_t>(length) + (odd ? 1 : 0));
        sink.Bytes(data, static_cast<size_t>(length));
        if (odd)
            sink.U8(0);
    }
}

void WriteAdditionalInformation(PsdSink &sink, const Layer &layer, const PsdSaveCallbacks &callbacks)
{
    if (layer.hasUnicodeName)
        WriteUnicodeName(sink, layer);
    // The lyid block is written only for positive ids.
    if (layer.layerId > 0) {
        sink.Signature("lyid");
        sink.U32(4);
        sink.U32(static_cast<uint32_t>(layer.layerId));
    }
    WriteCallerInformation(sink, layer.index, callbacks);
}

// Writes one layer record; `lengthWords` receives where each channel's data length goes.
void WriteLayerRecord(PsdSink &sink, const PsdFile &object, const Layer &layer,
                      const PsdSaveCallbacks &callbacks, std::vector<uint64_t> &lengthWords)
{
    // A channel's length is not known until its data is written after all records, so its word is
    // reserved now and its position is kept in lengthWords in channel order.
    WriteEdges(sink, layer.left, layer.top, layer.right, layer.bottom);
    sink.U16(static_cast<uint16_t>(layer.channels.size()));
    for (const LayerChannel &channel : layer.channels) {
        sink.U16(static_cast<uint16_t>(channel.id));
        lengthWords.push_back(sink.ReserveLength());
    }
    sink.Signature(layer.blendKey);
    sink.U8(layer.opacity);
    sink.U8(0);   // clipping
    sink.U8(layer.flags);
    sink.U8(0);
    // This length covers the mask data, blending ranges, name and additional information, and is
    // patched once they are all written.
    const uint64_t extra = sink.ReserveLength();
    WriteMaskData(sink, layer.mask);
    WriteBlendingRanges(sink, layer.index, callbacks);
    // The name is padded so that the length byte and the text together take a multiple of 4 bytes.
    sink.PascalString(layer.name.c_str(), 4);
    // Additional information blocks are written only when saveVersion is 5 or above.
    if (object.saveVersion >= 5)
        WriteAdditionalInformation(sink, layer, callbacks);
    sink.PatchLength(extra);
}

void WriteChannelData(PsdSink &sink, const PsdFile &object, const Layer &layer, size_t index,
                      const PsdSaveCallbacks &callbacks, uint64_t lengthWord)
{
    const int id = layer.channels[index].id;
    const Rectangle rectangle = RectangleOf(layer, id);
    PsdChannel channel{};
    channel.layerIndex = layer.index;
    channel.channelIndex = static_cast<int32_t>(index);
    channel.channelId = id;
    // Offered to the callback, which may change it; the value it leaves is checked and written, so
    // channels can differ in compression.
    channel.compression = object.saveCompression;
    channel.x = rectangle.x;
    channel.y = rectangle.y;
    channel.width = rectangle.width;
    channel.height = rectangle.height;
    channel.name = layer.name.c_str();
    channel.unicodeName = layer.hasUnicodeName ? layer.unicodeName.c_str() : nullptr;
    RequireSupplied(callbacks.layerData(callbacks.user, &channel));
    // Exactly the rectangle: more would not fit the rows, less would leave rows unread.
    const uint64_t area = Area(rectangle.width, rectangle.height);
    if (channel.bufferSize < 0 || static_cast<uint64_t>(channel.bufferSize) != area)
        throw SaveFailed{kLayerDataTooLarge};
    // An empty rectangle may come with no buffer.
    if (area > 0 && channel.buffer == nullptr)
        throw SaveFailed{kBadArgument};
    if (channel.compression != 0 && channel.compression != 1)
        throw SaveFailed{kUnsupportedCompression};
    // start is taken before the compression word, so the patched length includes those 2 bytes.
    const uint64_t start = sink.Position();
    const auto *bytes = static_cast<const uint8_t *>(channel.buffer);
    sink.U16(static_cast<uint16_t>(channel.compression));
    if (channel.compression == 0) {
        sink.Bytes(bytes, static_cast<size_t>(area));
    } else {
        const uint64_t table = sink.Position();
        // This channel's own row table comes before its rows and is filled in after them.
        sink.Zeros(2 * uint64_t(rectangle.height));
        std::vector<uint16_t> counts;
        counts.reserve(static_cast<size_t>(rectangle.height));
        WritePackBitsRows(sink, bytes, rectangle.width, rectangle.height, counts);
        PatchRowCounts(sink, table, counts);
    }
    sink.PatchU32(lengthWord, Length32(sink.Position() - start));
}

} // namespace

void WriteLayerAndMaskInformation(PsdSink &sink, const PsdFile &object,
                                  const PsdSaveCallbacks &callbacks)
{
    // With no layers, the section is just a zero length word.
    if (object.layers.empty()) {
        sink.U32(0);   // an empty section
        return;
    }
    // Two lengths are reserved: one for the whole section, and one for the layer info part inside
    // it.
    const uint64_t section = sink.ReserveLength();
    const uint64_t information = sink.ReserveLength();
    const int count = static_cast<int>(object.layers.size());
    // With merged transparency the count is written negated: 3 layers give -3, stored as 0xFFFD.
    sink.U16(static_cast<uint16_t>(object.mergedTransparency ? -count : count));
    std::vector<std::vector<uint64_t>> lengthWords(object.layers.size());
    // All records come first, then all channel data in the same layer and channel order, as the
    // file lays them out; lengthWords[i][c] ties each data block back to its record.
    for (size_t i = 0; i < object.layers.size(); ++i)
        WriteLayerRecord(sink, object, object.layers[i], callbacks, lengthWords[i]);
    for (size_t i = 0; i < object.layers.size(); ++i)
        for (size_t c = 0; c < object.layers[i].channels.size(); ++c)
            WriteChannelData(sink, object, object.layers[i], c, callbacks, lengthWords[i][c]);
    // The layer info, counted from just after its length word, is padded to an even length.
    if ((sink.Position() - information - 4) % 2 != 0)
        sink.U8(0);
    sink.PatchLength(information);
    sink.U32(0);   // no global layer mask information
    // Patched last, so that the section length includes the padding and the global mask word.
    sink.PatchLength(section);
}

} // namespace pixkit::psd
