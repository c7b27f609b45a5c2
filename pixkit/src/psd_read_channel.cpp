// Reading one channel of a layer or of the merged image into a buffer: raw data as stored,
// run-length rows decoded one row stride apart (ordinals 53 and 54).
#include "psd_reader.h"

#include "psd_source.h"
#include "psd_unpack.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace pixkit::psd {
namespace {

// PackBits makes at most 128 bytes of two: rows that less data would have to fill are
// damage, and a buffer for them memory that the file does not account for.
constexpr uint64_t kMaxExpansion = 64;

// Bytes of a decoded row in the layouts the decoder takes: bitmap at depth 1, greyscale and
// RGB at depth 8.
int RowStride(const PsdFile &object, int32_t width, uint64_t &stride)
{
    const uint64_t w = static_cast<uint64_t>(width);
    switch (object.fileMode) {
    case 0:
        if (object.depth != 1)
            return kUnsupportedDepth;
        stride = (w + 7) / 8;
        return kOk;
    case 1:
    case 3:
        if (object.depth != 8)
            return kUnsupportedDepth;
        stride = w;
        return kOk;
    default:
        return kUnsupportedMode;
    }
}

// The bytes of the span that the file holds.
uint64_t Present(const PsdFile &object, const Span &span)
{
    const uint64_t length = object.file->length();
    return span.position < length ? std::min(span.length, length - span.position) : 0;
}

int ReadRaw(PsdFile &object, const ChannelData &source, PsdChannel &channel)
{
    const uint64_t count = std::min<uint64_t>(source.data.length, static_cast<uint64_t>(channel.bufferSize));
    Source data(*object.file, source.data.position, source.data.position + count);
    if (!data.Read(channel.buffer, count))
        return kReadImageData;
    channel.delivered = static_cast<int32_t>(count);
    return kOk;
}

// A run-length channel's row table and coded rows, read whole before any buffer is made.
struct CodedRows {
    std::vector<uint8_t> counts;
    std::vector<uint8_t> coded;
};

int LoadRows(PsdFile &object, const ChannelData &source, CodedRows &rows)
{
    rows.counts.resize(source.rowCounts.length);
    rows.coded.resize(Present(object, source.data));
    Source table(*object.file, source.rowCounts.position, source.rowCounts.position + rows.counts.size());
    Source data(*object.file, source.data.position, source.data.position + rows.coded.size());
    return table.Read(rows.counts.data(), rows.counts.size()) && data.Read(rows.coded.data(), rows.coded.size())
               ? kOk
               : kReadImageData;
}

void DecodeRows(const CodedRows &rows, uint64_t stride, uint64_t needed, PsdChannel &channel)
{
    auto *out = static_cast<uint8_t *>(channel.buffer);
    const uint64_t room = static_cast<uint64_t>(channel.bufferSize);
    const uint64_t height = rows.counts.size() / 2;
    std::memset(out, 0, std::min(needed, room));
    // A row gets its counted bytes, cut by where the channel's data ends, and keeps no more
    // than the stride of what it decodes to.
    uint64_t used = 0, filled = 0;
    for (uint64_t row = 0; row < height && row * stride < room; ++row) {
        const uint64_t length = std::min<uint64_t>(LoadBE16(rows.counts.data() + row * 2), rows.coded.size() - used);
        const uint64_t at = row * stride;
        const uint64_t keep = std::min(stride, room - at);
        UnpackRow(rows.coded.data() + used, length, out + at, keep);
        used += length;
        filled = at + keep;
    }
    channel.delivered = static_cast<int32_t>(filled);
}

int Deliver(PsdFile &object, const ChannelData &source, PsdChannel &channel)
{
    uint64_t needed = 0, stride = 0;
    CodedRows rows;
    if (source.compression == 0) {
        if (Present(object, source.data) != source.data.length)
            return kReadImageData;
        needed = source.data.length;
    } else if (source.compression == 1) {
        const int status = RowStride(object, source.width, stride);
        if (status != kOk)
            return status;
        // Rows lie one stride apart, so that is all the buffer needs (a bitmap row is an
        // eighth of its width).
        const uint64_t height = static_cast<uint64_t>(source.height);
        needed = stride * height;
        if (source.rowCounts.length != height * 2 || Present(object, source.rowCounts) != height * 2 ||
            needed > Present(object, source.data) * kMaxExpansion)
            return kReadImageData;
        const int loaded = LoadRows(object, source, rows);
        if (loaded != kOk)
            return loaded;
    } else {
        return kUnsupportedCompression;
    }
    if (needed > INT32_MAX)
        return kNoMemory;
    if (channel.buffer == nullptr) {
        channel.buffer = psdAlloc(needed);
        if (channel.buffer == nullptr)
            return kNoMemory;
        channel.bufferSize = static_cast<int32_t>(needed);
    } else if (channel.bufferSize < 0 || (channel.bufferSize == 0 && needed != 0)) {
        return kBadArgument;
    }
    channel.delivered = 0;
    if (source.compression == 0)
        return ReadRaw(object, source, channel);
    DecodeRows(rows, stride, needed, channel);
    return kOk;
}

// A layer channel's stored data: raw bytes, or the row table followed by the rows.
ChannelData LayerChannelData(const LayerChannel &entry, int32_t width, int32_t height)
{
    ChannelData source;
    source.compression = entry.compression;
    source.width = width;
    source.height = height;
    source.data = {entry.position, entry.length};
    if (entry.compression == 1) {
        const uint64_t table = std::min<uint64_t>(uint64_t{static_cast<uint32_t>(height)} * 2, entry.length);
        source.rowCounts = {entry.position, table};
        source.data = {entry.position + table, entry.length - table};
    }
    return source;
}

int ReadLayerChannel(PsdFile &object, PsdChannel &channel, bool informationOnly)
{
    if (object.layers.empty())
        return kNotPresent;
    if (channel.layerIndex < 0 || static_cast<size_t>(channel.layerIndex) >= object.layers.size())
        return kLayerOutOfRange;
    const Layer &layer = object.layers[static_cast<size_t>(channel.layerIndex)];
    if (channel.channelIndex < 0 || static_cast<size_t>(channel.channelIndex) >= layer.channels.size())
        return kChannelOutOfRange;
    const LayerChannel &entry = layer.channels[static_cast<size_t>(channel.channelIndex)];
    int32_t left = layer.left, top = layer.top, right = layer.right, bottom = layer.bottom;
    if (entry.id == -2) {
        if (!layer.mask.present)
            return kNoLayerMask;
        left = layer.mask.left;
        top = layer.mask.top;
        right = layer.mask.right;
        bottom = layer.mask.bottom;
    }
    channel.channelId = entry.id;
    channel.compression = entry.compression;
    channel.x = left;
    channel.y = top;
    // The parse refused rectangles whose sides do not fit.
    channel.width = static_cast<int32_t>(int64_t{right} - left);
    channel.height = static_cast<int32_t>(int64_t{bottom} - top);
    channel.name = object.alphaNames ? layer.name.c_str() : nullptr;
    channel.unicodeName = layer.hasUnicodeName ? layer.unicodeName.c_str() : nullptr;
    if (informationOnly)
        return kOk;
    return DeliverChannel(object, LayerChannelData(entry, channel.width, channel.height), channel);
}

// Runs a channel export's body; a failure is kept in the object and the error record.
template <class Body>
int ChannelExport(PsdHandle handle, PsdChannel *channel, const char *where, Body body)
{
    return WithParsedHandle(handle, where, [&](PsdFile &object) {
        if (channel == nullptr)
            return Fail(object, kBadArgument, where);
        const int status = body(object, *channel);
        return status == kOk ? static_cast<int>(PIXKIT_OK) : Fail(object, status, where);
    });
}

} // namespace

int DeliverChannel(PsdFile &object, const ChannelData &source, PsdChannel &channel)
{
    // A buffer the library allocated for a read that then failed goes back: the caller gets
    // either the bytes or nothing to free.
    const bool allocated = channel.buffer == nullptr;
    const int status = Deliver(object, source, channel);
    if (status != kOk && allocated && channel.buffer != nullptr) {
        psdFree(channel.buffer);
        channel.buffer = nullptr;
        channel.bufferSize = 0;
    }
    return status;
}

int ReadMergedChannel(PsdFile &object, PsdChannel &channel)
{
    if (channel.channelIndex < 0 || static_cast<size_t>(channel.channelIndex) >= object.merged.size())
        return kChannelOutOfRange;
    const MergedChannel &merged = object.merged[static_cast<size_t>(channel.channelIndex)];
    channel.channelId = object.alphaIds ? merged.alphaId : -1;
    channel.compression = object.mergedCompression;
    channel.x = 0;
    channel.y = 0;
    channel.width = object.width;
    channel.height = object.height;
    channel.name = merged.hasAlphaName ? merged.alphaName.c_str() : nullptr;
    channel.unicodeName = merged.hasUnicodeAlphaName ? merged.unicodeAlphaName.c_str() : nullptr;
    if (!object.mergedLocated)
        return kUnsupportedCompression;
    ChannelData source;
    source.compression = object.mergedCompression;
    source.rowCounts = merged.rowCounts;
    source.data = merged.data;
    source.width = object.width;
    source.height = object.height;
    return DeliverChannel(object, source, channel);
}

} // namespace pixkit::psd

using namespace pixkit::psd;

extern "C" {

int psdReadLayerChannel(PsdHandle handle, PsdChannel *channel, int informationOnly)
{
    return ChannelExport(handle, channel, "psdReadLayerChannel", [&](PsdFile &object, PsdChannel &record) {
        return ReadLayerChannel(object, record, informationOnly != 0);
    });
}

int psdReadChannel(PsdHandle handle, PsdChannel *channel)
{
    return ChannelExport(handle, channel, "psdReadChannel", &ReadMergedChannel);
}

} // extern "C"
