// A document for the PSD writer tests: header, layers, channels and extras held in memory and
// served to psdSave through its callbacks, with switches that make one callback misbehave.
#pragma once

#include "TestFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pixkit_test {

struct TestLayer {
    PsdLayerInfo record{};
    std::vector<int32_t> channelIds;
    std::vector<Bytes> data;           // per channel, as handed to the writer
    int compression = -1;              // what layerData answers; -1 keeps the document's
    std::string unicodeName;           // UTF-8; used when hasUnicodeName
    bool hasUnicodeName = false;
    std::vector<std::pair<std::string, Bytes>> information;   // extra layer information
    bool customRanges = false;
    Bytes ranges;
};

struct TestResource {
    int32_t id;
    std::string name;
    Bytes data;
};

// A channel record as a callback received it, with copies of the names it pointed at.
struct AskedChannel {
    PsdChannel channel;
    std::optional<std::string> name, unicodeName;
};

struct TestDocument {
    PsdInfo info{};
    int compression = 1;
    int saveVersion = 6;
    std::vector<TestLayer> layers;
    std::vector<Bytes> merged;         // per channel
    std::vector<std::string> alphaNames, unicodeAlphaNames;
    std::vector<int32_t> alphaIds;
    Bytes thumbnailHeader;             // empty: the thumbnail callback supplies nothing
    Bytes thumbnailPixels;
    std::vector<TestResource> resources;
    // The callback of this name ("layerRecord", "channelId", "extraChannel", "layerData",
    // "mergedData") answers zero the first time it is asked for item refuseAt (a layer,
    // or a channel counted across the whole save).
    std::string refuse;
    int refuseAt = 0;
    int calls = 0;                     // counts the refusable callbacks' calls
    size_t informationNext = 0;        // the next extra layer information record of a layer
    // What the channel callbacks were asked with, in order.
    std::vector<AskedChannel> channelIdAsked, extraChannelAsked, layerDataAsked, mergedDataAsked;
    // Changes the callback record before psdSave sees it (a callback taken away, say).
    void (*spoilCallbacks)(PsdSaveCallbacks &) = nullptr;

    // Callbacks that serve this document; user points at it.
    PsdSaveCallbacks Callbacks();
};

// A greyscale (1 channel) or RGB (3 channels) document of the given size without layers, the
// merged channels filled with a pattern, plus `extraChannels` extra channels.
TestDocument MakeDocument(int32_t width, int32_t height, bool rgb, int extraChannels = 0);

// A layer with channels -1, 0, 1, 2 (or -1, 0 for greyscale) filled with patterns seeded by
// the layer's place, blend code `blend`, opacity 255 and the given name.
TestLayer &AddLayer(TestDocument &document, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    const std::string &name, int16_t blend = 3);

// The bytes of a channel: width x height, value (x * a + y * b + seed) & 255.
Bytes Pattern(int32_t width, int32_t height, int a, int b, int seed);

// psdOpen, psdBeginSave, psdSetSaveOptions, psdSave and psdClose: the first result that is
// not 0, or 0. The error record holds the status behind a failure.
int SaveDocument(TestDocument &document, const std::string &path);

} // namespace pixkit_test
