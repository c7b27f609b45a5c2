// A small PSD walker of the writer tests, written apart from the library's reader: it takes a
// written file to pieces, insists that every stated length ends exactly where the next part
// begins, and decodes PackBits rows on its own.
#pragma once

#include "TestFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pixkit_test {

struct WalkedResource {
    int id = 0;
    std::string name;
    uint32_t size = 0;         // as stated
    Bytes data;
};

struct WalkedChannel {
    int id = 0;
    uint32_t length = 0;       // stated in the channel list, compression word included
    int compression = -1;
    Bytes stored;              // raw: the pixels; PackBits: the rows after the row-count table
    std::vector<uint16_t> rowCounts;
    Bytes pixels;              // decoded: width x height of the channel's rectangle
};

struct WalkedRecord {
    std::string key;
    uint32_t length = 0;
    Bytes data;
};

struct WalkedLayer {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<WalkedChannel> channels;
    std::string blendKey;
    uint8_t opacity = 0, clipping = 0, flags = 0, filler = 0;
    Bytes mask;                // the mask data, without its length word
    Bytes ranges;
    std::string name;
    size_t nameBytes = 0;      // length byte, name and padding
    std::vector<WalkedRecord> records;
    const WalkedRecord *Record(const std::string &key) const;
};

struct WalkedPsd {
    uint16_t channels = 0, depth = 0, mode = 0;
    uint32_t width = 0, height = 0;
    std::vector<WalkedResource> resources;
    uint32_t layerAndMaskLength = 0;
    uint32_t layerInformationLength = 0;
    int16_t storedLayerCount = 0;
    uint32_t globalMaskLength = 0;
    std::vector<WalkedLayer> layers;
    int mergedCompression = -1;
    std::vector<uint16_t> mergedRowCounts;   // all channels, as stored
    std::vector<Bytes> merged;               // decoded

    const WalkedResource *Resource(int id) const;
    std::vector<int> ResourceIds() const;
};

// Throws std::runtime_error naming the offset where the file stops making sense.
WalkedPsd WalkPsd(const Bytes &file);

// Big-endian fields of a resource's or record's data.
uint16_t BigEndian16(const Bytes &bytes, size_t at);
uint32_t BigEndian32(const Bytes &bytes, size_t at);

// Decodes one PackBits row; throws unless it gives exactly `width` bytes.
Bytes UnpackRow(const uint8_t *data, size_t size, size_t width);

} // namespace pixkit_test
