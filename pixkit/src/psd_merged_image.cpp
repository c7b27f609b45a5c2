// The merged image as a packed DIB (ordinals 55 and 41): bitmap
// documents as 1 bit with white and black, greyscale as 8 bits with a grey palette, RGB as
// 24 bits blue-green-red; rows bottom-up.
#include "psd_reader.h"

#include "dib.h"

#include <cmath>
#include <cstring>

namespace pixkit::psd {
namespace {

// The channel buffer of one read, released at the end of the scope.
struct ChannelBuffer {
    PsdChannel record{};
    ~ChannelBuffer() { psdFree(record.buffer); }
};

// Pixels per metre of a 16.16 pixels-per-inch value.
int32_t PelsPerMeter(uint32_t fixed)
{
    return static_cast<int32_t>(std::lround(fixed / 65536.0 / 0.0254));
}

int BitCountOf(const PsdFile &object, int &bitCount)
{
    switch (object.fileMode) {
    case 0:
        bitCount = 1;
        return object.depth == 1 ? kOk : kUnsupportedDepth;
    case 1:
        bitCount = 8;
        return object.depth == 8 ? kOk : kUnsupportedDepth;
    case 3:
        bitCount = 24;
        return object.depth == 8 ? kOk : kUnsupportedDepth;
    default:
        return kUnsupportedMode;
    }
}

bool MakeBlocks(const PsdFile &object, int bitCount, DibBlocks &blocks)
{
    const uint32_t entries = bitCount == 1 ? 2 : bitCount == 8 ? 256 : 0;
    const uint64_t bytes = DibStride(object.width, bitCount) * static_cast<uint64_t>(object.height);
    if (!blocks.MakeHeader(object.width, object.height, bitCount, entries, false) || !blocks.MakePixels(bytes))
        return false;
    std::memset(blocks.pixels(), 0, bytes);
    uint8_t *table = blocks.table();
    if (bitCount == 1) {
        std::memset(table, 255, 3);   // entry 0 white; entry 1 stays black
    } else {
        for (uint32_t i = 0; i < entries; ++i)
            std::memset(table + i * 4, static_cast<int>(i), 3);
    }
    if (object.resolutionPresent) {
        blocks.header()->xPelsPerMeter = PelsPerMeter(object.xResolution);
        blocks.header()->yPelsPerMeter = PelsPerMeter(object.yResolution);
    }
    return true;
}

// Channel c of every pixel: greyscale byte 0; RGB byte 2 - c, so that the pixel reads blue,
// green, red; bitmap rows as they are stored.
void PlaceChannel(const PsdFile &object, int bitCount, int c, const uint8_t *plane, DibBlocks &blocks)
{
    const uint64_t width = static_cast<uint64_t>(object.width);
    const uint64_t planeStride = bitCount == 1 ? (width + 7) / 8 : width;
    const uint64_t stride = DibStride(object.width, bitCount);
    const int bytesPerPixel = bitCount / 8;
    for (int32_t y = 0; y < object.height; ++y) {
        const uint8_t *in = plane + static_cast<uint64_t>(y) * planeStride;
        uint8_t *out = blocks.pixels() + static_cast<uint64_t>(object.height - 1 - y) * stride;
        if (bitCount == 1) {
            std::memcpy(out, in, planeStride);
            continue;
        }
        out += bitCount == 24 ? 2 - c : 0;
        for (uint64_t x = 0; x < width; ++x)
            out[x * bytesPerPixel] = in[x];
    }
}

int MergedImage(PsdFile &object, DibBlocks &blocks)
{
    int bitCount = 0;
    const int status = BitCountOf(object, bitCount);
    if (status != kOk)
        return status;
    if (object.channels < object.baseChannels)
        return kUnsupportedDepth;
    if (DibStride(object.width, bitCount) * static_cast<uint64_t>(object.height) > kMaxPixelBytes)
        return kImageNotCreated;
    for (int c = 0; c < object.baseChannels; ++c) {
        ChannelBuffer channel;
        channel.record.channelIndex = c;
        const int read = ReadMergedChannel(object, channel.record);
        if (read != kOk)
            return read;
        // The image is made once the first channel showed that the file holds its data.
        if (c == 0 && !MakeBlocks(object, bitCount, blocks))
            return kImageNotCreated;
        PlaceChannel(object, bitCount, c, static_cast<const uint8_t *>(channel.record.buffer), blocks);
    }
    return kOk;
}

int HandMergedImage(PsdFile &object, void **header, void **pixels, const char *where)
{
    if (header == nullptr || pixels == nullptr)
        return Fail(object, kBadArgument, where);
    DibBlocks blocks;
    const int status = MergedImage(object, blocks);
    if (status != kOk)
        return Fail(object, status, where);
    blocks.Hand(header, pixels);
    return PIXKIT_OK;
}

} // namespace
} // namespace pixkit::psd

using namespace pixkit::psd;

extern "C" {

int psdGetMergedImage(PsdHandle handle, void **header, void **pixels)
{
    return WithParsedHandle(handle, "psdGetMergedImage", [&](PsdFile &object) {
        return HandMergedImage(object, header, pixels, "psdGetMergedImage");
    });
}

int psdGetImage(const char *fileName, void **header, void **pixels)
{
    return WithParsedFile(fileName, "psdGetImage", [&](PsdFile &object) {
        return HandMergedImage(object, header, pixels, "psdGetImage");
    });
}

} // extern "C"
