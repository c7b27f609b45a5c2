// The test walker of written PSD files: sections, resources, layer records, channel data and
// the merged image, each checked against the lengths the file states.
#include "PsdWriterWalker.h"

#include <stdexcept>

namespace pixkit_test {

namespace {

// Bounded reader over part of a shared Bytes, from `at_` up to `end_`; every read goes through
// Need, so a stated length that runs past its part throws. Part nests cursors so that inner
// lengths are checked against outer ones. The cursor holds only a reference, so the Bytes must
// outlive it.
class Cursor {
public:
    Cursor(const Bytes &bytes, size_t begin, size_t end) : bytes_(bytes), at_(begin), end_(end) {}

    size_t at() const { return at_; }
    size_t end() const { return end_; }
    size_t left() const { return end_ - at_; }

    [[noreturn]] void Fail(const std::string &what) const
    {
        // The offset is absolute within the file, not relative to the part.
        throw std::runtime_error(what + " at offset " + std::to_string(at_));
    }
    void Need(size_t count) const
    {
        if (count > left())
            Fail("runs past its part (" + std::to_string(count) + " bytes wanted, " +
                 std::to_string(left()) + " left)");
    }
    uint8_t U8()
    {
        Need(1);
        return bytes_[at_++];
    }
    uint16_t U16()
    {
        const uint16_t high = U8();
        // Big-endian: bytes 0x12 0x34 give 0x1234; U32 joins two U16 reads the same way.
        return static_cast<uint16_t>((high << 8) | U8());
    }
    uint32_t U32()
    {
        const uint32_t high = U16();
        return (high << 16) | U16();
    }
    Bytes Take(size_t count)
    {
        Need(count);
        Bytes out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return out;
    }
    std::string Text(size_t count)
    {
        const Bytes b = Take(count);
        return std::string(b.begin(), b.end());
    }
    // A part of `length` bytes that starts here; this cursor moves past it.
    Cursor Part(size_t length)
    {
        // Checked here, so a part longer than what is left fails at its own length field.
        Need(length);
        Cursor part(bytes_, at_, at_ + length);
        at_ += length;
        return part;
    }
    void ExpectEnd(const std::string &what) const
    {
        if (at_ != end_)
            Fail(what + " leaves " + std::to_string(left()) + " bytes unread");
    }

private:
    const Bytes &bytes_;
    size_t at_, end_;
};

// Takes the section by value and loops until its bytes are used up, so a resource that overruns
// the section throws.
void ReadResources(Cursor section, WalkedPsd &psd)
{
    while (section.left() > 0) {
        WalkedResource resource;
        if (section.Text(4) != "8BIM")
            section.Fail("resource without 8BIM");
        resource.id = section.U16();
        const size_t nameLength = section.U8();
        resource.name = section.Text(nameLength);
        // The length byte and the name are padded together to an even count: length 0 takes one
        // byte plus a pad, and length 3 takes four bytes with no pad.
        if ((1 + nameLength) % 2 != 0 && section.U8() != 0)
            section.Fail("resource name padding not zero");
        resource.size = section.U32();
        resource.data = section.Take(resource.size);
        // An odd size such as 1031 is followed by one pad byte that the size does not count.
        if (resource.size % 2 != 0 && section.U8() != 0)
            section.Fail("resource pad byte not zero");
        psd.resources.push_back(std::move(resource));
    }
}

// Reads one record in file order; the channel lengths are kept for ReadChannelData, which runs
// only after every record has been read.
void ReadLayerRecord(Cursor &cursor, WalkedLayer &layer)
{
    layer.top = static_cast<int32_t>(cursor.U32());
    layer.left = static_cast<int32_t>(cursor.U32());
    layer.bottom = static_cast<int32_t>(cursor.U32());
    layer.right = static_cast<int32_t>(cursor.U32());
    layer.channels.resize(cursor.U16());
    for (WalkedChannel &channel : layer.channels) {
        channel.id = static_cast<int16_t>(cursor.U16());
        channel.length = cursor.U32();
    }
    if (cursor.Text(4) != "8BIM")
        cursor.Fail("layer blend signature");
    layer.blendKey = cursor.Text(4);
    layer.opacity = cursor.U8();
    layer.clipping = cursor.U8();
    layer.flags = cursor.U8();
    layer.filler = cursor.U8();
    // The extra data becomes its own part, so the mask, ranges, name and records below must all
    // fit inside its stated length.
    Cursor extra = cursor.Part(cursor.U32());
    layer.mask = extra.Take(extra.U32());
    layer.ranges = extra.Take(extra.U32());
    const size_t start = extra.at();
    layer.name = extra.Text(extra.U8());
    // Length byte, name and padding reach a multiple of 4: "ab" takes 3 bytes plus 1 pad, and
    // "abc" takes exactly 4.
    while ((extra.at() - start) % 4 != 0)
        if (extra.U8() != 0)
            extra.Fail("name padding not zero");
    layer.nameBytes = extra.at() - start;
    while (extra.left() > 0) {
        WalkedRecord record;
        if (extra.Text(4) != "8BIM")
            extra.Fail("extra layer information without 8BIM");
        record.key = extra.Text(4);
        record.length = extra.U32();
        record.data = extra.Take(record.length);
        layer.records.push_back(std::move(record));
    }
}

void ReadChannelData(Cursor &cursor, const WalkedLayer &layer, WalkedChannel &channel)
{
    // Channel −2 takes its rectangle from the first 16 bytes of the mask data (top, left, bottom,
    // right); every other channel uses the layer's rectangle.
    const bool maskChannel = channel.id == -2 && layer.mask.size() >= 16;
    auto edge = [&](size_t i) { return static_cast<int32_t>(BigEndian32(layer.mask, 4 * i)); };
    // Widened to 64 bits so that the difference of two 32-bit edges cannot overflow.
    const int64_t width = maskChannel ? int64_t{edge(3)} - edge(1) : int64_t{layer.right} - layer.left;
    const int64_t height = maskChannel ? int64_t{edge(2)} - edge(0) : int64_t{layer.bottom} - layer.top;
    // The stated length includes the 2-byte compression word, so it can never be below 2.
    if (channel.length < 2)
        cursor.Fail("channel length below 2");
    Cursor data = cursor.Part(channel.length);
    channel.compression = data.U16();
    if (channel.compression == 0) {
        channel.stored = data.Take(data.left());
        channel.pixels = channel.stored;
        // Raw data must be exactly width × height bytes, which is 0 for an empty rectangle.
        if (channel.pixels.size() != static_cast<size_t>(width * height))
            data.Fail("raw channel of the wrong size");
        return;
    }
    if (channel.compression != 1)
        data.Fail("unknown channel compression");
    // PackBits data starts with one 16-bit byte count per row, and the rows follow.
    for (int64_t y = 0; y < height; ++y)
        channel.rowCounts.push_back(data.U16());
    for (uint16_t count : channel.rowCounts) {
        const Bytes encoded = data.Take(count);
        channel.stored.insert(channel.stored.end(), encoded.begin(), encoded.end());
        const Bytes row = UnpackRow(encoded.data(), count, static_cast<size_t>(width));
        channel.pixels.insert(channel.pixels.end(), row.begin(), row.end());
    }
    // Bytes left after the last row fail the walk.
    data.ExpectEnd("channel data");
}

void ReadLayers(Cursor section, WalkedPsd &psd)
{
    psd.layerInformationLength = section.U32();
    Cursor information = section.Part(psd.layerInformationLength);
    psd.storedLayerCount = static_cast<int16_t>(information.U16());
    // A negative count is read as its absolute value, and its sign stays in storedLayerCount.
    psd.layers.resize(static_cast<size_t>(psd.storedLayerCount < 0 ? -psd.storedLayerCount : psd.storedLayerCount));
    for (WalkedLayer &layer : psd.layers)
        ReadLayerRecord(information, layer);
    for (WalkedLayer &layer : psd.layers)
        for (WalkedChannel &channel : layer.channels)
            ReadChannelData(information, layer, channel);
    // One trailing zero byte is allowed, as the pad to an even length.
    if (information.left() == 1 && information.U8() != 0)
        information.Fail("layer information pad byte not zero");
    information.ExpectEnd("layer information");
    psd.globalMaskLength = section.U32();
    // The global mask is skipped, but it must end the section exactly.
    section.Take(psd.globalMaskLength);
    section.ExpectEnd("layer and mask information");
}

void ReadImageData(Cursor cursor, WalkedPsd &psd)
{
    // Area of one raw plane; the compressed path instead uses the row counts.
    const size_t area = size_t{psd.width} * psd.height;
    psd.mergedCompression = cursor.U16();
    if (psd.mergedCompression == 0) {
        for (uint16_t c = 0; c < psd.channels; ++c)
            psd.merged.push_back(cursor.Take(area));
    } else if (psd.mergedCompression == 1) {
        // The row-count table for all channels comes first, channel-major, so row y of channel c
        // is at c × height + y.
        for (size_t i = 0; i < size_t{psd.channels} * psd.height; ++i)
            psd.mergedRowCounts.push_back(cursor.U16());
        for (uint16_t c = 0; c < psd.channels; ++c) {
            Bytes pixels;
            for (uint32_t y = 0; y < psd.height; ++y) {
                const uint16_t count = psd.mergedRowCounts[size_t{c} * psd.height + y];
                const Bytes row = UnpackRow(cursor.Take(count).data(), count, psd.width);
                pixels.insert(pixels.end(), row.begin(), row.end());
            }
            psd.merged.push_back(std::move(pixels));
        }
    } else {
        cursor.Fail("unknown image data compression");
    }
    // The image data must end the file exactly.
    cursor.ExpectEnd("file");
}

} // namespace

const WalkedRecord *WalkedLayer::Record(const std::string &key) const
{
    // Returns the first match, so a later duplicate key is never seen.
    for (const WalkedRecord &record : records)
        if (record.key == key)
            return &record;
    return nullptr;
}

const WalkedResource *WalkedPsd::Resource(int id) const
{
    // Returns the first match as well, so a duplicated id hides every copy after the first.
    for (const WalkedResource &resource : resources)
        if (resource.id == id)
            return &resource;
    return nullptr;
}

std::vector<int> WalkedPsd::ResourceIds() const
{
    std::vector<int> ids;
    for (const WalkedResource &resource : resources)
        ids.push_back(resource.id);
    return ids;
}

uint16_t BigEndian16(const Bytes &bytes, size_t at)
{
    // `at` throws std::out_of_range past the end instead of reading beyond it.
    return static_cast<uint16_t>((bytes.at(at) << 8) | bytes.at(at + 1));
}

uint32_t BigEndian32(const Bytes &bytes, size_t at)
{
    return (uint32_t{BigEndian16(bytes, at)} << 16) | BigEndian16(bytes, at + 2);
}

// A header below 128 copies header + 1 literal bytes, a header above 128 repeats the next byte 257
// − header times (254 gives 3 copies), and header 128 is rejected.
Bytes UnpackRow(const uint8_t *data, size_t size, size_t width)
{
    Bytes row;
    size_t i = 0;
    while (i < size) {
        const uint8_t header = data[i++];
        if (header < 128) {
            const size_t count = size_t{header} + 1;
            if (i + count > size)
                throw std::runtime_error("PackBits literal runs past its row");
            row.insert(row.end(), data + i, data + i + count);
            i += count;
        } else if (header > 128) {
            if (i >= size)
                throw std::runtime_error("PackBits run without its byte");
            row.insert(row.end(), size_t{257} - header, data[i++]);
        } else {
            throw std::runtime_error("PackBits header 128 written");
        }
    }
    if (row.size() != width)
        throw std::runtime_error("PackBits row of " + std::to_string(row.size()) + " bytes, not " +
                                 std::to_string(width));
    return row;
}

// Checks the 26-byte fixed header, skips the colour mode data, then reads the resources, the
// optional layer section and the image data in file order, each inside its stated length.
WalkedPsd WalkPsd(const Bytes &file)
{
    WalkedPsd psd;
    Cursor cursor(file, 0, file.size());
    if (cursor.Text(4) != "8BPS" || cursor.U16() != 1)
        cursor.Fail("not 8BPS version 1");
    if (cursor.Take(6) != Bytes(6, 0))
        cursor.Fail("reserved header bytes not zero");
    psd.channels = cursor.U16();
    psd.height = cursor.U32();
    psd.width = cursor.U32();
    psd.depth = cursor.U16();
    psd.mode = cursor.U16();
    cursor.Take(cursor.U32());   // colour mode data
    ReadResources(cursor.Part(cursor.U32()), psd);
    psd.layerAndMaskLength = cursor.U32();
    // A length of 0 means there is no layer section.
    if (psd.layerAndMaskLength > 0)
        ReadLayers(cursor.Part(psd.layerAndMaskLength), psd);
    ReadImageData(cursor, psd);
    return psd;
}

} // namespace pixkit_test
