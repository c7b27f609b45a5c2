// Reading the version-1.1 layered image: the whole layout is checked against the file before
// anything is built, then the layers are decoded into a stack of their own that replaces the
// paper's only when every layer was made.
#include "fileio/WpbFile.h"

#include "fileio/ChunkBytes.h"
#include "platform/WholeFile.h"
#include "raster/SLayerParam.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace pv::fileio {
namespace {

using namespace native;

constexpr uint64_t kHeaderBytes = 32, kLayerRecordBytes = 8;
constexpr int32_t kMaxSide = 10000;
constexpr uint8_t kFirstLiteralCount = 125;
constexpr int kFirstOpaqueMode = 3; // modes below it were opaque in version 1.1

struct WpbLayer {
    uint8_t mode, opacity;
    bool visible;
    std::span<const uint8_t> pixels;
};

// Writes the packets' pixels into image, the file's first row at the image's bottom. Stops after
// the packet that reaches the last pixel, or where the data ends; pixels not reached keep what
// they held.
void DecodePackets(std::span<const uint8_t> data, TMTC &image)
{
    const int32_t width = image.Width(), height = image.Height();
    int32_t x = 0, y = 0; // in file order
    uint32_t *row = image.RowPixels(height - 1);
    const auto put = [&](uint32_t colour) { // only while y < height
        row[x] = colour;
        if (++x == width) {
            x = 0;
            if (++y < height)
                row = image.RowPixels(height - 1 - y);
        }
    };
    const auto colourAt = [&](size_t at) { return uint32_t(data[at]) << 16 | uint32_t(data[at + 1]) << 8 | data[at + 2]; };
    size_t at = 0;
    while (y < height && at < data.size()) {
        const uint8_t n = data[at++];
        if (n < kFirstLiteralCount) {
            if (data.size() - at < 3)
                return;
            const uint32_t colour = colourAt(at);
            at += 3;
            for (int i = 0; i < n && y < height; ++i)
                put(colour);
        } else {
            for (int i = 0; i < 255 - n && y < height; ++i, at += 3) {
                if (data.size() - at < 3)
                    return;
                put(colourAt(at));
            }
        }
    }
}

// The layers and the event block as the header lays them out, each checked against the
// bytes present; the code of the first thing that is not there.
int LayOut(std::span<const uint8_t> file, std::vector<WpbLayer> &layers)
{
    uint64_t pos = kHeaderBytes;
    if (LoadU32(file, 4) == 0) {
        const int count = file[20] + 1;
        for (int i = 0; i < count; ++i) {
            if (file.size() - pos < kLayerRecordBytes + 4)
                return kShortRead;
            const uint32_t length = LoadU32(file, pos + kLayerRecordBytes);
            const uint64_t data = pos + kLayerRecordBytes + 4;
            if (length > file.size() - data)
                return kPastEnd;
            layers.push_back({file[pos], file[pos + 1], file[pos + 2] != 0, file.subspan(data, length)});
            pos = data + length;
        }
    }
    if (LoadU32(file, 24) > file.size() - pos)
        return kPastEnd;
    return kOk;
}

// The decoded layers in a stack of the paper's size, named as new layers are; null when
// memory runs out.
std::unique_ptr<CLayerMngr> BuildLayers(const std::vector<WpbLayer> &layers, TPaper &paper)
{
    const int32_t width = paper.Width(), height = paper.Height();
    auto stack = std::make_unique<CLayerMngr>();
    stack->SetMessageHost(paper.Messages());
    stack->SetPaperSize(width, height);
    TMTC pixels;
    if (!pixels.Resize(width, height))
        return nullptr;
    for (const WpbLayer &source : layers) {
        const int32_t index = stack->Count();
        const int mode = std::min<int>(source.mode, kLayerModeCount - 1);
        std::unique_ptr<CLayerData> layer = stack->MakeLayer(index, width, height, mode, false, source.opacity, source.visible);
        if (!layer)
            return nullptr;
        pixels.Fill(0);
        DecodePackets(source.pixels, pixels);
        if (!layer->Image()->WriteFrom(pixels, {0, 0}, 255, {0, 0, width, height}))
            return nullptr;
        layer->Image()->Compact();
        if (mode < kFirstOpaqueMode)
            layer->SetAlphaOfWholeImage(255);
        layer->UpdateThumbnail();
        if (stack->InsertExisting(index, std::move(layer)) != index)
            return nullptr;
        stack->NameFromCounter(index, 1);
    }
    return stack;
}

} // namespace

int ReadWpbBytes(std::span<const uint8_t> file, const std::string &name, TPaper &paper, TFlowImage &image)
{
    MessageHost &messages = paper.Messages();
    if (file.size() >= 4 && MagicAt(file, 0, "WPB ")) {
        messages.Warning("not implemented!");
        return kWpbNotRead;
    }
    if (file.size() >= 4 && !MagicAt(file, 0, "WPB2")) {
        messages.Warning("未知の形式です！");
        return kBadMagic;
    }
    if (file.size() < kHeaderBytes)
        return kShortFile;
    const int32_t width = LoadI32(file, 8), height = LoadI32(file, 12);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return kTooLarge;
    try {
        std::vector<WpbLayer> layers;
        if (const int code = LayOut(file, layers); code != kOk)
            return code;
        if (LoadU32(file, 4) != 0)
            return kWpbNotRead; // only a file whose image flag says that layers follow is read
        paper.Events().Reset();
        if (!paper.InitPaper(name, image, 0, width, height, width, height))
            return kNoMemory;
        paper.SetPaperColour(LoadU32(file, 16) & 0xFFFFFF);
        std::unique_ptr<CLayerMngr> stack = BuildLayers(layers, paper);
        if (!stack)
            return kNoMemory;
        paper.ExchangeLayerStack(std::move(stack));
        paper.ForgetHistory();
        // The version-1.1 recording is not checked yet, only bounded by the file: its events
        // are dropped, and the flag the file keeps for them is all that stays of them.
        paper.eventDataInvalid = file[22] != 0;
        paper.SelectLayer(image, std::min<int32_t>(file[21], paper.LastLayerIndex()));
        paper.RecomposeAll();
        return kOk;
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    } catch (const std::exception &) {
        return kException;
    }
}

int ReadWpbFile(const std::filesystem::path &path, TPaper &paper, TFlowImage &image)
{
    std::vector<uint8_t> bytes;
    if (const int code = ReadPictureBytes(path, bytes); code != kOk)
        return code;
    return ReadWpbBytes(bytes, path.string(), paper, image);
}

} // namespace pv::fileio
