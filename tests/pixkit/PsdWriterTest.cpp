// The PSD writer judged by the bytes it writes, taken apart by the tests' own walker: header,
// resources by save version, layer records (blend keys, names, masks, extra information),
// channel data raw and PackBits, and the merged image.
#include "PsdWriterDocument.h"
#include "PsdWriterWalker.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace pixkit_test;

// Saves the document and decodes the file with the tests' walker. It uses EXPECT, not ASSERT,
// because gtest's fatal assertions cannot be used in a function that returns a value. A save
// failure is reported together with the library's message.
WalkedPsd SaveAndWalk(TestDocument &document, const std::string &path)
{
    EXPECT_EQ(SaveDocument(document, path), 0) << gdllGetExtInfo(0)->message;
    return WalkPsd(ReadWholeFile(path));
}

// The string's bytes without any terminator, for comparing against names and text stored in
// resources.
Bytes Text(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

// Checks the header and the merged image for both compressions, 0 (raw) and 1 (PackBits), with the
// same document each time.
TEST(PsdWriterDocument, HeaderAndMergedImageInBothCompressions)
{
    ScratchFolder folder;
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        // Three base channels plus one extra channel give the header's 4 channels and colour mode
        // 3.
        TestDocument document = MakeDocument(13, 7, true, 1);
        document.compression = compression;
        // With mergedTransparency set, the two layers are stored as a count of -2, as the comment
        // on the check below records.
        document.info.mergedTransparency = 1;
        AddLayer(document, 0, 0, 13, 7, "one");
        AddLayer(document, 2, 1, 5, 4, "two");
        // A merged channel longer than the image: only width x height bytes are written.
        document.merged[1].resize(document.merged[1].size() + 50, 0xEE);
        const WalkedPsd psd = SaveAndWalk(document, folder.File("doc.psd"));
        EXPECT_EQ(psd.channels, 4);
        EXPECT_EQ(psd.width, 13u);
        EXPECT_EQ(psd.height, 7u);
        EXPECT_EQ(psd.depth, 8);
        EXPECT_EQ(psd.mode, 3);
        EXPECT_EQ(psd.storedLayerCount, -2);   // negative: the first extra channel is transparency
        EXPECT_EQ(psd.globalMaskLength, 0u);
        EXPECT_EQ(psd.mergedCompression, compression);
        ASSERT_EQ(psd.merged.size(), 4u);
        for (size_t c = 0; c < 4; ++c) {
            // The expectation is cut to 13 * 7 = 91 bytes, so the 50 extra 0xEE bytes appended to
            // channel 1 must not reach the file.
            const Bytes expected(document.merged[c].begin(), document.merged[c].begin() + 13 * 7);
            EXPECT_EQ(psd.merged[c], expected) << "channel " << c;
        }
    }
}

// Passing false to MakeDocument gives a one-channel document, written as mode 1, whose single
// merged channel is kept as given.
TEST(PsdWriterDocument, GreyscaleHeader)
{
    ScratchFolder folder;
    TestDocument document = MakeDocument(3, 2, false);
    const WalkedPsd psd = SaveAndWalk(document, folder.File("grey.psd"));
    EXPECT_EQ(psd.channels, 1);
    EXPECT_EQ(psd.mode, 1);
    EXPECT_EQ(psd.merged.at(0), document.merged[0]);
}

// Checks a document without layers: it still has a merged image of 3 channels, and the
// layer-and-mask section length is 0. Resource 1026 is present but empty, while the Contents test
// shows two layers giving 4 zero bytes, 2 per layer.
TEST(PsdWriterDocument, NoLayersGiveAnEmptyLayerSectionAndStillAMergedImage)
{
    ScratchFolder folder;
    for (int compression : {0, 1}) {
        TestDocument document = MakeDocument(5, 4, true);
        document.compression = compression;
        const WalkedPsd psd = SaveAndWalk(document, folder.File("flat.psd"));
        EXPECT_EQ(psd.layerAndMaskLength, 0u);
        EXPECT_TRUE(psd.layers.empty());
        ASSERT_EQ(psd.merged.size(), 3u);
        EXPECT_EQ(psd.merged[2], document.merged[2]);
        const WalkedResource *groups = psd.Resource(1026);
        ASSERT_NE(groups, nullptr);
        EXPECT_EQ(groups->size, 0u);
    }
}

// Past the writer's buffer, length words are patched by seeking back into the file.
TEST(PsdWriterDocument, LengthsPatchedAfterTheBytesWentToTheFile)
{
    ScratchFolder folder;
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        // The first layer's channels are 700 * 520 = 364000 bytes each. That is enough for the
        // section lengths to be written after the data, as the comment above describes.
        TestDocument document = MakeDocument(700, 520, true);
        document.compression = compression;
        AddLayer(document, 0, 0, 700, 520, "big");
        // The second layer has the same size but is shifted 10 pixels up and left, so part of it
        // lies outside the canvas.
        AddLayer(document, -10, -10, 690, 510, "big too");
        const WalkedPsd psd = SaveAndWalk(document, folder.File("big.psd"));
        ASSERT_EQ(psd.layers.size(), 2u);
        // Every channel of both layers must come back intact. A wrongly patched length would make
        // the walker read across channel or section boundaries.
        for (size_t i = 0; i < 2; ++i)
            for (size_t c = 0; c < 4; ++c)
                EXPECT_EQ(psd.layers[i].channels.at(c).pixels, document.layers[i].data[c]) << i << " " << c;
        // The merged image after the layer section must also be intact, which shows the patched
        // section length points past the layer data exactly.
        EXPECT_EQ(psd.merged.at(2), document.merged[2]);
    }
}

// Checks the PsdChannel each callback receives: its layer and channel indexes, its rectangle, its
// channel id and its names.
TEST(PsdWriterCallbacks, AskedWithTheChannelsTheyDescribe)
{
    // Two extra channels plus transparency give a merged image of five channels: three base ones
    // followed by the two extras.
    TestDocument document = MakeDocument(8, 6, true, 2);
    document.info.mergedTransparency = 1;
    document.info.hasAlphaNames = document.info.hasUnicodeAlphaNames = document.info.hasAlphaIds = 1;
    document.alphaNames = {"a1", "a2"};
    document.unicodeAlphaNames = {"u1", "u2"};
    document.alphaIds = {5, 6};
    TestLayer &one = AddLayer(document, -2, -1, 5, 4, "one");
    one.hasUnicodeName = true;
    one.unicodeName = "\xe3\x83\xaf\xe3\x83\xb3";
    TestLayer &two = AddLayer(document, 1, 1, 6, 5, "two");
    two.record.maskPresent = 1;
    two.record.maskLeft = 0;
    two.record.maskTop = -1;
    two.record.maskRight = 3;
    two.record.maskBottom = 1;
    // Layer two gets a fifth channel with id -2. Its 3x2 data matches the mask rectangle, from
    // left 0, top -1 to right 3, bottom 1.
    two.channelIds.push_back(-2);
    two.data.push_back(Pattern(3, 2, 1, 1, 1));
    ScratchFolder folder;
    ASSERT_EQ(SaveDocument(document, folder.File("asked.psd")), 0);

    // 9 = 4 channels of layer one + 5 of layer two. Both the channel-id and the layer-data
    // callbacks are asked once per channel, layer by layer, in order.
    ASSERT_EQ(document.channelIdAsked.size(), 9u);
    ASSERT_EQ(document.layerDataAsked.size(), 9u);
    for (size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // The first four calls belong to layer 0 and the remaining five to layer 1.
        const size_t layerIndex = k < 4 ? 0 : 1;
        const PsdLayerInfo &r = document.layers[layerIndex].record;
        const PsdChannel &id = document.channelIdAsked[k].channel;
        EXPECT_EQ(id.layerIndex, int32_t(layerIndex));
        EXPECT_EQ(id.channelIndex, int32_t(k < 4 ? k : k - 4));
        EXPECT_EQ((std::array{id.x, id.y, id.width, id.height}),
                  (std::array{r.left, r.top, r.right - r.left, r.bottom - r.top}));
        // Each call carries its layer's name. Only layer one set a Unicode name, so layer two's
        // calls must carry none.
        EXPECT_EQ(document.channelIdAsked[k].name, std::string(r.name));
        EXPECT_EQ(document.channelIdAsked[k].unicodeName,
                  layerIndex == 0 ? std::optional<std::string>("\xe3\x83\xaf\xe3\x83\xb3") : std::nullopt);
        const PsdChannel &data = document.layerDataAsked[k].channel;
        // The data call reports the id that the id call returned for the same channel index.
        EXPECT_EQ(data.channelId, document.layers[layerIndex].channelIds[id.channelIndex]);
        // The layer has no compression of its own, so the data call reports the document's
        // compression, 1.
        EXPECT_EQ(data.compression, 1);
        const bool mask = data.channelId == -2;   // the mask channel covers the mask's rectangle
        EXPECT_EQ((std::array{data.x, data.y, data.width, data.height}),
                  mask ? (std::array{0, -1, 3, 2}) : (std::array{r.left, r.top, r.right - r.left, r.bottom - r.top}));
    }

    ASSERT_EQ(document.extraChannelAsked.size(), 2u);
    // The extra-channel callback is asked once per extra channel. Its channelIndex continues after
    // the three base channels, as 3 and 4.
    EXPECT_EQ(document.extraChannelAsked[0].channel.channelIndex, 3);
    EXPECT_EQ(document.extraChannelAsked[1].channel.channelIndex, 4);

    const int32_t mergedIds[] = {0, 1, 2, -1, -2};   // -1: the first extra channel is transparency
    ASSERT_EQ(document.mergedDataAsked.size(), 5u);
    for (size_t c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const AskedChannel &asked = document.mergedDataAsked[c];
        EXPECT_EQ(asked.channel.channelIndex, int32_t(c));
        EXPECT_EQ(asked.channel.channelId, mergedIds[c]);
        EXPECT_EQ((std::array{asked.channel.x, asked.channel.y, asked.channel.width, asked.channel.height}),
                  (std::array{0, 0, 8, 6}));
        // The base channels have no names; the extra channels carry their alpha name and Unicode
        // name, in order.
        EXPECT_EQ(asked.name, c < 3 ? std::nullopt : std::optional<std::string>(document.alphaNames[c - 3]));
        EXPECT_EQ(asked.unicodeName, c < 3 ? std::nullopt : std::optional<std::string>(document.unicodeAlphaNames[c - 3]));
    }
}

// Checks how blend keys are written. A non-blank key in the record is written as given: code 0
// with "diss" gives "diss", while code 0 with a blank key gives "mul ". A blank key is filled from
// the code. Codes without a key, 22 and -1 here, leave four spaces.
TEST(PsdWriterLayers, BlendKeys)
{
    const struct {
        int16_t code;
        const char *key;   // the record's key field
        const char *written;
    } cases[] = {
        {2, "    ", "diff"},  // subtract has no key of its own
        {8, "    ", "diff"},  {3, "diss", "diss"}, {0, "diss", "diss"}, {3, "norm", "norm"},
        {18, "    ", "lbrn"}, {1, "    ", "lddg"}, {0, "    ", "mul "}, {4, "    ", "scrn"},
        {13, "    ", "div "}, {21, "    ", "pLit"}, {22, "    ", "    "}, {-1, "    ", "    "},
    };
    TestDocument document = MakeDocument(4, 4, true);
    for (const auto &c : cases) {
        // One 2x2 layer per case, with the blend code passed as AddLayer's extra argument.
        TestLayer &layer = AddLayer(document, 0, 0, 2, 2, "layer", c.code);
        // Four bytes are copied, so the key field holds exactly the four characters and no
        // terminator.
        std::memcpy(layer.record.blendKey, c.key, 4);
    }
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("blend.psd"));
    ASSERT_EQ(psd.layers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(psd.layers[i].blendKey, cases[i].written) << "code " << cases[i].code;
}

// Names are written as a length byte, the name's bytes, then padding to a multiple of four. ""
// takes 1 byte, padded to 4. "abcd" takes 5, padded to 8. 254 bytes take 255, padded to 256. 255
// bytes take exactly 256.
TEST(PsdWriterLayers, NamesArePascalStringsPaddedToFourBytes)
{
    // The six non-ASCII bytes must pass through unchanged: 1 + 6 = 7, padded to 8.
    const std::string cp932 = "\x93\xfa\x96\x7b\x8c\xea";   // three double-byte characters
    const struct {
        std::string name;
        std::string written;
        size_t bytes;   // length byte, name and padding
    } cases[] = {
        {"", "", 4},
        {"abc", "abc", 4},
        {"abcd", "abcd", 8},
        {cp932, cp932, 8},
        {std::string(254, 'n'), std::string(254, 'n'), 256},
        {std::string(255, 'n'), std::string(255, 'n'), 256},
    };
    TestDocument document = MakeDocument(4, 4, true);
    for (const auto &c : cases)
        AddLayer(document, 0, 0, 1, 1, c.name);
    // A record whose name field holds 256 bytes and no terminator: cut at 255.
    TestLayer &full = AddLayer(document, 0, 0, 1, 1, "");
    // The name field is filled with 'f' to its end with no terminator, so the writer must stop at
    // the field's size and not read beyond it.
    std::memset(full.record.name, 'f', sizeof full.record.name);
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("names.psd"));
    // One walked layer for each case, plus the unterminated one.
    ASSERT_EQ(psd.layers.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(psd.layers[i].name, cases[i].written) << i;
        EXPECT_EQ(psd.layers[i].nameBytes, cases[i].bytes) << i;
    }
    EXPECT_EQ(psd.layers.back().name, std::string(255, 'f'));
}

// Checks that layer record fields come back as given, and what is written when the caller leaves
// them at their defaults.
TEST(PsdWriterLayers, RecordFields)
{
    TestDocument document = MakeDocument(8, 6, true);
    // The rectangle starts above and left of the canvas, so the negative edges must be stored as
    // signed values.
    TestLayer &offset = AddLayer(document, -3, -2, 4, 5, "offset");
    offset.record.opacity = 128;
    offset.record.flags = 0x03;   // transparency protected and hidden
    TestLayer &masked = AddLayer(document, 1, 1, 6, 5, "masked");
    masked.record.maskPresent = 1;
    masked.record.maskFlags = 0x02;
    masked.record.maskLeft = 0;
    masked.record.maskTop = -1;
    masked.record.maskRight = 3;
    masked.record.maskBottom = 1;
    masked.record.layerId = 42;
    masked.channelIds.push_back(-2);
    masked.data.push_back(Pattern(3, 2, 9, 11, 1));
    // Layer two supplies its own 8 bytes of blending ranges instead of the default ones.
    masked.customRanges = true;
    masked.ranges = {1, 2, 3, 4, 5, 6, 7, 8};
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("fields.psd"));
    ASSERT_EQ(psd.layers.size(), 2u);

    const WalkedLayer &a = psd.layers[0];
    EXPECT_EQ(a.left, -3);
    EXPECT_EQ(a.top, -2);
    EXPECT_EQ(a.right, 4);
    EXPECT_EQ(a.bottom, 5);
    EXPECT_EQ(a.opacity, 128);
    EXPECT_EQ(a.flags, 0x03);
    EXPECT_EQ(a.clipping, 0);
    EXPECT_EQ(a.filler, 0);
    EXPECT_TRUE(a.mask.empty());
    // Without custom ranges, ten groups of 0, 0, 255, 255 are written, 40 bytes in all.
    Bytes defaultRanges;
    for (int i = 0; i < 10; ++i)
        defaultRanges.insert(defaultRanges.end(), {0, 0, 255, 255});
    EXPECT_EQ(a.ranges, defaultRanges);
    EXPECT_EQ(a.Record("lyid"), nullptr);   // no id above 0

    const WalkedLayer &b = psd.layers[1];
    // maskTop -1 appears as four 0xFF bytes. maskFlags 0x02 is at offset 17, with two zero bytes
    // after it to finish the 20.
    const Bytes mask = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0x02, 0, 0};
    EXPECT_EQ(b.mask, mask);   // top, left, bottom, right, default colour, flags, padding
    EXPECT_EQ(b.ranges, masked.ranges);
    const WalkedRecord *id = b.Record("lyid");
    ASSERT_NE(id, nullptr);
    // layerId 42 is written as a big-endian 32-bit value.
    EXPECT_EQ(id->data, (Bytes{0, 0, 0, 42}));
    ASSERT_EQ(b.channels.size(), 5u);
    EXPECT_EQ(b.channels[4].id, -2);
    EXPECT_EQ(b.channels[4].pixels, masked.data[4]);   // walked with the mask's rectangle
}

// Checks that the Unicode name record counts its zero terminator. The record holds a 32-bit count
// of UTF-16 units, then the units, so its length is 4 + 2n. The empty name gives n = 1 and length
// 6. The character outside the basic plane becomes a surrogate pair, so n = 3 and length 10.
TEST(PsdWriterLayers, UnicodeNameCountsItsTerminator)
{
    const struct {
        const char *utf8;
        std::vector<uint16_t> characters;
    } cases[] = {
        {"", {0}},
        {"ab", {'a', 'b', 0}},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", {0x65E5, 0x672C, 0x8A9E, 0}},
        {"\xf0\x9f\x8e\xa8", {0xD83C, 0xDFA8, 0}},   // outside the basic plane: a surrogate pair
    };
    TestDocument document = MakeDocument(4, 4, true);
    for (const auto &c : cases) {
        TestLayer &layer = AddLayer(document, 0, 0, 1, 1, "x");
        layer.unicodeName = c.utf8;
        layer.hasUnicodeName = true;
    }
    // A layer that does not set hasUnicodeName must get no luni record at all.
    AddLayer(document, 0, 0, 1, 1, "none");
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("luni.psd"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const WalkedRecord *luni = psd.layers.at(i).Record("luni");
        ASSERT_NE(luni, nullptr);
        const size_t n = cases[i].characters.size();
        EXPECT_EQ(luni->length, 4 + 2 * n);
        EXPECT_EQ(BigEndian32(luni->data, 0), n);
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(BigEndian16(luni->data, 4 + 2 * k), cases[i].characters[k]);
    }
    EXPECT_EQ(psd.layers.back().Record("luni"), nullptr);
}

// Caller records of odd length get one zero byte of padding, and the stated length includes it. 3
// bytes become {1, 2, 3, 0} and 1 byte becomes {9, 0}; even and empty records stay as given.
TEST(PsdWriterLayers, CallerInformationOfOddLengthIsPaddedToEven)
{
    TestDocument document = MakeDocument(4, 4, true);
    TestLayer &layer = AddLayer(document, 0, 0, 2, 2, "info");
    layer.information = {{"abcd", {1, 2, 3}}, {"efgh", {4, 5, 6, 7}}, {"none", {}}, {"ijkl", {9}}};
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("info.psd"));
    const auto &records = psd.layers.at(0).records;
    // If the stated lengths left the padding out, the walker would lose its place and find a
    // different number of records.
    ASSERT_EQ(records.size(), 4u);   // the walker steps by the stated lengths
    const struct {
        const char *key;
        Bytes data;
    } expected[] = {{"abcd", {1, 2, 3, 0}}, {"efgh", {4, 5, 6, 7}}, {"none", {}}, {"ijkl", {9, 0}}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].key, expected[i].key);
        EXPECT_EQ(records[i].data, expected[i].data);
    }
}

// Checks channel data for both document compressions. The layers lie inside the canvas, partly
// outside it, or have zero width or height. One layer uses the other compression.
TEST(PsdWriterLayers, ChannelDataRawAndPackBitsWithTheirLengths)
{
    ScratchFolder folder;
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        TestDocument document = MakeDocument(9, 8, true);
        document.compression = compression;
        AddLayer(document, 0, 0, 9, 8, "full");
        AddLayer(document, -4, 3, 2, 11, "outside");
        TestLayer &other = AddLayer(document, 1, 1, 4, 3, "other compression");
        // A layer's own compression, when it is 0 or above, overrides the document's. This layer
        // takes 1 when the document uses 0, and 0 when it uses 1.
        other.compression = 1 - compression;
        AddLayer(document, 3, 3, 3, 7, "empty");   // zero width
        AddLayer(document, 3, 3, 5, 3, "flat");    // zero height
        const WalkedPsd psd = SaveAndWalk(document, folder.File("data.psd"));
        ASSERT_EQ(psd.layers.size(), document.layers.size());
        for (size_t i = 0; i < psd.layers.size(); ++i) {
            // A negative layer compression means "use the document's", which is how the expected
            // value is chosen.
            const int expected = document.layers[i].compression >= 0 ? document.layers[i].compression : compression;
            // Even zero-width and zero-height layers keep all four channels, each with its id and
            // compression word.
            ASSERT_EQ(psd.layers[i].channels.size(), 4u);
            for (size_t c = 0; c < 4; ++c) {
                const WalkedChannel &channel = psd.layers[i].channels[c];
                EXPECT_EQ(channel.id, document.layers[i].channelIds[c]);
                EXPECT_EQ(channel.compression, expected) << "layer " << i;
                EXPECT_EQ(channel.pixels, document.layers[i].data[c]) << "layer " << i << " channel " << c;
            }
        }
    }
}

// Checks that the layer information length is padded to even. The one raw channel takes 2 + 9 = 11
// bytes, an odd total.
TEST(PsdWriterLayers, LayerInformationOfOddLengthIsPaddedToEven)
{
    TestDocument document = MakeDocument(4, 4, false);
    document.compression = 0;
    TestLayer &layer = AddLayer(document, 0, 0, 3, 3, "odd");   // 2 + 9 bytes of channel data
    layer.channelIds = {0};
    layer.data = {Pattern(3, 3, 1, 1, 1)};
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("odd.psd"));
    EXPECT_EQ(psd.layerInformationLength % 2, 0u);
    // The padding must not disturb the channel's data.
    EXPECT_EQ(psd.layers.at(0).channels.at(0).pixels, layer.data[0]);
}

// Each case is the single row of a one-channel layer, written with PackBits.
TEST(PsdWriterPackBits, EdgeCases)
{
    // n copies of one byte: a run.
    auto repeat = [](size_t count, uint8_t byte) { return Bytes(count, byte); };
    auto counting = [](size_t from, size_t to) {   // from, from + 1, ... : no two neighbours equal
        Bytes row;
        for (size_t i = from; i < to; ++i)
            row.push_back(static_cast<uint8_t>(i));
        return row;
    };
    // Concatenates its parts, to build rows and encodings from pieces.
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes &part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Each row is PackBits-encoded. A header h from 0 to 127 means h + 1 literal bytes follow. A
    // header from 129 to 255, read as signed (-127 to -1), repeats the next byte 1 - h times. So
    // 255 means a run of 2, 129 a run of 128, and 254 a run of 3. Runs and literals are split at
    // 128 bytes: 129 equal bytes give 129,5 then 0,5, and a 129-byte literal ends with 0,128.
    const struct {
        const char *what;
        Bytes row;
        Bytes encoded;
    } cases[] = {
        {"one byte", {7}, {0, 7}},
        {"two different bytes at the row end", {7, 8}, {1, 7, 8}},
        {"two equal bytes", {7, 7}, {255, 7}},
        {"a lone byte after a run", {7, 7, 8}, {255, 7, 0, 8}},
        {"a literal ends before a pair", {1, 2, 3, 3, 3}, {1, 1, 2, 254, 3}},
        {"128 equal bytes", repeat(128, 5), {129, 5}},
        {"129 equal bytes", repeat(129, 5), {129, 5, 0, 5}},
        {"130 equal bytes", repeat(130, 5), {129, 5, 255, 5}},
        {"257 equal bytes", repeat(257, 5), {129, 5, 129, 5, 0, 5}},
        {"128-byte literal", counting(0, 128), join({{127}, counting(0, 128)})},
        {"129-byte literal", counting(0, 129), join({{127}, counting(0, 128), {0, 128}})},
        {"256-byte literal", counting(0, 256), join({{127}, counting(0, 128), {127}, counting(128, 256)})},
        {"literal, run, literal", join({counting(0, 3), repeat(4, 9), counting(20, 22)}),
         join({{2}, counting(0, 3), {253, 9}, {1}, counting(20, 22)})},
    };
    // Rows up to 257 bytes wide go into layers far wider than the 4x4 canvas, which the writer
    // accepts.
    TestDocument document = MakeDocument(4, 4, false);
    for (const auto &c : cases) {
        // Each layer is one row high and exactly as wide as its row.
        TestLayer &layer = AddLayer(document, 0, 0, static_cast<int32_t>(c.row.size()), 1, c.what);
        layer.channelIds = {0};
        layer.data = {c.row};
    }
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("packbits.psd"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const WalkedChannel &channel = psd.layers.at(i).channels.at(0);
        EXPECT_EQ(channel.stored, cases[i].encoded) << cases[i].what;
        // One row, so there is one row count, equal to the encoded length.
        EXPECT_EQ(channel.rowCounts, std::vector<uint16_t>{static_cast<uint16_t>(cases[i].encoded.size())});
    }
}

// Literals and runs of every length up to 24, so that the pair ending a literal and the byte
// ending a run fall at every place of the eight-byte words the encoder scans.
TEST(PsdWriterPackBits, PiecesEndAtEveryOffset)
{
    std::vector<Bytes> rows, expected;
    // Row n (1 to 24) is the literal 0..n-1 followed by 200, 200, 201, 202. It encodes as header n
    // - 1, the literal, a run 255,200 and a literal 1,201,202. That gives 47 rows in all.
    for (uint8_t n = 1; n <= 24; ++n) {
        Bytes literal, encoded{static_cast<uint8_t>(n - 1)};
        for (uint8_t i = 0; i < n; ++i)
            literal.push_back(i);
        encoded.insert(encoded.end(), literal.begin(), literal.end());
        literal.insert(literal.end(), {200, 200, 201, 202});
        encoded.insert(encoded.end(), {255, 200, 1, 201, 202});
        rows.push_back(literal);
        expected.push_back(encoded);
        // A run needs at least two bytes, so run rows start at n = 2. The header 1 - n wraps as
        // uint8: n = 2 gives 255, and n = 24 gives 233.
        if (n >= 2) {
            Bytes run(n, 5);
            run.insert(run.end(), {50, 51, 52});
            rows.push_back(run);
            expected.push_back({static_cast<uint8_t>(1 - n), 5, 2, 50, 51, 52});
        }
    }
    TestDocument document = MakeDocument(4, 4, false);
    for (const Bytes &row : rows) {
        TestLayer &layer = AddLayer(document, 0, 0, static_cast<int32_t>(row.size()), 1, "row");
        layer.channelIds = {0};
        layer.data = {row};
    }
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("offsets.psd"));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(psd.layers.at(i).channels.at(0).stored, expected[i]) << "row " << i;
}

// Rows built to cost the most (lone bytes between pairs, literals of every length around the
// 128-byte boundary) decode to themselves and never take more than twice their width, up to
// the widest layer the writer accepts.
TEST(PsdWriterPackBits, CostliestRowsStayWithinTwiceTheirWidth)
{
    // Builds rows of the shape "lone byte, pair" from values 2k and 2k+1: 0, 1, 1, 2, 3, 3, ...
    auto lonesBetweenPairs = [](size_t width) {
        Bytes row(width);
        for (size_t i = 0; i < width; ++i)
            row[i] = static_cast<uint8_t>(i % 3 == 0 ? 2 * (i / 3) : 2 * (i / 3) + 1);
        return row;   // a, b, b, c, d, d, ...
    };
    // Neighbours differ by 7, or by 8 where i crosses a multiple of 256, and never by 0 mod 256.
    // So no two neighbours are equal and the whole row is one long literal.
    auto literal = [](size_t width) {
        Bytes row(width);
        for (size_t i = 0; i < width; ++i)
            row[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
        return row;
    };
    TestDocument document = MakeDocument(4, 4, false);
    std::vector<Bytes> rows;
    // The widths straddle the one- and two-piece boundaries at 128 and 256, and reach the 30000
    // maximum.
    for (size_t width : {1u, 2u, 3u, 4u, 5u, 127u, 128u, 129u, 130u, 255u, 256u, 257u, 30000u}) {
        rows.push_back(lonesBetweenPairs(width));
        rows.push_back(literal(width));
    }
    for (const Bytes &row : rows) {
        TestLayer &layer = AddLayer(document, 0, 0, static_cast<int32_t>(row.size()), 1, "row");
        layer.channelIds = {0};
        layer.data = {row};
    }
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("costly.psd"));
    for (size_t i = 0; i < rows.size(); ++i) {
        const WalkedChannel &channel = psd.layers.at(i).channels.at(0);
        EXPECT_EQ(channel.pixels, rows[i]) << i;
        // A one-byte row costs exactly 2 bytes, header plus byte, which is why the bound is twice
        // the width and not less.
        EXPECT_LE(channel.rowCounts.at(0), 2 * rows[i].size()) << "width " << rows[i].size();
    }
}

// Checks which resources and which layer extras appear for each save version. Versions 3 and 4
// write no luni, lyid or caller records. Version 4 adds 1033. From version 5, 1044, 1045 and 1036
// appear in place of 1033, and version 6 adds 1053. Version 7 matches 6. The order is compared
// too, with the caller's 4000 last.
TEST(PsdWriterResources, BySaveVersion)
{
    const struct {
        int version;
        std::vector<int> ids;
        bool layerExtras;   // luni, lyid and the caller's records
    } cases[] = {
        {3, {1005, 1006, 1007, 1024, 1026, 4000}, false},
        {4, {1005, 1006, 1007, 1024, 1026, 1033, 4000}, false},
        {5, {1005, 1006, 1007, 1024, 1026, 1044, 1045, 1036, 4000}, true},
        {6, {1005, 1006, 1007, 1024, 1026, 1044, 1045, 1053, 1036, 4000}, true},
        {7, {1005, 1006, 1007, 1024, 1026, 1044, 1045, 1053, 1036, 4000}, true},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        TestDocument document = MakeDocument(6, 4, true, 2);
        document.saveVersion = c.version;
        document.info.activeLayer = 0;
        document.info.documentIdSeed = 9;
        document.info.hasAlphaNames = document.info.hasUnicodeAlphaNames = document.info.hasAlphaIds = 1;
        document.alphaNames = {"a", "b"};
        document.unicodeAlphaNames = {"a", "b"};
        document.alphaIds = {11, 12};
        // A 2x2, 24-bit thumbnail is supplied to every version, so whether it is written depends
        // only on the version.
        document.thumbnailHeader = MakeHeader(2, 2, 24);
        document.thumbnailPixels = PatternPixels(2, 2, 24, 3);
        document.resources = {{4000, "", {1, 2}}};
        TestLayer &layer = AddLayer(document, 0, 0, 2, 2, "layer");
        layer.hasUnicodeName = true;
        layer.unicodeName = "layer";
        layer.record.layerId = 3;
        layer.information = {{"cust", {1, 2}}};
        const WalkedPsd psd = SaveAndWalk(document, folder.File("version.psd"));
        EXPECT_EQ(psd.ResourceIds(), c.ids);
        const WalkedLayer &walked = psd.layers.at(0);
        EXPECT_EQ(walked.Record("luni") != nullptr, c.layerExtras);
        EXPECT_EQ(walked.Record("lyid") != nullptr, c.layerExtras);
        EXPECT_EQ(walked.Record("cust") != nullptr, c.layerExtras);
    }
}

TEST(PsdWriterResources, Contents)
{
    TestDocument document = MakeDocument(6, 4, true, 2);
    document.info.xDpi = 350;
    document.info.yDpi = 72;
    document.info.activeLayer = 1;
    document.info.documentIdSeed = 77;
    document.info.mergedTransparency = 1;
    document.info.hasAlphaNames = document.info.hasUnicodeAlphaNames = document.info.hasAlphaIds = 1;
    document.alphaNames = {"Alpha 1", std::string(300, 'z')};
    document.unicodeAlphaNames = {"\xe9\x80\x8f\xe6\x98\x8e", ""};
    document.alphaIds = {21, -5};
    document.resources = {{4000, "odd", {1, 2, 3}}, {4001, "", {}}};
    AddLayer(document, 0, 0, 2, 2, "one");
    AddLayer(document, 0, 0, 2, 2, "two");
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("resources.psd"));
    // The writer's own resources, those below 4000, carry empty names.
    for (const WalkedResource &resource : psd.resources) {
        if (resource.id < 4000) {
            EXPECT_EQ(resource.name, "") << resource.id;
        }
    }

    const Bytes resolution = {0x01, 0x5E, 0, 0, 0, 1, 0, 1, 0, 0x48, 0, 0, 0, 1, 0, 1};
    ASSERT_NE(psd.Resource(1005), nullptr);
    EXPECT_EQ(psd.Resource(1005)->data, resolution);

    // The alpha names are Pascal strings placed back to back, with no padding. The 300-character
    // name is cut to 255, with 255 as its length byte.
    Bytes names = {7};
    const Bytes alpha1 = Text("Alpha 1"), cut = Bytes(255, 'z');
    names.insert(names.end(), alpha1.begin(), alpha1.end());
    names.push_back(255);
    names.insert(names.end(), cut.begin(), cut.end());
    ASSERT_NE(psd.Resource(1006), nullptr);
    EXPECT_EQ(psd.Resource(1006)->data, names);

    // One 14-byte entry per extra channel.
    const Bytes display = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 100, 1, 0,
                           0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 50, 1, 0};
    ASSERT_NE(psd.Resource(1007), nullptr);
    EXPECT_EQ(psd.Resource(1007)->data, display);

    // activeLayer 1 is written as the 16-bit value {0, 1}.
    EXPECT_EQ(psd.Resource(1024)->data, (Bytes{0, 1}));
    // Two zero bytes per layer, for two layers.
    EXPECT_EQ(psd.Resource(1026)->data, Bytes(4, 0));
    // documentIdSeed 77 is written as a big-endian 32-bit value.
    EXPECT_EQ(psd.Resource(1044)->data, (Bytes{0, 0, 0, 77}));
    // Each Unicode name has a 32-bit count that includes its terminator. The first name counts 3:
    // two UTF-16 units and the zero. The empty name counts 1, the terminator alone.
    const Bytes unicode = {0, 0, 0, 3, 0x90, 0x0F, 0x66, 0x0E, 0, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(psd.Resource(1045)->data, unicode);
    // The alpha ids 21 and -5 are written as 32-bit big-endian values, with -5 in two's
    // complement.
    EXPECT_EQ(psd.Resource(1053)->data, (Bytes{0, 0, 0, 21, 0xFF, 0xFF, 0xFF, 0xFB}));

    // A caller resource keeps its name, and its stated size stays 3 even though its data is odd in
    // length.
    const WalkedResource *odd = psd.Resource(4000);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->name, "odd");
    EXPECT_EQ(odd->size, 3u);
    EXPECT_EQ(odd->data, (Bytes{1, 2, 3}));
    ASSERT_NE(psd.Resource(4001), nullptr);
    EXPECT_EQ(psd.Resource(4001)->size, 0u);
}

// Checks which resources are left out. xDpi 0 drops 1005, activeLayer 2 (out of range for one
// layer) drops 1024, and seed 0 drops 1044. Only 1007 and 1026 remain.
TEST(PsdWriterResources, WhatIsLeftOutWhenTheDocumentDoesNotSayIt)
{
    TestDocument document = MakeDocument(4, 4, true);
    document.info.xDpi = 0;              // no resolution
    document.info.activeLayer = 2;       // not one of the layers
    document.info.documentIdSeed = 0;    // not above 0
    AddLayer(document, 0, 0, 2, 2, "only");
    ScratchFolder folder;
    const WalkedPsd psd = SaveAndWalk(document, folder.File("bare.psd"));
    EXPECT_EQ(psd.ResourceIds(), (std::vector<int>{1007, 1026}));
    EXPECT_EQ(psd.Resource(1007)->size, 0u);   // no extra channels: still there, empty
}

} // namespace
