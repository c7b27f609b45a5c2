// pvtool psd info and pvtool convert.
#include "cli/PsdCommands.h"

#include "canvas/FileCommands.h"
#include "canvas/JpegChoice.h"
#include "cli/RecordingCommands.h"
#include "document/PaperHost.h"
#include "fileio/PsdCalls.h"
#include "platform/TextCodec.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace pv::cli {
namespace {

// Colour modes 0 to 4 have names; every other value, negative ones included, prints as other.
const char *ModeName(int mode)
{
    static const char *const kNames[] = {"greyscale", "RGB", "CMYK", "bitmap", "indexed"};
    return mode >= 0 && mode < 5 ? kNames[mode] : "other";
}

// The Unicode name wins; otherwise the fixed-size legacy name is read up to its first zero or its
// full length (strnlen), so a name filling the whole field still ends, and it is converted from
// CP932 to UTF-8.
std::string LayerName(const PsdLayerInfo &layer)
{
    if (layer.unicodeName != nullptr)
        return layer.unicodeName;
    return Cp932ToUtf8(std::string_view(layer.name, strnlen(layer.name, sizeof layer.name)));
}

// Prints one layer on two lines: its record, then one entry per channel, found by reading each
// channel header; a channel whose read fails prints as ? and the rest still print.
void PrintLayer(PsdHandle handle, const PsdLayerInfo &layer)
{
    // Exactly four bytes are taken from the blend key, whatever they hold, since the field is not
    // read as a terminated string.
    const std::string key(layer.blendKey, 4);
    std::printf("  %d \"%s\": %d,%d to %d,%d, key \"%s\" (mode %d), opacity %d, flags 0x%02X%s%s", layer.index,
                LayerName(layer).c_str(), layer.left, layer.top, layer.right, layer.bottom, key.c_str(), layer.blendCode,
                layer.opacity, layer.flags, (layer.flags & 2) ? ", hidden" : "", (layer.flags & 1) ? ", protected" : "");
    // A negative layer id means the layer has none, and nothing is printed.
    if (layer.layerId >= 0)
        std::printf(", id %d", layer.layerId);
    if (layer.maskPresent)
        std::printf(", mask %d,%d to %d,%d", layer.maskLeft, layer.maskTop, layer.maskRight, layer.maskBottom);
    if (layer.effectsPresent)
        std::printf(", effects");
    if (layer.adjustmentKind >= 0)
        std::printf(", adjustment %d", layer.adjustmentKind);
    std::printf("\n    channels:");
    for (int32_t c = 0; c < layer.channelCount; ++c) {
        PsdChannel channel{};
        channel.layerIndex = layer.index;
        channel.channelIndex = c;
        if (fileio::Psd().readLayerChannel(handle, &channel, 1) == PIXKIT_OK)
            std::printf(" %d(%s)", channel.channelId, channel.compression == 1 ? "rle" : "raw");
        else
            std::printf(" ?");
    }
    std::printf("\n");
}

// Opens the document; the exit status when it cannot be opened.
std::optional<int> Open(const char *path, fileio::PsdHandleGuard &psd)
{
    // On success psd.handle holds the open document for the caller's later calls.
    const int opened = fileio::Psd().open(path, &psd.handle);
    if (opened == PIXKIT_OK)
        return std::nullopt;
    // The library's extended error record adds a status to the message; with no record the status
    // prints as 0.
    const PixkitErrorRecord *error = gdllGetExtInfo(0);
    std::fprintf(stderr, "pvtool: %s: not a PSD document the library reads (result %d, status %d)\n", path, opened,
                 error != nullptr ? error->code : 0);
    // Only PIXKIT_CANNOT_OPEN counts as a file that cannot be read; every other failure counts as
    // a damaged document.
    return opened == PIXKIT_CANNOT_OPEN ? kExitFile : kExitDamaged;
}

// Reads one channel into a buffer of the library's and releases it; the library's result.
int Decode(PsdChannel &channel, bool layer, PsdHandle handle, int64_t &bytes)
{
    // Layer channels and merged channels are read through different library calls; channel must
    // already name the layer and channel to read.
    const int result = layer ? fileio::Psd().readLayerChannel(handle, &channel, 0) : fileio::Psd().readChannel(handle, &channel);
    // Delivered bytes are added even when the read fails, so the total counts everything the
    // library produced.
    bytes += channel.delivered;
    if (channel.buffer != nullptr)
        fileio::Psd().free(channel.buffer);
    return result;
}

} // namespace

int PsdInfo(const char *path)
{
    fileio::PsdHandleGuard psd;
    if (const auto status = Open(path, psd))
        return *status;
    ::PsdInfo info{};
    // getInfo fills the header fields that every later loop relies on: the layer count and the
    // channel counts.
    fileio::Psd().getInfo(psd.handle, &info);
    std::printf("file: %s\n", path);
    std::printf("document: %d x %d, %s, %d bits per pixel, %d channels (%d base), %d x %d dpi\n", info.width,
                info.height, ModeName(info.colourMode), info.bitsPerPixel, info.channels, info.baseChannels, info.xDpi,
                info.yDpi);
    std::printf("active layer: %d, document id seed: %d%s\n", info.activeLayer, info.documentIdSeed,
                info.mergedTransparency ? ", merged transparency" : "");
    std::printf("layers: %d\n", info.layerCount);
    for (int32_t i = 0; i < info.layerCount; ++i) {
        PsdLayerInfo layer{};
        if (fileio::Psd().getLayerInfo(psd.handle, i, &layer) == PIXKIT_OK)
            PrintLayer(psd.handle, layer);
        else
            std::printf("  %d: unreadable\n", i);
    }
    // Channels past the base ones are the extra channels; for example 5 channels with 3 base gives
    // extra channels 3 and 4.
    std::printf("extra channels: %d\n", info.channels - info.baseChannels);
    for (int32_t c = info.baseChannels; c < info.channels; ++c) {
        PsdChannel channel{};
        channel.channelIndex = c;
        // Only the names are wanted: a one-byte buffer keeps the library from reading the data.
        uint8_t none = 0;
        channel.buffer = &none;
        channel.bufferSize = 1;
        fileio::Psd().readChannel(psd.handle, &channel);
        // Like layer names: the Unicode name first, then the CP932 name converted, else an empty
        // name.
        const std::string name = channel.unicodeName != nullptr ? std::string(channel.unicodeName)
                                 : channel.name != nullptr      ? Cp932ToUtf8(channel.name)
                                                                : std::string();
        std::printf("  %d \"%s\", id %d\n", c, name.c_str(), channel.channelId);
    }
    return kExitOk;
}

// Stops at the first layer or channel that fails and returns kExitDamaged; only a file that reads
// through to the end prints ok with the totals.
int PsdCheck(const char *path)
{
    fileio::PsdHandleGuard psd;
    if (const auto status = Open(path, psd))
        return *status;
    ::PsdInfo info{};
    fileio::Psd().getInfo(psd.handle, &info);
    int64_t channels = 0, bytes = 0;
    for (int32_t i = 0; i < info.layerCount; ++i) {
        PsdLayerInfo layer{};
        if (const int result = fileio::Psd().getLayerInfo(psd.handle, i, &layer); result != PIXKIT_OK) {
            std::printf("layer %d: unreadable (result %d)\n", i, result);
            return kExitDamaged;
        }
        // channels counts every channel tried, the tolerated ones included, since it advances in
        // the loop header.
        for (int32_t c = 0; c < layer.channelCount; ++c, ++channels) {
            PsdChannel channel{};
            channel.layerIndex = i;
            channel.channelIndex = c;
            // A layer-mask channel of a layer without a mask is the only part a reader may skip.
            if (const int result = Decode(channel, true, psd.handle, bytes); result != PIXKIT_OK && channel.channelId != -2) {
                std::printf("layer %d channel %d: cannot be decoded (result %d)\n", i, c, result);
                return kExitDamaged;
            }
        }
    }
    // The merged image is read over all of its channels, base and extra, with nothing tolerated.
    for (int32_t c = 0; c < info.channels; ++c, ++channels) {
        PsdChannel channel{};
        channel.channelIndex = c;
        if (const int result = Decode(channel, false, psd.handle, bytes); result != PIXKIT_OK) {
            std::printf("merged channel %d: cannot be decoded (result %d)\n", c, result);
            return kExitDamaged;
        }
    }
    // The counts are 64-bit and cast to long long to match %lld on every platform.
    std::printf("ok: %d layers, %lld channels, %lld bytes decoded\n", info.layerCount, static_cast<long long>(channels),
                static_cast<long long>(bytes));
    return kExitOk;
}

int Convert(const char *in, const char *out)
{
    if (WouldReplaceInput(in, out))
        return kExitUsage;
    HeadlessPaperHost host;
    TStroke pen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper = TPaper::CreatePaper(host, 0, pen);
    if (!paper) {
        std::fprintf(stderr, "pvtool: %s: not enough memory for a paper\n", in);
        return kExitFile;
    }
    // The reader is chosen from the input's extension, the same way the desktop program chooses
    // it, and the paper, image and pen are filled as there.
    const OpenReport opened = OpenPictureFile(in, ExtensionClass(in), *paper, image, pen);
    if (!opened.opened) {
        std::fprintf(stderr, "pvtool: %s: %s\n", in, opened.problem.c_str());
        return kExitDamaged;
    }
    // A default profile supplies the JPEG choice and the PSD save version that SaveByExtension
    // needs, without any stored settings of the desktop program.
    const CAppProfile profile;
    const SaveReport saved = SaveByExtension(
        *paper, out, [&profile] { return std::optional(JpegRecord(KeptJpegChoice(profile), profile)); },
        profile.psdSaveVer);
    if (!saved.saved) {
        // A failed save with no text still gets a reason printed.
        std::fprintf(stderr, "pvtool: %s: %s\n", out, saved.text.empty() ? "cannot be written" : saved.text.c_str());
        return kExitFile;
    }
    return kExitOk;
}

} // namespace pv::cli
