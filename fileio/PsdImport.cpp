// Reading a PSD document into a paper: each layer of the file into a layer of its own (its
// image widened to hold the parts outside the paper), or the merged image into one background
// layer when the file has none, and the extra channels into masks. The layers and masks are
// built in a stack and a list of their own that replace the paper's only at the end.
#include "fileio/PsdLayers.h"

#include "fileio/PsdCalls.h"
#include "platform/PrintfText.h"
#include "platform/TextCodec.h"
#include "raster/SLayerParam.h"
#include "raster/TChannel.h"
#include "selection/CMaskMngr.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace pv::fileio {
namespace {

using namespace psd;

constexpr int32_t kMaxLayerSide = TPaper::kMaxLayerSide;
constexpr char kLayerWord[] = "ﾚｲﾔ";
constexpr char kMaskWord[] = "ﾏｽｸ";
constexpr char kBackgroundWord[] = "背景";

// A channel the library read into a buffer of its own heap, released when it goes.
class ChannelBuffer {
public:
    ChannelBuffer() = default;
    ChannelBuffer(const ChannelBuffer &) = delete;
    ChannelBuffer &operator=(const ChannelBuffer &) = delete;
    ~ChannelBuffer()
    {
        if (channel.buffer != nullptr)
            Psd().free(channel.buffer);
    }
    const uint8_t *Bytes() const { return static_cast<const uint8_t *>(channel.buffer); }
    // The rows the library delivered, each rowBytes long.
    int64_t RowsDelivered(int64_t rowBytes) const { return rowBytes > 0 ? channel.delivered / rowBytes : 0; }

    PsdChannel channel{};
};

bool ReadLayerChannel(PsdHandle handle, int32_t layer, int32_t index, ChannelBuffer &read)
{
    read.channel.layerIndex = layer;
    read.channel.channelIndex = index;
    return Psd().readLayerChannel(handle, &read.channel, 0) == PIXKIT_OK && read.channel.buffer != nullptr;
}

bool ReadMergedChannel(PsdHandle handle, int32_t index, ChannelBuffer &read)
{
    read.channel.channelIndex = index;
    return Psd().readChannel(handle, &read.channel) == PIXKIT_OK && read.channel.buffer != nullptr;
}

// The pixel byte a layer channel id goes to, or none (the layer mask, unknown ids).
std::optional<int> PlaneOfChannel(int32_t id)
{
    switch (id) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    case -1: return 3;
    default: return std::nullopt;
    }
}

std::string DefaultLayerName(int32_t position, int32_t layerId)
{
    if (position == 0)
        return PrintfText(layerId < 0 ? "(*%s)" : "(%s)", kBackgroundWord);
    return layerId < 0 ? PrintfText("(*%s %d)", kLayerWord, position) : PrintfText("(%s %d)", kLayerWord, layerId);
}

// The name a layer or an extra channel carries: the Unicode name, which is whole, when there is
// one, else the code page 932 Pascal name, which may have been cut or may have lost characters
// that code page lacks; empty when there is neither.
std::string StoredName(const char *unicodeName, std::string_view pascalName)
{
    if (unicodeName != nullptr && unicodeName[0] != '\0')
        return unicodeName;
    return Cp932ToUtf8(pascalName);
}

std::string LayerName(const PsdLayerInfo &record, int32_t position)
{
    const std::string name =
        StoredName(record.unicodeName, std::string_view(record.name, strnlen(record.name, sizeof record.name)));
    return name.empty() ? DefaultLayerName(position, record.layerId) : name;
}

// The part of a layer's rectangle that its image keeps: the paper and as much around it as a
// layer image may hold, so that a rectangle reaching far beyond the paper cannot ask for an
// image larger than the program makes.
struct Extent {
    int64_t left, top, right, bottom;
};

Extent KeptPart(const PsdLayerInfo &record, int32_t paperWidth, int32_t paperHeight)
{
    const int64_t marginX = (kMaxLayerSide - paperWidth) / 2, marginY = (kMaxLayerSide - paperHeight) / 2;
    return {std::clamp<int64_t>(record.left, -marginX, paperWidth + marginX),
            std::clamp<int64_t>(record.top, -marginY, paperHeight + marginY),
            std::clamp<int64_t>(record.right, -marginX, paperWidth + marginX),
            std::clamp<int64_t>(record.bottom, -marginY, paperHeight + marginY)};
}

class Importer {
public:
    Importer(PsdHandle handle, const PsdInfo &info, TPaper &paper)
        : handle_(handle), info_(info), paper_(paper), width_(paper.Width()), height_(paper.Height())
    {
        layers_ = std::make_unique<CLayerMngr>();
        layers_->SetMessageHost(paper.Messages());
        layers_->SetPaperSize(width_, height_);
    }

    std::unique_ptr<CLayerMngr> TakeLayers() { return std::move(layers_); }

    int ImportBackground();
    int ImportLayer(const PsdLayerInfo &record);
    // The masks and the result of their import (kOk when there were none to import).
    std::unique_ptr<CMaskMngr> ImportMasks(int &code);

private:
    std::unique_ptr<CLayerData> MakeLayer(int32_t position, int32_t width, int32_t height, int mode, uint8_t opacity,
                                          bool visible) const
    {
        return layers_->MakeLayer(position, width, height, mode, false, opacity, visible);
    }
    // The layer goes into the stack at position; false when the stack refuses it.
    bool Insert(int32_t position, std::unique_ptr<CLayerData> layer)
    {
        return layers_->InsertExisting(position, std::move(layer)) == position;
    }

    PsdHandle handle_;
    const PsdInfo &info_;
    TPaper &paper_;
    int32_t width_, height_;
    std::unique_ptr<CLayerMngr> layers_;
};

int Importer::ImportBackground()
{
    std::unique_ptr<CLayerData> layer = MakeLayer(0, width_, height_, kNormalMode, 255, true);
    if (!layer)
        return kLayerNotAdded;
    CBlockVMTC &image = *layer->Image();
    const bool bitmap = info_.colourMode == PIXKIT_PSD_BITMAP;
    const int64_t rowBytes = bitmap ? (int64_t(width_) + 7) / 8 : width_;
    std::vector<uint8_t> bytes(bitmap ? size_t(width_) : 0);
    bool anyRead = false;
    for (int32_t j = 0; j < std::min(info_.baseChannels, 3); ++j) {
        ChannelBuffer read;
        if (!ReadMergedChannel(handle_, j, read))
            continue;
        anyRead = true;
        const int64_t rows = std::min<int64_t>(read.RowsDelivered(rowBytes), height_);
        for (int64_t y = 0; y < rows; ++y) {
            const uint8_t *row = read.Bytes() + y * rowBytes;
            if (bitmap) {
                for (int32_t x = 0; x < width_; ++x)
                    bytes[size_t(x)] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0 : 255;
                row = bytes.data();
            }
            if (info_.colourMode == PIXKIT_PSD_RGB) {
                image.WritePlaneRow(0, int32_t(y), width_, row, 2 - j);
            } else {
                for (int plane = 0; plane < 3; ++plane)
                    image.WritePlaneRow(0, int32_t(y), width_, row, plane);
            }
        }
    }
    if (!anyRead)
        return kNoBackgroundChannel;
    image.SetAlpha({0, 0, width_, height_}, 255);
    layer->name = DefaultLayerName(0, 0);
    image.Compact();
    layer->UpdateThumbnail();
    return Insert(0, std::move(layer)) ? kOk : kLayerNotAdded;
}

int Importer::ImportLayer(const PsdLayerInfo &record)
{
    const Extent kept = KeptPart(record, width_, height_);
    const int64_t left = std::min<int64_t>(kept.left, 0), top = std::min<int64_t>(kept.top, 0);
    const int64_t right = std::max<int64_t>(kept.right, width_), bottom = std::max<int64_t>(kept.bottom, height_);
    const int32_t position = std::clamp(record.index, 0, layers_->Count());
    const bool dissolve = std::memcmp(record.blendKey, "diss", 4) == 0;
    // A key the program has no mode for shows as normal, the mode that hides nothing.
    const int mode = record.blendCode >= 0 && record.blendCode < kLayerModeCount ? record.blendCode : kNormalMode;
    // Only bit 1 hides a layer. Bit 4 (meaningful with bit 3) says that the pixels were rendered
    // from other data, a shape, a fill or a text, and they show that rendering: such a layer is
    // part of the document's merged image.
    const bool hidden = (record.flags & 2) != 0;
    std::unique_ptr<CLayerData> layer = MakeLayer(position, int32_t(right - left), int32_t(bottom - top),
                                                  dissolve ? kNormalMode : mode, dissolve ? 255 : record.opacity, !hidden);
    if (!layer)
        return kLayerNotAdded;
    layer->offsetX = int32_t(-left);
    layer->offsetY = int32_t(-top);
    layer->protectTransparency = (record.flags & 1) != 0;
    if (dissolve)
        layer->SetDither(true, record.opacity, layer->random);
    layer->name = LayerName(record, position);

    CBlockVMTC &image = *layer->Image();
    const bool grey = info_.colourMode == PIXKIT_PSD_GREYSCALE;
    const int64_t recordWidth = int64_t(record.right) - record.left;
    const int64_t recordHeight = int64_t(record.bottom) - record.top;
    bool anyRead = false, alphaRead = false;
    for (int32_t c = 0; c < record.channelCount; ++c) {
        ChannelBuffer read;
        if (!ReadLayerChannel(handle_, record.index, c, read))
            continue;
        anyRead = true;
        const std::optional<int> plane = PlaneOfChannel(read.channel.channelId);
        if (!plane || recordWidth <= 0)
            continue;
        alphaRead |= *plane == 3;
        const int64_t rows = std::min(read.RowsDelivered(recordWidth), recordHeight);
        // Only the columns and rows of the kept part go into the image.
        const int64_t skipX = kept.left - record.left, count = kept.right - kept.left;
        if (count <= 0)
            continue;
        for (int64_t row = std::max<int64_t>(kept.top - record.top, 0); row < rows; ++row) {
            const int64_t y = record.top + row;
            if (y >= kept.bottom)
                break;
            const uint8_t *bytes = read.Bytes() + row * recordWidth + skipX;
            const int32_t x = int32_t(kept.left - left), imageY = int32_t(y - top);
            if (grey && *plane == 2) {
                for (int p = 0; p < 3; ++p)
                    image.WritePlaneRow(x, imageY, int32_t(count), bytes, p);
            } else {
                image.WritePlaneRow(x, imageY, int32_t(count), bytes, *plane);
            }
        }
    }
    if (!anyRead)
        return kNoLayer;
    if (!alphaRead && kept.right > kept.left && kept.bottom > kept.top)
        image.SetAlpha({int32_t(kept.left - left), int32_t(kept.top - top), int32_t(kept.right - kept.left),
                        int32_t(kept.bottom - kept.top)},
                       255);
    image.Compact();
    layer->UpdateThumbnail();
    return Insert(position, std::move(layer)) ? kOk : kLayerNotAdded;
}

std::unique_ptr<CMaskMngr> Importer::ImportMasks(int &code)
{
    auto masks = std::make_unique<CMaskMngr>(width_, height_);
    masks->SetMessageHost(paper_.Messages());
    code = kOk;
    const int32_t extra = info_.channels - info_.baseChannels;
    if (extra > (info_.mergedTransparency ? 1 : 0)) {
        int32_t imported = 0;
        TChannel rows;
        for (int32_t j = 0; j < extra; ++j) {
            if (j == 0 && info_.mergedTransparency)
                continue;
            ChannelBuffer read;
            if (!ReadMergedChannel(handle_, info_.baseChannels + j, read))
                continue;
            const std::string name = StoredName(read.channel.unicodeName, read.channel.name ? read.channel.name : "");
            auto mask = std::make_unique<CMaskData>(imported, width_, height_);
            if (!mask->Image() || !rows.Resize(width_, height_)) {
                code = kMaskNotCreated;
                continue;
            }
            const int64_t delivered = std::min<int64_t>(read.RowsDelivered(width_), height_);
            for (int64_t y = 0; y < height_; ++y) {
                if (y < delivered)
                    std::memcpy(rows.Row(int32_t(y)), read.Bytes() + y * width_, size_t(width_));
                else
                    std::memset(rows.Row(int32_t(y)), 0, size_t(width_));
            }
            mask->Image()->WriteFrom(rows, {0, 0}, {0, 0, width_, height_});
            mask->Image()->Compact();
            mask->name = name.empty() ? PrintfText("(%s %d)", kMaskWord, imported + 1) : name;
            mask->UpdateThumbnail();
            const int32_t at = masks->Count();
            const bool inserted = imported == 0 ? masks->Replace(0, std::move(mask)) != nullptr
                                                : masks->Insert(at, std::move(mask)) == at;
            if (!inserted) {
                code = kMaskNotInserted;
                break;
            }
            ++imported;
        }
        if (imported == 0)
            code = kNoMask;
        if (code != kOk)
            paper_.Messages().Warning(PrintfText("%s読み込み中にｴﾗｰが検出されました! (err=%d)", kMaskWord, code));
        if (imported > 0) {
            masks->SetNameCounter(imported);
            masks->InsertNew(imported);
            masks->Select(imported);
        }
    }
    return masks;
}

bool Taken(const PsdInfo &info)
{
    if (info.colourMode == PIXKIT_PSD_BITMAP)
        return info.bitsPerPixel == 1;
    return (info.colourMode == PIXKIT_PSD_GREYSCALE || info.colourMode == PIXKIT_PSD_RGB) && info.baseChannels > 0 &&
           info.bitsPerPixel / info.baseChannels == 8 && info.bitsPerPixel % info.baseChannels == 0;
}

} // namespace

int ImportPsd(const std::filesystem::path &path, TPaper &paper, TFlowImage &image)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return kNoFile;
    PsdHandleGuard psd;
    if (Psd().open(path.c_str(), &psd.handle) != PIXKIT_OK)
        return kNoHandle;
    if (!Psd().isValid(psd.handle))
        return kInvalidHandle;
    PsdInfo info{};
    if (Psd().getInfo(psd.handle, &info) != PIXKIT_OK)
        return kNoHeader;
    if (!Taken(info) || info.width > TPaper::kMaxCanvasSide || info.height > TPaper::kMaxCanvasSide)
        return kNotTaken;
    try {
        paper.Events().Reset();
        if (!paper.InitPaper(path.string(), image, info.xDpi, info.width, info.height, info.width, info.height))
            return kNoMemory;
        Importer importer(psd.handle, info, paper);
        int32_t imported = 0;
        if (info.layerCount == 0) {
            const int code = importer.ImportBackground();
            if (code != kOk)
                paper.Messages().Warning(PrintfText("%s読み込み中にｴﾗｰが検出されました! (err=%d)", kLayerWord, code));
            imported = code == kOk;
        } else {
            // Every layer that could not be read is told, not only the last one.
            for (int32_t i = 0; i < info.layerCount; ++i) {
                PsdLayerInfo record{};
                if (Psd().getLayerInfo(psd.handle, i, &record) != PIXKIT_OK)
                    continue;
                const int code = importer.ImportLayer(record);
                if (code == kOk)
                    ++imported;
                else
                    paper.Messages().Warning(PrintfText("%s読み込み中にｴﾗｰが検出されました! (err=%d)", kLayerWord, code));
            }
        }
        if (imported == 0)
            return kNoLayer;
        std::unique_ptr<CLayerMngr> layers = importer.TakeLayers();
        layers->SetNameCounter(info.documentIdSeed >= 1 ? info.documentIdSeed - 1 : layers->Count() - 1);
        int maskCode = kOk;
        std::unique_ptr<CMaskMngr> masks = importer.ImportMasks(maskCode);
        const int32_t active = layers->IsValidIndex(info.activeLayer) ? info.activeLayer : layers->Active();
        paper.ExchangeLayerStack(std::move(layers));
        paper.ExchangeMasks(std::move(masks));
        paper.ForgetHistory();
        paper.selectionVisible = true;
        paper.selectionEnabled = true;
        paper.MasksChanged();
        paper.SelectLayer(image, std::clamp(active, 0, paper.LastLayerIndex()));
        paper.RecomposeAll();
        return kOk;
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
}

} // namespace pv::fileio
