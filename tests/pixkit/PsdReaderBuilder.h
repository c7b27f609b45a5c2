// Small PSD files built byte by byte for the reader tests: a big-endian byte builder, the
// parts of a document (resources, layer records, channel data, merged image) and an open
// handle that closes itself.
#pragma once

#include "TestFiles.h"

#include "pixkit.h"

#include <optional>
#include <string>
#include <vector>

namespace psd_reader_test {

using pixkit_test::Bytes;

// Big-endian fields appended one after another.
struct Be {
    Bytes bytes;

    Be &U8(uint32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Be &U16(uint32_t v) { return U8(v >> 8).U8(v); }
    Be &U32(uint32_t v) { return U16(v >> 16).U16(v); }
    Be &Text(const std::string &text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Be &Append(const Bytes &more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // A 32-bit length, then the bytes.
    Be &Block(const Bytes &more) { return U32(static_cast<uint32_t>(more.size())).Append(more); }
    // A length byte and the text, padded so that both take a multiple of `alignment` bytes.
    Be &Pascal(const std::string &text, size_t alignment)
    {
        U8(static_cast<uint32_t>(text.size())).Text(text);
        for (size_t used = text.size() + 1; used % alignment != 0; ++used)
            U8(0);
        return *this;
    }
};

// An image resource record.
inline Bytes Resource(int id, const Bytes &data, const std::string &name = "")
{
    Be out;
    out.Text("8BIM").U16(static_cast<uint32_t>(id)).Pascal(name, 2).Block(data);
    if (data.size() % 2 != 0)
        out.U8(0);
    return out.bytes;
}

// Resolution: horizontal and vertical 16.16 values, each with its unit word and a size unit.
inline Bytes ResolutionInfo(uint32_t x, uint32_t y, uint16_t unit)
{
    return Be().U32(x).U16(unit).U16(1).U32(y).U16(unit).U16(1).bytes;
}

// An additional layer information block.
inline Bytes InfoBlock(const std::string &key, const Bytes &data, const std::string &signature = "8BIM")
{
    return Be().Text(signature).Text(key).Block(data).bytes;
}

// "luni": a character count and UTF-16 big-endian characters.
inline Bytes UnicodeName(const std::u16string &name)
{
    Be out;
    out.U32(static_cast<uint32_t>(name.size()));
    for (char16_t c : name)
        out.U16(c);
    return InfoBlock("luni", out.bytes);
}

// A layer channel's data: the compression word and what follows it.
inline Bytes RawData(const Bytes &pixels)
{
    return Be().U16(0).Append(pixels).bytes;
}
// Run-length: the 16-bit coded length of each row, then the coded rows.
inline Bytes RunLengthData(const std::vector<Bytes> &rows)
{
    Be out;
    out.U16(1);
    for (const Bytes &row : rows)
        out.U16(static_cast<uint32_t>(row.size()));
    for (const Bytes &row : rows)
        out.Append(row);
    return out.bytes;
}

struct LayerChannel {
    LayerChannel(int16_t id_, Bytes data_) : id(id_), data(std::move(data_)) {}
    int16_t id;
    Bytes data;                      // compression word included
    std::optional<uint32_t> length;  // the stated length, when it is to lie
};

struct Layer {
    int32_t top = 0, left = 0, bottom = 2, right = 4;
    std::vector<LayerChannel> channels;
    std::string signature = "8BIM";
    std::string key = "norm";
    uint8_t opacity = 255, clipping = 0, flags = 0;
    Bytes mask;                      // the mask data after its length word
    std::string name = "Layer";
    Bytes additional;                // information blocks
    std::optional<Bytes> extra;      // the whole extra data in place of the parts above
    std::optional<uint32_t> extraLength;   // its stated length, when it is to lie
};

// Mask data of `length` bytes: rectangle, default colour 255, flags, then zeros.
inline Bytes MaskData(int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t flags, size_t length)
{
    Be out;
    out.U32(static_cast<uint32_t>(top)).U32(static_cast<uint32_t>(left)).U32(static_cast<uint32_t>(bottom));
    out.U32(static_cast<uint32_t>(right)).U8(255).U8(flags);
    out.bytes.resize(length, 0);
    return out.bytes;
}

// The layer information: the count (as stored), every record, then every channel's data.
inline Bytes LayerInformation(const std::vector<Layer> &layers, std::optional<int16_t> count = std::nullopt)
{
    Be out;
    out.U16(static_cast<uint16_t>(count.value_or(static_cast<int16_t>(layers.size()))));
    for (const Layer &layer : layers) {
        out.U32(static_cast<uint32_t>(layer.top)).U32(static_cast<uint32_t>(layer.left));
        out.U32(static_cast<uint32_t>(layer.bottom)).U32(static_cast<uint32_t>(layer.right));
        out.U16(static_cast<uint32_t>(layer.channels.size()));
        for (const LayerChannel &channel : layer.channels)
            out.U16(static_cast<uint16_t>(channel.id)).U32(channel.length.value_or(static_cast<uint32_t>(channel.data.size())));
        out.Text(layer.signature).Text(layer.key).U8(layer.opacity).U8(layer.clipping).U8(layer.flags).U8(0);
        Be parts;
        parts.Block(layer.mask).Block({}).Pascal(layer.name, 4).Append(layer.additional);
        const Bytes extra = layer.extra.value_or(parts.bytes);
        out.U32(layer.extraLength.value_or(static_cast<uint32_t>(extra.size()))).Append(extra);
    }
    for (const Layer &layer : layers)
        for (const LayerChannel &channel : layer.channels)
            out.Append(channel.data);
    return out.bytes;
}

struct Document {
    uint16_t channels = 3;
    uint32_t width = 4, height = 2;
    uint16_t depth = 8, mode = 3;   // RGB
    Bytes resources;
    std::optional<Bytes> layerInformation;
    Bytes imageData;                // the compression word and the data

    Bytes Build() const
    {
        Be out;
        out.Text("8BPS").U16(1).U32(0).U16(0).U16(channels).U32(height).U32(width).U16(depth).U16(mode);
        out.Block({}).Block(resources);
        if (layerInformation)
            out.Block(Be().Block(*layerInformation).bytes);
        else
            out.U32(0);
        return out.Append(imageData).bytes;
    }
};

// Raw merged channels, one plane after another.
inline Bytes RawImage(const std::vector<Bytes> &planes)
{
    Be out;
    out.U16(0);
    for (const Bytes &plane : planes)
        out.Append(plane);
    return out.bytes;
}

// A document written to a file and opened; closed at the end of the scope.
class Opened {
public:
    Opened(const pixkit_test::ScratchFolder &folder, const Bytes &bytes, const std::string &name = "test.psd")
        : path_(folder.File(name))
    {
        pixkit_test::WriteWholeFile(path_, bytes);
        result_ = psdOpen(path_.c_str(), &handle_);
    }
    explicit Opened(const std::string &path) : path_(path) { result_ = psdOpen(path_.c_str(), &handle_); }
    Opened(const Opened &) = delete;
    ~Opened()
    {
        if (handle_ != nullptr)
            psdClose(handle_);
    }
    PsdHandle handle() const { return handle_; }
    int result() const { return result_; }
    const std::string &path() const { return path_; }
    PsdInfo Info() const
    {
        PsdInfo info{};
        psdGetInfo(handle_, &info);
        return info;
    }

private:
    std::string path_;
    PsdHandle handle_ = nullptr;
    int result_ = -1;
};

// A channel read with a buffer the library allocated, released at the end of the scope.
struct ReadChannel {
    PsdChannel record{};
    ~ReadChannel() { psdFree(record.buffer); }
    Bytes Delivered() const
    {
        const auto *p = static_cast<const uint8_t *>(record.buffer);
        return p != nullptr ? Bytes(p, p + record.delivered) : Bytes{};
    }
};

} // namespace psd_reader_test
