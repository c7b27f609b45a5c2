// Writing a paper as a PSD document: the library pulls the layers, their channel planes, the
// masks as extra channels, the composite as the merged image and a thumbnail through the
// callbacks here while it writes the file.
#include "fileio/PsdLayers.h"

#include "fileio/PsdCalls.h"
#include "platform/TextCodec.h"
#include "raster/CScaleImage.h"
#include "raster/TChannel.h"
#include "selection/CMaskMngr.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace pv::fileio {
namespace {

using namespace psd;

// The longest side of the PSD thumbnail; a paper no larger than this keeps its own size.
constexpr int32_t kThumbnailBox = 128;
// MasksWritten caps the masks exported as extra channels at this count.
constexpr int32_t kMaxExtraChannels = 21; // 24 channels in all

// What the callbacks read from: the paper, the extra channels' names, the thumbnail and a
// scratch plane that only grows.
struct ExportSource {
    TPaper &paper;
    std::vector<std::string> maskNames;        // code page 932, cut to 255 bytes
    std::vector<std::string> layerNames;       // the same for the layers
    PixkitBitmapInfoHeader thumbnailHeader{};
    std::vector<uint32_t> thumbnailPixels;     // bottom-up rows
    // LayerData and MergedData both hand out this buffer, so a plane stays valid only until the
    // next callback that calls Scratch.
    std::vector<uint8_t> scratch;
};

// Converts to code page 932 and cuts to the length Cp932Fit allows for 255 bytes, so the name fits
// a Pascal string's one-byte length.
std::string PascalName(const std::string &utf8)
{
    std::string bytes = Utf8ToCp932(utf8);
    bytes.resize(Cp932Fit(bytes, 255));
    return bytes;
}

// The pixel byte of a layer channel id (0 red, 1 green, 2 blue, -1 transparency).
int PlaneOfId(int32_t id)
{
    // Maps red (id 0) to byte 2, green to 1, blue (2) to 0 and transparency (-1) to 3.
    return id == -1 ? 3 : 2 - id;
}

uint8_t *Scratch(ExportSource &source, int64_t size)
{
    // The buffer only grows, so the largest plane asked for stays allocated until the export ends.
    if (source.scratch.size() < uint64_t(size))
        source.scratch.resize(uint64_t(size));
    return source.scratch.data();
}

int LayerRecord(void *user, PsdLayerInfo *record)
{
    auto &source = *static_cast<ExportSource *>(user);
    const CLayerData *layer = source.paper.LayerAt(record->index);
    if (!layer || !layer->Image())
        return 0;
    record->layerId = layer->serial + 1;
    record->channelCount = 4;
    // offsetX is where the paper starts inside the layer image, so the layer's left edge on the
    // paper is its negation; e.g. offsetX 10 and width 120 give left -10 and right 110.
    record->left = -layer->offsetX;
    record->top = -layer->offsetY;
    record->right = record->left + layer->Image()->Width();
    record->bottom = record->top + layer->Image()->Height();
    record->blendCode = int16_t(layer->Mode());
    record->opacity = layer->opacity;
    // Bit 8 is always set, bit 2 when the layer is hidden and bit 1 when its transparency is
    // protected; a hidden, protected layer gives 11.
    record->flags = uint8_t(8 | (layer->visible ? 0 : 2) | (layer->protectTransparency ? 1 : 0));
    // A dithered layer is written with the "diss" key and its dither amount in place of its
    // opacity.
    if (layer->dither) {
        std::memcpy(record->blendKey, "diss", 4);
        record->opacity = layer->ditherAmount;
    }
    const std::string &name = source.layerNames[size_t(record->index)];
    // Copies the terminating zero along with the name.
    std::memcpy(record->name, name.c_str(), name.size() + 1);
    record->unicodeName = layer->name.c_str();
    return 1;
}

int ChannelId(void *, PsdChannel *channel)
{
    // Channel index 0 is transparency, then 1 to 3 are red, green and blue.
    static constexpr int32_t kIds[] = {-1, 0, 1, 2};
    if (channel->channelIndex < 0 || channel->channelIndex > 3)
        return 0;
    channel->channelId = kIds[channel->channelIndex];
    return 1;
}

int ExtraChannel(void *user, PsdChannel *channel)
{
    auto &source = *static_cast<ExportSource *>(user);
    // Extra channels follow the three colour indices, so channel index 3 is mask 0.
    const int32_t k = channel->channelIndex - 3;
    const CMaskData *mask = source.paper.Masks().At(k);
    if (!mask)
        return 0;
    channel->channelId = -1;
    channel->name = source.maskNames[size_t(k)].c_str();
    channel->unicodeName = mask->name.c_str();
    return 1;
}

int LayerData(void *user, PsdChannel *channel)
{
    auto &source = *static_cast<ExportSource *>(user);
    const CLayerData *layer = source.paper.LayerAt(channel->layerIndex);
    // A channel whose size differs from the layer image, or whose id lies outside -1..2, is
    // refused, so the rows copied below always fill width × height.
    if (!layer || !layer->Image() || layer->Image()->Width() != channel->width ||
        layer->Image()->Height() != channel->height || channel->channelId < -1 || channel->channelId > 2)
        return 0;
    const int32_t width = channel->width, height = channel->height;
    uint8_t *plane = Scratch(source, int64_t(width) * height);
    for (int32_t y = 0; y < height; ++y)
        layer->Image()->ReadPlaneRow(0, y, width, plane + int64_t(y) * width, PlaneOfId(channel->channelId));
    channel->buffer = plane;
    channel->bufferSize = width * height;
    return 1;
}

// A mask as a plane of the paper's size: its values where it covers the paper, 0 elsewhere.
// False when there is no memory for it.
bool MaskPlane(const CMaskData &mask, int32_t width, int32_t height, uint8_t *plane)
{
    // The whole plane is zeroed first, so an empty mask and the parts a mask does not cover read
    // as 0.
    std::memset(plane, 0, size_t(width) * size_t(height));
    if (!mask.IsPresent())
        return true;
    const SEdgeRect rect = mask.Rect();
    // The mask's rectangle is clipped to the paper; e.g. columns -20 to 50 on a 40-wide paper keep
    // 0 to 40.
    const int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int32_t right = std::min(rect.right, width), bottom = std::min(rect.bottom, height);
    if (right <= left || bottom <= top)
        return true;
    // Only the part the mask covers is read, then laid into the zeroed plane.
    TChannel covered;
    if (!covered.Resize(right - left, bottom - top) ||
        !mask.Image()->ReadInto(covered, {0, 0}, {left + mask.ox, top + mask.oy, right - left, bottom - top}))
        return false;
    for (int32_t y = top; y < bottom; ++y)
        std::memcpy(plane + int64_t(y) * width + left, covered.Row(y - top), size_t(right - left));
    return true;
}

int MergedData(void *user, PsdChannel *channel)
{
    auto &source = *static_cast<ExportSource *>(user);
    TPaper &paper = source.paper;
    const int32_t width = paper.Width(), height = paper.Height();
    uint8_t *plane = Scratch(source, int64_t(width) * height);
    // Indices 0 to 2 are red, green and blue cut from the composite's pixels; red, for instance,
    // takes byte 2 with a shift of 16. Any other index is taken as a mask.
    if (channel->channelIndex >= 0 && channel->channelIndex < 3) {
        const int shift = 8 * PlaneOfId(channel->channelIndex);
        const TTC &composite = paper.Composite();
        for (int32_t y = 0; y < height; ++y) {
            const uint32_t *row = composite.RowPixels(y);
            uint8_t *out = plane + int64_t(y) * width;
            for (int32_t x = 0; x < width; ++x)
                out[x] = uint8_t(row[x] >> shift);
        }
    } else {
        const CMaskData *mask = paper.Masks().At(channel->channelIndex - 3);
        if (!mask || !MaskPlane(*mask, width, height, plane))
            return 0;
    }
    channel->buffer = plane;
    channel->bufferSize = width * height;
    return 1;
}

int Thumbnail(void *user, PixkitBitmapInfoHeader *header, const void **pixels)
{
    auto &source = *static_cast<ExportSource *>(user);
    // Returns 0 when MakeThumbnail could not make a thumbnail.
    if (source.thumbnailPixels.empty())
        return 0;
    *header = source.thumbnailHeader;
    *pixels = source.thumbnailPixels.data();
    return 1;
}

// The composite fitted into 128 x 128, its width rounded up to a multiple of 4 (the extra
// columns white), as a bottom-up 32-bit DIB; nothing when it cannot be made.
void MakeThumbnail(ExportSource &source)
{
    const TPaper &paper = source.paper;
    int32_t width = paper.Width(), height = paper.Height();
    // Only a paper larger than the box is scaled, keeping its proportions. For example, 1000 × 400
    // becomes 128 × 51, because 400·128/1000 = 51.2 is truncated. Neither side drops below 1.
    if (width > kThumbnailBox || height > kThumbnailBox) {
        const int32_t longer = std::max(width, height);
        width = std::max(1, int32_t(int64_t(width) * kThumbnailBox / longer));
        height = std::max(1, int32_t(int64_t(height) * kThumbnailBox / longer));
    }
    // Rows are stored at a width rounded up to a multiple of 4: 51 becomes 52, and 128 stays 128.
    const int32_t stored = (width + 3) / 4 * 4;
    TMTC small;
    if (!small.Resize(stored, height))
        return;
    // The white fill leaves the padding columns white, since the resample writes only the first
    // width columns.
    small.Fill(0xFFFFFFFFu);
    if (!CScaleImageTMTC(&paper.Composite(), &small).Resample({0, 0, paper.Width(), paper.Height()}, {0, 0, width, height}))
        return;
    source.thumbnailPixels.resize(size_t(stored) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(&source.thumbnailPixels[size_t(height - 1 - y) * size_t(stored)], small.RowPixels(y),
                    size_t(stored) * 4);
    PixkitBitmapInfoHeader &header = source.thumbnailHeader;
    header.size = sizeof header;
    header.width = stored;
    header.height = height;
    header.planes = 1;
    header.bitCount = 32;
    header.compression = PIXKIT_BI_RGB;
    header.sizeImage = uint32_t(stored) * uint32_t(height) * 4;
}

// One more than the index of the last mask with content, at most 21.
int32_t MasksWritten(const CMaskMngr &masks)
{
    // Every mask up to the last one with content is written, so empty masks in between keep their
    // places; e.g. content at 0 and 3 gives 4.
    int32_t count = 0;
    for (int32_t i = 0; i < masks.Count(); ++i)
        if (masks.At(i)->IsPresent())
            count = i + 1;
    return std::min(count, kMaxExtraChannels);
}

PsdInfo ExportHeader(const TPaper &paper, int32_t masks)
{
    PsdInfo info{};
    info.bitsPerPixel = 24;
    info.width = paper.Width();
    info.height = paper.Height();
    info.xDpi = info.yDpi = paper.resolution;
    info.colourMode = PIXKIT_PSD_RGB;
    info.baseChannels = 3;
    info.channels = 3 + masks;
    info.layerCount = paper.LayerCount();
    info.activeLayer = paper.ActiveLayerIndex();
    // The seed is the layer name counter plus 1; the PSD import reverses this by subtracting 1.
    info.documentIdSeed = paper.Layers().NameCounter() + 1;
    info.hasAlphaNames = info.hasUnicodeAlphaNames = masks > 0;
    return info;
}

} // namespace

int ExportCodeOf(int libraryResult)
{
    struct Mapping {
        int result, code;
    };
    static constexpr Mapping kCodes[] = {
        {0, 0},  {1, 64}, {2, 38},  {3, 1},  {4, 61},  {5, 52},  {6, 62},  {12, 62}, {13, 62},
        {7, 63}, {8, 3},  {9, 3},   {16, 6}, {17, 9},  {18, 8},  {20, 65}, {21, 66},
    };
    // Any result, negative ones included, is reduced to 0..127 before the lookup; e.g. -126 and
    // 130 both give 2. A result missing from the table yields 2.
    const int r = ((libraryResult % 128) + 128) % 128;
    for (const Mapping &m : kCodes)
        if (m.result == r)
            return m.code;
    return 2;
}

int ExportPsd(const std::filesystem::path &path, TPaper &paper, int saveVersion, bool overwrite)
{
    std::error_code error;
    // Without overwrite, an existing path stops the export before a handle is opened. An error
    // from exists counts as the path not existing.
    if (!overwrite && std::filesystem::exists(path, error))
        return kFileExists;
    PsdHandleGuard psd;
    if (Psd().open(nullptr, &psd.handle) != PIXKIT_OK)
        return kNoHandle;
    try {
        // source has to outlive save, because the callbacks reach it through callbacks.user and
        // hand out c_str pointers into its names.
        ExportSource source{paper, {}, {}, {}, {}, {}};
        const int32_t masks = MasksWritten(paper.Masks());
        for (int32_t k = 0; k < masks; ++k)
            source.maskNames.push_back(PascalName(paper.Masks().At(k)->name));
        for (int32_t i = 0; i < paper.LayerCount(); ++i)
            source.layerNames.push_back(PascalName(paper.LayerAt(i)->name));
        // A failed thumbnail leaves thumbnailPixels empty, and the export goes on without one.
        MakeThumbnail(source);
        const PsdInfo info = ExportHeader(paper, masks);
        PsdSaveCallbacks callbacks{};
        callbacks.user = &source;
        callbacks.layerRecord = LayerRecord;
        callbacks.channelId = ChannelId;
        callbacks.extraChannel = ExtraChannel;
        callbacks.layerData = LayerData;
        callbacks.mergedData = MergedData;
        callbacks.thumbnail = Thumbnail;
        // Each step runs only when the one before it returned PIXKIT_OK, so the code returned maps
        // the first failure.
        int result = Psd().beginSave(psd.handle, &info, 1);
        if (result == PIXKIT_OK)
            result = Psd().setSaveOptions(psd.handle, saveVersion, 0);
        if (result == PIXKIT_OK)
            result = Psd().save(psd.handle, path.c_str(), &callbacks);
        return ExportCodeOf(result);
    } catch (const std::bad_alloc &) {
        // Running out of memory while building names, the thumbnail or planes inside save ends
        // with kNoMemory; the guard still closes the handle.
        return kNoMemory;
    }
}

} // namespace pv::fileio
