// The PSD writing exports: psdBeginSave takes the document header, psdSave pulls the document
// through the caller's callbacks and writes it to a temporary file that replaces the target
// only when every section was written.
#include "psd_writer.h"

#include "atomic_file.h"

namespace pixkit::psd {

namespace {

// Upper bound on the channels of a written document, checked by CheckHeader.
constexpr int32_t kMaxChannelsWritten = 24;
// The writer stores minus the count when the merged image has transparency, so the count must fit
// that signed word.
constexpr int32_t kMaxLayers = INT16_MAX;   // the count is a signed 16-bit word
constexpr int32_t kMaxDpi = UINT16_MAX;     // the integer part of a 16.16 value

// Maps the interface's colour mode to the header's mode word: 1 for greyscale, 3 for anything
// else; CheckHeader admits only greyscale and RGB.
int FileModeOf(int32_t colourMode)
{
    return colourMode == PIXKIT_PSD_GREYSCALE ? 1 : 3;
}

// The refusals of psdBeginSave, in the order the checks are made; kOk when the header is good.
int CheckHeader(const PsdInfo &info, int compression)
{
    // reserved must be zero, and only greyscale and RGB can be written.
    if (info.reserved != 0 || (info.colourMode != PIXKIT_PSD_GREYSCALE && info.colourMode != PIXKIT_PSD_RGB))
        return kUnsupportedMode;
    // Any positive multiple of 8 passes this check.
    if (info.bitsPerPixel <= 0 || info.bitsPerPixel % 8 != 0)
        return kUnsupportedDepth;
    if (info.channels < 1 || info.channels > kMaxChannelsWritten)
        return kChannelOutOfRange;
    if (compression != 0 && compression != 1)
        return kUnsupportedCompression;
    if (info.width < 1 || info.width > kMaxSide || info.height < 1 || info.height > kMaxSide ||
        info.layerCount < 0 || info.layerCount > kMaxLayers || info.xDpi < 0 || info.xDpi > kMaxDpi ||
        info.yDpi < 0 || info.yDpi > kMaxDpi)
        return kBadArgument;
    // The caller's base channel count must agree with the colour mode.
    if (info.baseChannels != BaseChannelsOf(FileModeOf(info.colourMode)))
        return kUnsupportedDepth;
    const bool describesExtras = info.hasAlphaNames != 0 || info.hasUnicodeAlphaNames != 0 ||
                                 info.hasAlphaIds != 0;
    // Extra channels are those past baseChannels, and names or ids describe them, so asking for
    // names or ids with no extra channel is refused.
    if (info.channels < info.baseChannels || (describesExtras && info.channels == info.baseChannels))
        return kBadArgument;
    return kOk;
}

void TakeHeader(PsdFile &object, const PsdInfo &info, int compression)
{
    // Resets every field first, so nothing from an earlier document on this handle survives.
    object = PsdFile{};
    object.width = info.width;
    object.height = info.height;
    object.depth = 8;
    // Resolutions are stored as 16.16 fixed point: 72 dpi becomes 72 << 16 = 0x00480000.
    object.xResolution = static_cast<uint32_t>(info.xDpi) << 16;
    object.yResolution = static_cast<uint32_t>(info.yDpi) << 16;
    object.fileMode = FileModeOf(info.colourMode);
    object.baseChannels = info.baseChannels;
    object.channels = info.channels;
    object.layerCount = info.layerCount;
    object.activeLayer = info.activeLayer;
    object.documentIdSeed = info.documentIdSeed;
    object.mergedTransparency = info.mergedTransparency != 0;
    object.alphaNames = info.hasAlphaNames != 0;
    object.unicodeAlphaNames = info.hasUnicodeAlphaNames != 0;
    object.alphaIds = info.hasAlphaIds != 0;
    // Sized here so that TakeLayers and TakeExtraChannels can fill the entries by index.
    object.layers.resize(static_cast<size_t>(info.layerCount));
    object.merged.resize(static_cast<size_t>(info.channels));
    object.saveCompression = compression;
    // Marks the object as ready for psdSave, which refuses to run without it.
    object.saveBegun = true;
}

void WriteHeader(PsdSink &sink, const PsdFile &object)
{
    // The header holds the signature, version 1, six reserved zero bytes, the channel count,
    // height before width, depth and mode, then an empty colour mode data section: 30 bytes in
    // all.
    sink.Bytes("8BPS", 4);
    sink.U16(1);
    sink.Zeros(6);
    sink.U16(static_cast<uint16_t>(object.channels));
    sink.U32(static_cast<uint32_t>(object.height));
    sink.U32(static_cast<uint32_t>(object.width));
    sink.U16(static_cast<uint16_t>(object.depth));
    sink.U16(static_cast<uint16_t>(object.fileMode));
    sink.U32(0);   // no colour mode data
}

int Save(PsdFile &object, const char *fileName, const PsdSaveCallbacks *callbacks)
{
    if (!object.saveBegun)
        return Fail(object, kNotAllowed, "psdSave");
    // The layer callbacks are needed only when there are layers; mergedData is always needed.
    const bool hasLayers = object.layerCount > 0;
    if (callbacks == nullptr || callbacks->mergedData == nullptr ||
        (hasLayers && (callbacks->layerRecord == nullptr || callbacks->channelId == nullptr ||
                       callbacks->layerData == nullptr)))
        return Fail(object, kBadArgument, "psdSave");
    try {
        // Both callback passes run before the target is opened, so a refusal, thrown as
        // SaveFailed, ends the save before any file is opened.
        TakeLayers(object, *callbacks);
        TakeExtraChannels(object, *callbacks);
        AtomicFile file(fileName);
        if (!file.IsOpen()) {
            Debug("psdSave: %s\n    file = %s\n", file.Problem().c_str(),
                  fileName != nullptr ? fileName : "");
            return Fail(object, kCannotOpen, "psdSave");
        }
        PsdSink sink(file);
        // Sections go out in file order; a failing callback or write throws SaveFailed out of the
        // middle, and Commit is then never reached.
        WriteHeader(sink, object);
        WriteImageResources(sink, object, *callbacks);
        WriteLayerAndMaskInformation(sink, object, *callbacks);
        WriteImageData(sink, object, *callbacks);
        // Buffered bytes must reach the file before Commit replaces the target with it.
        sink.Flush();
        if (!file.Commit()) {
            Debug("psdSave: %s\n    file = %s\n", file.Problem().c_str(), fileName);
            return Fail(object, kCannotOpen, "psdSave");
        }
    } catch (const SaveFailed &failure) {
        return Fail(object, failure.status, "psdSave");
    }
    // status is set only on success; every failure path goes through Fail.
    object.status = kOk;
    return PIXKIT_OK;
}

} // namespace

} // namespace pixkit::psd

using namespace pixkit::psd;

extern "C" {

int psdBeginSave(PsdHandle handle, const PsdInfo *info, int compression)
{
    PsdFile *object = Find(handle);
    if (object == nullptr)
        return PIXKIT_PSD_INVALID_HANDLE;
    return Guarded(object, "psdBeginSave", [&]() -> int {
        // A handle that already has a file open cannot begin a save.
        if (object->file != nullptr)
            return Fail(*object, kFileAlreadyOpen, "psdBeginSave");
        if (info == nullptr)
            return Fail(*object, kBadArgument, "psdBeginSave");
        // Every check runs before TakeHeader, so a refused header leaves the object as it was.
        const int status = CheckHeader(*info, compression);
        if (status != kOk)
            return Fail(*object, status, "psdBeginSave");
        TakeHeader(*object, *info, compression);
        return PIXKIT_OK;
    });
}

int psdSave(PsdHandle handle, const char *fileName, const PsdSaveCallbacks *callbacks)
{
    PsdFile *object = Find(handle);
    if (object == nullptr)
        return PIXKIT_PSD_INVALID_HANDLE;
    return Guarded(object, "psdSave", [&] { return Save(*object, fileName, callbacks); });
}

} // extern "C"
