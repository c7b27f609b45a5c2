// The PSD document object that the reader and the writer share: what a parse found (header,
// section positions, resources, layers, merged channels), the state flags, the save options,
// the registry of live handles, the internal status codes with the results they give, and the
// blend-key table.
#pragma once

#include "pixkit.h"

#include "diagnostics.h"
#include "file_util.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace pixkit::psd {

// Internal status codes; the object keeps the last one and the error record receives it.
enum Status : int {
    kOk = 0,
    kNotAllowed = 1,
    kBadArgument = 2,
    kNoMemory = 3,
    kUnsupportedCompression = 5,
    kUnsupportedMode = 6,
    kUnsupportedDepth = 7,
    kImageNotCreated = 8,
    kLayerOutOfRange = 9,
    kChannelOutOfRange = 10,
    kCallbackRefused = 12,
    kNoFile = 20,
    kFileAlreadyOpen = 21,
    kCannotOpen = 22,
    kNoSuchFile = 23,
    kBadSection = 24,
    kSectionMissing = 25,
    kSectionUnreadable = 26,
    kResourcesMisaligned = 27,
    kNegativeGlobalMask = 28,
    kChannelDataPastLayers = 29,
    kReadHeader = 32,
    kReadResource = 33,
    kReadLayerCount = 34,
    kReadLayerRectangle = 35,
    kReadBlendSignature = 36,
    kReadChannelList = 37,
    kReadLayerExtra = 38,
    kReadMaskData = 39,
    kReadCompressionWord = 40,
    kReadImageData = 41,
    kNotPsd = 44,
    kBadResource = 45,
    kNotPresent = 46,
    kBadMaskLength = 47,
    kBadBlendSignature = 48,
    kNoLayerMask = 49,
    kBadAlphaNames = 50,
    kBadAlphaIds = 51,
    kLayerDataTooLarge = 56,
    kMergedDataTooSmall = 57,
};

// The image resources the library reads or writes.
enum ResourceId : int {
    kResolution = 1005,
    kAlphaNames = 1006,
    kDisplayInfo = 1007,
    kActiveLayer = 1024,
    kLayerGroups = 1026,
    kThumbnailExchanged = 1033,   // red and blue exchanged (save version 4)
    kThumbnail = 1036,
    kDocumentIdSeed = 1044,
    kUnicodeAlphaNames = 1045,
    kAlphaIdentifiers = 1053,
};

// The result an export gives for a status.
int ResultOf(int status);

// Thrown where a step cannot go on; the export turns it into result 9 with its status.
struct LibraryError {
    int status;
};

// Limits of what the library reads and writes: no side beyond this, at most 56 channels.
constexpr int32_t kMaxSide = 30000;
constexpr int32_t kMaxChannels = 56;

struct Span {
    uint64_t position = 0;   // of the section's data, after its length word
    uint64_t length = 0;
};

struct Resource {
    int id = 0;
    std::string name;
    uint64_t position = 0;   // of the data
    uint32_t size = 0;
};

struct LayerChannel {
    int id = 0;
    uint64_t storedLength = 0;   // as the channel list states it, compression word included
    int compression = -1;        // -1 until the channel data was located
    uint64_t position = 0;       // of the data after the compression word
    uint64_t length = 0;         // storedLength - 2
};

struct LayerMask {
    bool present = false;
    uint8_t flags = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Layer {
    int index = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::vector<LayerChannel> channels;
    char blendSignature[4] = {};
    char blendKey[4] = {};
    uint8_t opacity = 255;
    uint8_t clipping = 0;
    uint8_t flags = 0;
    Span maskData;
    Span blendingRanges;
    uint64_t extraPosition = 0;  // of the extra data after its length word
    uint32_t extraLength = 0;
    std::string name;            // the stored bytes
    int32_t layerId = -1;
    std::string unicodeName;     // UTF-8
    bool hasUnicodeName = false;
    bool effects = false;
    int32_t adjustmentKind = -1;
    LayerMask mask;
};

struct MergedChannel {
    Span rowCounts;              // run-length: the channel's part of the row-count table
    Span data;
    std::string alphaName;       // stored bytes
    bool hasAlphaName = false;
    std::string unicodeAlphaName;
    bool hasUnicodeAlphaName = false;
    int32_t alphaId = -1;
};

struct PsdFile {
    std::string path;
    std::unique_ptr<InputFile> file;
    int status = kOk;

    bool saveBegun = false;
    bool headerRead = false;
    bool sectionsLocated = false;
    bool resourcesRead = false;
    bool layersRead = false;
    bool mergedLocated = false;
    bool resolutionPresent = false;
    bool mergedTransparency = false;
    bool alphaNames = false;
    bool unicodeAlphaNames = false;
    bool alphaIds = false;

    // The header. fileMode is the file's numbering; baseChannels that of the mode.
    int32_t width = 0, height = 0, depth = 0, fileMode = 0, channels = 0, baseChannels = 0;

    Span colourData, imageResources, layerAndMask, layerInformation, globalMask, imageData;
    std::vector<Resource> resources;
    uint32_t xResolution = 0, yResolution = 0;   // 16.16 dots per inch
    int32_t activeLayer = -1;
    int32_t documentIdSeed = -1;

    std::vector<Layer> layers;
    std::vector<MergedChannel> merged;
    int mergedCompression = -1;

    int32_t saveVersion = 6;
    int32_t saveFlags = 0;
    int saveCompression = 1;
    int32_t layerCount = 0;      // when saving: the layers the callbacks are asked for
};

// File mode to interface mode (PIXKIT_PSD_ numbering, -1 for the rest) and the mode's base
// channel count (0 for modes without one: every channel is then an extra channel).
int InterfaceMode(int32_t fileMode);
int BaseChannelsOf(int32_t fileMode);

// The handle registry. Find answers null for anything that is not a live object.
PsdHandle Register(std::unique_ptr<PsdFile> object);
PsdFile *Find(PsdHandle handle);
std::unique_ptr<PsdFile> Unregister(PsdHandle handle);

// Keeps the status in the object and the error record, and returns its result.
int Fail(PsdFile &object, int status, const char *where);

// Parses the file into a fresh object (the reader's part); the status of the first failure.
int Parse(PsdFile &object, const char *fileName);

// The blend-key table: the program's blend code of a key (-1 when unknown), and the key
// written for a code (the first key of the table that reads as it; "diff" for subtract, four
// spaces for a code without a key).
int BlendCodeOfKey(const char key[4]);
const char *KeyOfBlendCode(int code);

// Runs an export's body, turning exceptions into results: out of memory 3, LibraryError 9
// (its status kept), anything else 8.
template <class Body>
int Guarded(PsdFile *object, const char *where, Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc &) {
        if (object != nullptr)
            return Fail(*object, kNoMemory, where);
        SetError(PIXKIT_NO_MEMORY, "%s: out of memory", where);
        return PIXKIT_NO_MEMORY;
    } catch (const LibraryError &error) {
        if (object != nullptr)
            object->status = error.status;
        SetError(error.status, "%s: library exception (status %d)", where, error.status);
        return PIXKIT_LIBRARY_EXCEPTION;
    } catch (...) {
        SetError(PIXKIT_EXCEPTION, "%s: unexpected exception", where);
        return PIXKIT_EXCEPTION;
    }
}

} // namespace pixkit::psd
