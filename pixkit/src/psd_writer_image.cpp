// The image data section of a written document: the merged image, channel after channel, raw
// or with PackBits rows behind one row-count table for all channels.
#include "psd_writer.h"

namespace pixkit::psd {

namespace {

// Channels below baseChannels keep their index as id; the first extra channel is -1 when the
// merged image has transparency, and every other extra is -2. With baseChannels 3, transparency
// and 5 channels, the ids are 0, 1, 2, -1, -2.
int32_t MergedChannelId(const PsdFile &object, int32_t index)
{
    if (index < object.baseChannels)
        return index;
    return index == object.baseChannels && object.mergedTransparency ? -1 : -2;
}

// Asks for channel `index` and returns its first width x height bytes.
const uint8_t *MergedChannelData(const PsdFile &object, int32_t index, const PsdSaveCallbacks &callbacks)
{
    const MergedChannel &merged = object.merged[static_cast<size_t>(index)];
    PsdChannel channel{};
    channel.channelIndex = index;
    channel.channelId = MergedChannelId(object, index);
    // The merged image uses one compression for every channel; whatever the callback leaves in
    // channel.compression is not read back.
    channel.compression = object.saveCompression;
    channel.width = object.width;
    channel.height = object.height;
    channel.name = merged.hasAlphaName ? merged.alphaName.c_str() : nullptr;
    channel.unicodeName = merged.hasUnicodeAlphaName ? merged.unicodeAlphaName.c_str() : nullptr;
    RequireSupplied(callbacks.mergedData(callbacks.user, &channel));
    const uint64_t area = Area(object.width, object.height);
    // Only the first width x height bytes are written, so a larger buffer is accepted.
    if (channel.bufferSize < 0 || static_cast<uint64_t>(channel.bufferSize) < area)
        throw SaveFailed{kMergedDataTooSmall};
    if (channel.buffer == nullptr)
        throw SaveFailed{kBadArgument};
    return static_cast<const uint8_t *>(channel.buffer);
}

} // namespace

void WriteImageData(PsdSink &sink, const PsdFile &object, const PsdSaveCallbacks &callbacks)
{
    const uint64_t area = Area(object.width, object.height);
    // This single compression word covers all channels.
    sink.U16(static_cast<uint16_t>(object.saveCompression));
    if (object.saveCompression == 0) {
        for (int32_t i = 0; i < object.channels; ++i)
            sink.Bytes(MergedChannelData(object, i, callbacks), static_cast<size_t>(area));
        return;
    }
    // For PackBits, a table of 2 bytes per row for every channel is reserved and zeroed up front,
    // and each channel's part is patched after its rows are written. With height 100 and 4
    // channels that is 800 bytes, and channel 2's counts start at table + 400.
    const uint64_t tableBytes = 2 * uint64_t(object.height);
    const uint64_t table = sink.Position();
    sink.Zeros(tableBytes * uint64_t(object.channels));
    std::vector<uint16_t> counts;
    counts.reserve(static_cast<size_t>(object.height));
    for (int32_t i = 0; i < object.channels; ++i) {
        counts.clear();
        WritePackBitsRows(sink, MergedChannelData(object, i, callbacks), object.width, object.height, counts);
        PatchRowCounts(sink, table + tableBytes * uint64_t(i), counts);
    }
}

} // namespace pixkit::psd
