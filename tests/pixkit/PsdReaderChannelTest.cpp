// Reading PSD channels and layer records from small hand-made files: PackBits rows and their
// limits, raw data, the layouts the decoder refuses, layer masks of each length, names, the
// extra channels' descriptions, and the merged image as a DIB.
#include "PsdReaderBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace psd_reader_test;
using pixkit_test::DibPair;
using pixkit_test::ScratchFolder;

// An RGB 4 x 2 document whose one layer has the given channels.
Bytes OneLayer(const std::vector<LayerChannel> &channels, uint16_t depth = 8, uint16_t mode = 3)
{
    // Mode and depth go straight into the document, so one helper serves the 8-bit RGB cases and
    // the refused layouts alike; the layer's rectangle comes out as 4 x 2, as the 8-byte sizes
    // below show.
    Document document;
    document.depth = depth;
    document.mode = mode;
    Layer layer;
    layer.channels = channels;
    document.layerInformation = LayerInformation({layer});
    // The merged image always has three planes of 8 * depth / 8 bytes, whatever the mode says: one
    // byte a sample for the 4 x 2 pixels at depth 8, two at depth 16 (16 bytes).
    document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8 * depth / 8, 0)));
    return document.Build();
}

TEST(PsdReaderChannel, RunLengthRowsStayInsideTheirRowAndTheirData)
{
    // Each case is one run-length channel and the eight bytes its rectangle should decode to.
    // Headers are signed bytes: 0xFD (-3) repeats the next byte 1 - (-3) = 4 times, and 0x03
    // copies the next 4 bytes. In the second case 0xFB gives a run of 6 sevens, cut to the row's
    // 4, and the literal after it in that row is dropped rather than spilling into row 1.
    const struct {
        const char *what;
        // The channel as stored: compression word 1, a 16-bit byte count for each of the two rows,
        // then the rows. The hand-written cases break that layout: a literal of four with only 9
        // behind it, a run header with nothing to repeat, and row counts of 500 with two bytes
        // left. Decoding takes what is there and leaves zeros.
        Bytes data;
        // Always eight bytes, width 4 times height 2: row 0 fills bytes 0 to 3 and row 1 bytes 4
        // to 7. A row decodes at most 4 bytes, so 0xF9 (a run of 8) in the last row yields four
        // sixes. 0x80 is passed over, letting 0x01 copy 1, 2 and 0xFF repeat 3 twice.
        Bytes expected;
    } cases[] = {
        {"runs and literals", RunLengthData({{0xFD, 7}, {0x03, 1, 2, 3, 4}}), {7, 7, 7, 7, 1, 2, 3, 4}},
        {"a row longer than the width keeps the width",
         RunLengthData({{0xFB, 7, 0x01, 8, 9}, {0x00, 5}}), {7, 7, 7, 7, 5, 0, 0, 0}},
        {"the last row longer than the width", RunLengthData({{0x00, 5}, {0xF9, 6}}), {5, 0, 0, 0, 6, 6, 6, 6}},
        {"header 128 is skipped", RunLengthData({{0x80, 0x01, 1, 2, 0xFF, 3}, {0xFD, 4}}), {1, 2, 3, 3, 4, 4, 4, 4}},
        {"a literal cut by the end of the data", Be().U16(1).U16(2).U16(0).U8(0x03).U8(9).bytes, {9, 0, 0, 0, 0, 0, 0, 0}},
        {"a run without its byte", Be().U16(1).U16(1).U16(0).U8(0xFD).bytes, Bytes(8, 0)},
        {"row lengths beyond the data", Be().U16(1).U16(500).U16(500).U8(0xFD).U8(5).bytes, {5, 5, 5, 5, 0, 0, 0, 0}},
        {"short rows leave zeros", RunLengthData({{0x00, 1}, {0x01, 2, 3}}), {1, 0, 0, 0, 2, 3, 0, 0}},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The single layer has one channel, id 0, holding the case's data.
        Opened opened(folder, OneLayer({{0, c.data}}));
        ASSERT_EQ(opened.result(), 0);
        ReadChannel channel;
        // A last argument of 0 asks for the pixels as well as the record; with 1 only the record
        // is filled, as RecordsIndexesAndInformationOnly shows.
        ASSERT_EQ(psdReadLayerChannel(opened.handle(), &channel.record, 0), PIXKIT_OK);
        EXPECT_EQ(channel.record.compression, 1);
        // The size comes back as the rectangle's 8 bytes however many bytes the rows hold, so a
        // short or overlong row changes what is delivered, not the size.
        EXPECT_EQ(channel.record.bufferSize, 8);
        EXPECT_EQ(channel.Delivered(), c.expected);
    }
}

TEST(PsdReaderChannel, CallersBuffers)
{
    ScratchFolder folder;
    Opened opened(folder, OneLayer({{0, RunLengthData({{0xFD, 7}, {0x03, 1, 2, 3, 4}})}, {1, RawData({1, 2, 3})}}));
    ASSERT_EQ(opened.result(), 0);
    uint8_t buffer[12];
    // 0xEE marks every byte the reader does not write, so the sixth byte shows where decoding
    // stopped.
    std::memset(buffer, 0xEE, sizeof buffer);
    PsdChannel channel{};
    channel.buffer = buffer;
    // Five of the eight decoded bytes fit: row 0 gives 7, 7, 7, 7 and row 1's literal gets in one
    // byte, 1, before the buffer ends.
    channel.bufferSize = 5;
    // Decoding stops where the buffer ends.
    ASSERT_EQ(psdReadLayerChannel(opened.handle(), &channel, 0), PIXKIT_OK);
    EXPECT_EQ(channel.delivered, 5);
    EXPECT_EQ(Bytes(buffer, buffer + 6), (Bytes{7, 7, 7, 7, 1, 0xEE}));

    // A buffer with a size of zero or below is refused.
    channel.bufferSize = 0;
    EXPECT_EQ(psdReadLayerChannel(opened.handle(), &channel, 0), PIXKIT_PSD_BAD_ARGUMENT);
    channel.bufferSize = -1;
    EXPECT_EQ(psdReadLayerChannel(opened.handle(), &channel, 0), PIXKIT_PSD_BAD_ARGUMENT);

    // Raw data: the stored length, whatever the rectangle says.
    ReadChannel raw;
    // Channel 1 is raw and stores 3 bytes although the layer's rectangle covers 8; bufferSize
    // reports the 3.
    raw.record.channelIndex = 1;
    ASSERT_EQ(psdReadLayerChannel(opened.handle(), &raw.record, 0), PIXKIT_OK);
    EXPECT_EQ(raw.record.compression, 0);
    EXPECT_EQ(raw.Delivered(), (Bytes{1, 2, 3}));
    EXPECT_EQ(raw.record.bufferSize, 3);
    // The caller's buffer again, now smaller than the stored 3 bytes: 2 are delivered and the call
    // still succeeds.
    channel.channelIndex = 1;
    channel.bufferSize = 2;
    ASSERT_EQ(psdReadLayerChannel(opened.handle(), &channel, 0), PIXKIT_OK);
    EXPECT_EQ(channel.delivered, 2);
}

TEST(PsdReaderChannel, LayoutsTheDecoderDoesNotTake)
{
    // Two rows of four sevens, shared by the CMYK and Lab cases, which differ only in mode.
    const Bytes rows = RunLengthData({{0xFD, 7}, {0xFD, 7}});
    // At depth 16 a row is 4 pixels of two bytes, so 0xF9 (a run of 8) fills it exactly; raw data
    // at that depth is the one layout here that reads.
    const struct {
        const char *what;
        Bytes file;
        // What psdReadLayerChannel returns; 0 means the channel was read.
        int result;
        // The code gdllGetExtInfo(0) reports after a refusal, checked only when result is not 0.
        int status;
    } cases[] = {
        {"run-length at depth 16", OneLayer({{0, RunLengthData({{0xF9, 7}, {0xF9, 7}})}}, 16), 12, 7},
        {"run-length in CMYK", OneLayer({{0, rows}}, 8, 4), 12, 6},
        {"run-length in Lab", OneLayer({{0, rows}}, 8, 9), 12, 6},
        {"zip compression", OneLayer({{0, Be().U16(2).U8(0).bytes}}), 13, 5},
        {"raw at depth 16 is delivered as stored", OneLayer({{0, RawData(Bytes(16, 1))}}, 16), 0, 0},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Opened opened(folder, c.file);
        ASSERT_EQ(opened.result(), 0);
        ReadChannel channel;
        EXPECT_EQ(psdReadLayerChannel(opened.handle(), &channel.record, 0), c.result);
        // On refusal no buffer is left in the record.
        if (c.result != 0) {
            EXPECT_EQ(gdllGetExtInfo(0)->code, c.status);
            EXPECT_EQ(channel.record.buffer, nullptr);
        }
    }
}

TEST(PsdReaderChannel, RecordsIndexesAndInformationOnly)
{
    ScratchFolder folder;
    Document document;
    Layer layer;
    // Top 10, left 20, bottom 12, right 24: x 20, y 10, width 24 - 20 = 4, height 12 - 10 = 2.
    layer.top = 10, layer.left = 20, layer.bottom = 12, layer.right = 24;
    // Channel -1 takes the layer's rectangle and -2 the mask's.
    layer.channels = {{-1, RawData(Bytes(8, 9))}, {-2, RawData(Bytes(6, 5))}};
    // MaskData's arguments are top, left, bottom, right, flags and record length, as
    // MaskDataOfEachLength reads them back: here 11, 21, 13, 24, giving channel -2 x 21, y 11,
    // width 3, height 2.
    layer.mask = MaskData(11, 21, 13, 24, 0x02, 20);
    document.layerInformation = LayerInformation({layer});
    document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8, 0)));
    Opened opened(folder, document.Build());
    ASSERT_EQ(opened.result(), 0);

    PsdChannel record{};
    // Information only: the id, compression and rectangle are filled while buffer stays null.
    ASSERT_EQ(psdReadLayerChannel(opened.handle(), &record, 1), PIXKIT_OK);
    EXPECT_EQ(record.buffer, nullptr);
    EXPECT_EQ(record.channelId, -1);
    EXPECT_EQ(record.compression, 0);
    EXPECT_EQ((std::vector<int32_t>{record.x, record.y, record.width, record.height}), (std::vector<int32_t>{20, 10, 4, 2}));
    EXPECT_EQ(record.name, nullptr);   // the document has no alpha names
    // The same record reused with only channelIndex changed; id and rectangle come back for
    // channel 1.
    record.channelIndex = 1;
    ASSERT_EQ(psdReadLayerChannel(opened.handle(), &record, 1), PIXKIT_OK);
    EXPECT_EQ(record.channelId, -2);
    EXPECT_EQ((std::vector<int32_t>{record.x, record.y, record.width, record.height}), (std::vector<int32_t>{21, 11, 3, 2}));

    // With one layer of two channels, layer indexes 1 and -1 and channel indexes 2 and -1 all fall
    // outside; the last argument 0 would ask for data, yet the range is refused first.
    const struct {
        int layer, channel, result;
    } outOfRange[] = {{1, 0, PIXKIT_PSD_OUT_OF_RANGE}, {-1, 0, PIXKIT_PSD_OUT_OF_RANGE},
                      {0, 2, PIXKIT_PSD_OUT_OF_RANGE}, {0, -1, PIXKIT_PSD_OUT_OF_RANGE}};
    for (const auto &c : outOfRange) {
        PsdChannel bad{};
        bad.layerIndex = c.layer;
        bad.channelIndex = c.channel;
        EXPECT_EQ(psdReadLayerChannel(opened.handle(), &bad, 0), c.result) << c.layer << " " << c.channel;
    }
    // The merged image holds three planes, so index 3 is one past its last channel.
    PsdChannel merged{};
    merged.channelIndex = 3;
    EXPECT_EQ(psdReadChannel(opened.handle(), &merged), PIXKIT_PSD_OUT_OF_RANGE);
    EXPECT_EQ(psdReadLayerChannel(opened.handle(), nullptr, 0), PIXKIT_PSD_BAD_ARGUMENT);

    // The same document with no layer information: layer calls report PIXKIT_PSD_NOT_PRESENT
    // rather than out of range.
    document.layerInformation.reset();
    Opened flat(folder, document.Build(), "flat.psd");
    PsdChannel none{};
    EXPECT_EQ(psdReadLayerChannel(flat.handle(), &none, 1), PIXKIT_PSD_NOT_PRESENT);
    PsdLayerInfo info;
    EXPECT_EQ(psdGetLayerInfo(flat.handle(), 0, &info), PIXKIT_PSD_NOT_PRESENT);
}

TEST(PsdReaderChannel, MaskDataOfEachLength)
{
    const struct {
        const char *what;
        Bytes mask;
        // Whether the layer info reports a mask: only the 20-byte record with an upright rectangle
        // and the 36-byte one count; 28 and 18 bytes do not, nor top 3 over bottom 1.
        bool present;
    } cases[] = {
        {"none", {}, false},
        {"20 bytes", MaskData(1, 2, 3, 5, 0x04, 20), true},
        // The real mask follows the layer mask's part; its rectangle is not the layer mask's.
        {"36 bytes", [] {
             // The first 18 bytes of the 20-byte record, then two zero bytes and a second
             // rectangle of four 32-bit values: 18 + 2 + 16 = 36. The info still reports 2, 1, 5,
             // 3 from the first rectangle.
             Bytes mask = MaskData(1, 2, 3, 5, 0x04, 20);
             mask.resize(18);
             Be real;
             real.Append(mask).U8(0).U8(0).U32(100).U32(100).U32(200).U32(200);
             return real.bytes;
         }(), true},
        {"28 bytes", MaskData(1, 2, 3, 5, 0x04, 28), false},
        {"18 bytes", MaskData(1, 2, 3, 5, 0x04, 18), false},
        {"20 bytes, inverted rectangle", MaskData(3, 2, 1, 5, 0x04, 20), false},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        Layer layer;
        // The only channel is -2, which takes the mask's rectangle, so without a mask it cannot be
        // read at all.
        layer.channels = {{-2, RawData(Bytes(6, 1))}};
        layer.mask = c.mask;
        layer.name = "after the mask";
        // A block of its own, id 77, read back as layerId after the mask and the name.
        layer.additional = InfoBlock("lyid", Be().U32(77).bytes);
        document.layerInformation = LayerInformation({layer});
        document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8, 0)));
        Opened opened(folder, document.Build());
        ASSERT_EQ(opened.result(), 0);
        PsdLayerInfo info;
        ASSERT_EQ(psdGetLayerInfo(opened.handle(), 0, &info), PIXKIT_OK);
        EXPECT_EQ(info.maskPresent, c.present);
        // Whatever the mask was, the rest of the extra data is read.
        EXPECT_STREQ(info.name, "after the mask");
        EXPECT_EQ(info.layerId, 77);
        ReadChannel channel;
        if (c.present) {
            EXPECT_EQ(info.maskFlags, 0x04);
            // Reported as left 2, top 1, right 5, bottom 3, from MaskData(1, 2, 3, 5, ...) in top,
            // left, bottom, right order.
            EXPECT_EQ((std::vector<int32_t>{info.maskLeft, info.maskTop, info.maskRight, info.maskBottom}),
                      (std::vector<int32_t>{2, 1, 5, 3}));
            ASSERT_EQ(psdReadLayerChannel(opened.handle(), &channel.record, 0), PIXKIT_OK);
            // Width 5 - 2 = 3, from the mask rather than the layer's rectangle.
            EXPECT_EQ(channel.record.width, 3);
        } else {
            // Without a mask the -2 channel fails, with the same code for each such case.
            EXPECT_EQ(psdReadLayerChannel(opened.handle(), &channel.record, 0), PIXKIT_FAILED);
            EXPECT_EQ(gdllGetExtInfo(0)->code, 49);
        }
    }
}

TEST(PsdReaderChannel, LayerRecordFields)
{
    ScratchFolder folder;
    const struct {
        // A four-character blend key and the blendCode the reader gives it; hMix and zzzz give -1,
        // and norm and diss share a code.
        const char *key;
        int code;
    } keys[] = {{"norm", 3}, {"diss", 3}, {"lbrn", 18}, {"lddg", 1}, {"mul ", 0}, {"pLit", 21}, {"hMix", -1}, {"zzzz", -1}};
    std::vector<Layer> layers;
    for (const auto &k : keys) {
        Layer layer;
        layer.key = k.key;
        layers.push_back(layer);
    }
    // Only layer 0 sets opacity, flags and clipping; the other layers keep the builder's values.
    layers[0].opacity = 128;
    layers[0].flags = 0x0A;
    layers[0].clipping = 1;
    // One block for each layer: lrFX sets effectsPresent, levl and post set adjustmentKind to 0
    // and 9, and a lyid under signature 8B64 is passed over.
    layers[1].additional = InfoBlock("lrFX", Bytes(4, 0));
    layers[2].additional = InfoBlock("levl", Bytes(4, 0));
    layers[3].additional = InfoBlock("post", Bytes(2, 0));
    layers[4].additional = InfoBlock("lyid", Be().U32(5).bytes, "8B64");   // another signature: skipped
    Document document;
    document.layerInformation = LayerInformation(layers);
    document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8, 0)));
    Opened opened(folder, document.Build());
    ASSERT_EQ(opened.result(), 0);
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i].key);
        PsdLayerInfo info;
        ASSERT_EQ(psdGetLayerInfo(opened.handle(), static_cast<int>(i), &info), PIXKIT_OK);
        EXPECT_EQ(info.index, static_cast<int32_t>(i));
        EXPECT_EQ(info.blendCode, keys[i].code);
        // blendKey is compared as exactly four characters, with no terminator expected.
        EXPECT_EQ(std::string(info.blendKey, 4), keys[i].key);
    }
    PsdLayerInfo info;
    psdGetLayerInfo(opened.handle(), 0, &info);
    EXPECT_EQ(info.opacity, 128);
    EXPECT_EQ(info.flags, 0x0A);
    EXPECT_EQ(info.reserved[0], 0);   // the clipping byte is not passed on
    EXPECT_EQ(info.effectsPresent, 0);
    // Layer 0 has no additional blocks, so these are the values for none: -1 for the adjustment
    // kind and id, null for the Unicode name.
    EXPECT_EQ(info.adjustmentKind, -1);
    EXPECT_EQ(info.layerId, -1);
    EXPECT_EQ(info.unicodeName, nullptr);
    psdGetLayerInfo(opened.handle(), 1, &info);
    EXPECT_EQ(info.effectsPresent, 1);
    psdGetLayerInfo(opened.handle(), 2, &info);
    EXPECT_EQ(info.adjustmentPresent, 1);
    EXPECT_EQ(info.adjustmentKind, 0);
    psdGetLayerInfo(opened.handle(), 3, &info);
    EXPECT_EQ(info.adjustmentKind, 9);
    psdGetLayerInfo(opened.handle(), 4, &info);
    // The lyid stored under 8B64 is not taken, so layerId keeps -1.
    EXPECT_EQ(info.layerId, -1);
    // The index equal to the layer count is the first out of range.
    EXPECT_EQ(psdGetLayerInfo(opened.handle(), static_cast<int>(std::size(keys)), &info), PIXKIT_PSD_OUT_OF_RANGE);
    EXPECT_EQ(psdGetLayerInfo(opened.handle(), 0, nullptr), PIXKIT_PSD_BAD_ARGUMENT);
}

TEST(PsdReaderChannel, LayerNames)
{
    ScratchFolder folder;
    // 255 bytes, the most a one-byte Pascal length holds.
    const std::string longest(255, 'n');
    const std::u16string accents(700, u'\u00E9');   // 1,400 bytes of UTF-8
    const struct {
        const char *what;
        std::string name;
        // Additional data for the layer; UnicodeName builds a luni block, and the last case writes
        // one by hand whose count of 1000 units has one unit behind it.
        Bytes additional;
        const char *unicode;   // null: none expected
    } cases[] = {
        {"255-byte Pascal name", longest, {}, nullptr},
        {"empty", "", UnicodeName(u""), ""},
        {"beyond the basic plane", "x", UnicodeName(u"a\U0001F600b"), "a\xF0\x9F\x98\x80" "b"},
        {"stops at a zero character", "x", UnicodeName(std::u16string(u"ab\0cd", 5)), "ab"},
        {"count beyond its block", "x", InfoBlock("luni", Be().U32(1000).U16('a').bytes), nullptr},
    };
    // A surrogate pair becomes one four-byte UTF-8 character, and an embedded zero unit ends the
    // name though five units are stored.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        Layer layer;
        layer.name = c.name;
        layer.additional = c.additional;
        document.layerInformation = LayerInformation({layer});
        document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8, 0)));
        Opened opened(folder, document.Build());
        ASSERT_EQ(opened.result(), 0);
        PsdLayerInfo info;
        // Every byte of info starts as 0x55, so a name left unterminated or a pointer left unset
        // would show.
        std::memset(&info, 0x55, sizeof info);
        ASSERT_EQ(psdGetLayerInfo(opened.handle(), 0, &info), PIXKIT_OK);
        EXPECT_EQ(std::string(info.name), c.name);
        // The Pascal name is terminated right after its own length, even at 255 bytes.
        EXPECT_EQ(info.name[c.name.size()], 0);
        // A count running past its block gives no Unicode name at all, the same as no block.
        if (c.unicode == nullptr)
            EXPECT_EQ(info.unicodeName, nullptr);
        else
            EXPECT_STREQ(info.unicodeName, c.unicode);
    }

    // The Unicode name is cut at 1,023 bytes of UTF-8, between characters.
    Document document;
    Layer layer;
    layer.additional = UnicodeName(accents);
    document.layerInformation = LayerInformation({layer});
    document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8, 0)));
    Opened opened(folder, document.Build());
    PsdLayerInfo info;
    ASSERT_EQ(psdGetLayerInfo(opened.handle(), 0, &info), PIXKIT_OK);
    // Each accented character is two bytes of UTF-8, so 511 of them make 1,022 bytes; the 512th
    // would reach 1,024, past the limit, and is dropped whole rather than split.
    std::string expected;
    for (int i = 0; i < 511; ++i)
        expected += "\xC3\xA9";
    EXPECT_EQ(std::string(info.unicodeName), expected);
}

// RGB with two extra channels: names, Unicode names and identifiers from resources 1006,
// 1045 and 1053, each taken whole or not at all.
TEST(PsdReaderChannel, ExtraChannelDescriptions)
{
    Be unicode;
    // Two entries, each a 32-bit count of UTF-16 units then the units: A1 in 2 units, then 3 units
    // ending in a zero, which ends the second name.
    unicode.U32(2).U16('A').U16('1').U32(3).U16(0x3042).U16('b').U16(0);
    // Pascal names, one for each extra channel.
    const Bytes names = Be().Pascal("first", 1).Pascal("second", 1).bytes;
    // Identifiers 7 and 9, one for each extra channel.
    const Bytes ids = Be().U32(7).U32(9).bytes;
    const struct {
        const char *what;
        Bytes resources;
        // Flags from the document info, 1 only when that resource was taken.
        uint8_t hasNames, hasUnicode, hasIds;
        // Expected for channel index 4, the second extra channel: "second", the second Unicode
        // name and id 9.
        const char *name, *unicodeName;
        int32_t id;
    } cases[] = {
        {"all three",
         [&] {
             Be r;
             r.Append(Resource(1006, names)).Append(Resource(1045, unicode.bytes)).Append(Resource(1053, ids));
             return r.bytes;
         }(),
         1, 1, 1, "second", "\xE3\x81\x82" "b", 9},
        {"none", {}, 0, 0, 0, nullptr, nullptr, -1},
        {"a name longer than its resource", Resource(1006, Be().Pascal("first", 1).U8(40).Text("x").bytes), 0, 0, 0,
         nullptr, nullptr, -1},
        {"a Unicode count beyond its resource", Resource(1045, Be().U32(2).U16('A').U16('1').U32(99).bytes), 0, 0, 0,
         nullptr, nullptr, -1},
        {"fewer identifiers than channels", Resource(1053, Be().U32(7).bytes), 0, 0, 0, nullptr, nullptr, -1},
    };
    ScratchFolder folder;
    // Each broken resource is dropped whole: a Pascal length of 40 with one byte behind it, a
    // second Unicode count of 99, and one identifier for two extra channels all leave the flags at
    // 0 and channel 4 with no names and id -1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        // Three colour channels and two extras; channel 3 is the first extra and channel 4 the
        // second.
        document.channels = 5;
        document.resources = c.resources;
        document.imageData = RawImage({Bytes(8, 1), Bytes(8, 2), Bytes(8, 3), Bytes(8, 4), Bytes(8, 5)});
        Opened opened(folder, document.Build());
        ASSERT_EQ(opened.result(), 0);
        const PsdInfo info = opened.Info();
        EXPECT_EQ(info.hasAlphaNames, c.hasNames);
        EXPECT_EQ(info.hasUnicodeAlphaNames, c.hasUnicode);
        EXPECT_EQ(info.hasAlphaIds, c.hasIds);
        ReadChannel base, extra;
        extra.record.channelIndex = 4;
        ASSERT_EQ(psdReadChannel(opened.handle(), &base.record), PIXKIT_OK);
        ASSERT_EQ(psdReadChannel(opened.handle(), &extra.record), PIXKIT_OK);
        // A colour channel gets no description whatever resources are present.
        EXPECT_EQ(base.record.name, nullptr);
        EXPECT_EQ(base.record.channelId, -1);
        // The extra channel's pixels come from the fifth plane, all 5s.
        EXPECT_EQ(extra.Delivered(), Bytes(8, 5));
        EXPECT_EQ(extra.record.channelId, c.id);
        if (c.name != nullptr) {
            EXPECT_STREQ(extra.record.name, c.name);
            EXPECT_STREQ(extra.record.unicodeName, c.unicodeName);
        } else {
            EXPECT_EQ(extra.record.name, nullptr);
            EXPECT_EQ(extra.record.unicodeName, nullptr);
        }
    }
}

// The byte of a DIB pixel at (x, y) of the image, y = 0 being the top row.
uint8_t DibByte(const DibPair &dib, int x, int y, int byte)
{
    const PixkitBitmapInfoHeader &h = dib.info();
    // Rows are padded to a multiple of four bytes: 4 pixels at 24 bits are 96 bits, (96 + 31) / 32
    // * 4 = 12 bytes; at 8 bits a row is 4 bytes.
    const size_t stride = (static_cast<size_t>(h.width) * h.bitCount + 31) / 32 * 4;
    // DIB rows run bottom up, so image row y is stored at row height - 1 - y; x * bitCount / 8
    // finds the pixel's first byte for whole-byte pixels, 8 and 24 bits here.
    return static_cast<const uint8_t *>(dib.pixels)[(h.height - 1 - y) * stride + x * h.bitCount / 8 + byte];
}

Bytes Plane(uint8_t first)
{
    // Eight bytes for the 4 x 2 image in row order, so pixel (x, y) holds first + y * 4 + x.
    Bytes plane(8);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = static_cast<uint8_t>(first + i);
    return plane;
}

TEST(PsdReaderChannel, MergedImageAsDib)
{
    ScratchFolder folder;
    // Red 10.., green 100.., blue 200.., and an extra channel that must not show.
    Document rgb;
    // Four channels, of which the DIB shows three.
    rgb.channels = 4;
    // Fixed point with 16 fraction bits: 72 and 96 dpi, unit word 1.
    rgb.resources = Resource(1005, ResolutionInfo(72 << 16, 96 << 16, 1));
    rgb.imageData = RawImage({Plane(10), Plane(100), Plane(200), Plane(50)});
    // The same image run-length coded: every row a literal of four bytes.
    Document coded = rgb;
    Be image;
    // Compression word 1, then a byte count for every row of every channel: 4 channels times 2
    // rows is 8 counts.
    image.U16(1);
    // Each row is a header of 3, a literal of four bytes, plus those four bytes: 5 bytes.
    for (int row = 0; row < 8; ++row)
        image.U16(5);
    for (uint8_t first : {10, 100, 200, 50}) {
        const Bytes plane = Plane(first);
        for (int row = 0; row < 2; ++row)
            image.U8(3).Append(Bytes(plane.begin() + row * 4, plane.begin() + row * 4 + 4));
    }
    coded.imageData = image.bytes;

    // Raw and run-length documents must give the same pixels byte for byte.
    for (const Document *document : {&rgb, &coded}) {
        Opened opened(folder, document->Build());
        ASSERT_EQ(opened.result(), 0);
        DibPair dib;
        ASSERT_EQ(psdGetMergedImage(opened.handle(), &dib.header, &dib.pixels), PIXKIT_OK);
        EXPECT_EQ(dib.info().bitCount, 24);
        EXPECT_EQ(dib.info().width, 4);
        EXPECT_EQ(dib.info().height, 2);
        // Dots per inch turned into dots per metre and rounded: 72 / 0.0254 = 2834.6 gives 2835,
        // 96 / 0.0254 = 3779.5 gives 3780.
        EXPECT_EQ(dib.info().xPelsPerMeter, 2835);
        EXPECT_EQ(dib.info().yPelsPerMeter, 3780);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                // Blue first.
                EXPECT_EQ(DibByte(dib, x, y, 0), 200 + y * 4 + x);
                EXPECT_EQ(DibByte(dib, x, y, 1), 100 + y * 4 + x);
                EXPECT_EQ(DibByte(dib, x, y, 2), 10 + y * 4 + x);
            }
    }

    Document grey;
    grey.channels = 1;
    grey.mode = 1;
    grey.imageData = RawImage({Plane(40)});
    Opened greyFile(folder, grey.Build(), "grey.psd");
    DibPair greyDib;
    ASSERT_EQ(psdGetMergedImage(greyFile.handle(), &greyDib.header, &greyDib.pixels), PIXKIT_OK);
    EXPECT_EQ(greyDib.info().bitCount, 8);
    // Greyscale becomes an 8-bit paletted DIB whose 256 entries follow the 40-byte header, each i,
    // i, i, 0.
    EXPECT_EQ(greyDib.info().clrUsed, 256u);
    const auto *table = static_cast<const uint8_t *>(greyDib.header) + 40;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Bytes(table + i * 4, table + i * 4 + 4), (Bytes{uint8_t(i), uint8_t(i), uint8_t(i), 0})) << i;
    // Pixel (3, 1) of Plane(40): 40 + 1 * 4 + 3 = 47.
    EXPECT_EQ(DibByte(greyDib, 3, 1, 0), 47);
    EXPECT_EQ(greyDib.info().xPelsPerMeter, 0);   // no resolution resource

    // Bitmap, 10 pixels wide: two bytes a row, white for 0 and black for 1.
    Document bitmap;
    bitmap.channels = 1;
    bitmap.mode = 0;
    bitmap.depth = 1;
    bitmap.width = 10;
    // Row 0 is 0x80 0x40: pixel 0 and pixel 9, the second bit of the second byte, are set. Row 1
    // is 0x01 0xC0: pixels 7, 8 and 9. The bits past pixel 10 in each second byte fall outside the
    // image.
    bitmap.imageData = RawImage({{0x80, 0x40, 0x01, 0xC0}});
    Opened bitmapFile(folder, bitmap.Build(), "bitmap.psd");
    DibPair bitmapDib;
    ASSERT_EQ(psdGetMergedImage(bitmapFile.handle(), &bitmapDib.header, &bitmapDib.pixels), PIXKIT_OK);
    EXPECT_EQ(bitmapDib.info().bitCount, 1);
    const auto *entries = static_cast<const uint8_t *>(bitmapDib.header) + 40;
    // Palette entry 0 is white and entry 1 black, so the bits pass through unchanged.
    EXPECT_EQ(Bytes(entries, entries + 8), (Bytes{255, 255, 255, 0, 0, 0, 0, 0}));
    // Pixels32 gives one 32-bit value a pixel, 10 to a row, the top row first.
    const std::vector<uint32_t> pixels = bitmapDib.Pixels32();
    EXPECT_EQ(pixels[0], 0xFF000000u);    // top-left bit set: black
    EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[9], 0xFF000000u);
    EXPECT_EQ(pixels[10 + 7], 0xFF000000u);
    EXPECT_EQ(pixels[10 + 8], 0xFF000000u);
    EXPECT_EQ(pixels[10 + 9], 0xFF000000u);

    // The file-name export gives the same image.
    DibPair byName;
    ASSERT_EQ(psdGetImage(greyFile.path().c_str(), &byName.header, &byName.pixels), PIXKIT_OK);
    // Compared pixel by pixel with the grey DIB read through the handle.
    EXPECT_EQ(byName.Pixels32(), greyDib.Pixels32());
}

TEST(PsdReaderChannel, MergedImagesTheDibDoesNotTake)
{
    // Each file opens but has no DIB form: CMYK and indexed, RGB beyond 8 bits, bitmap beyond 1
    // bit, RGB with one channel, and compression word 2.
    const struct {
        const char *what;
        uint16_t mode, depth, channels;
        Bytes imageData;
        // Expected from both psdGetMergedImage and psdGetImage.
        int result;
    } cases[] = {
        {"CMYK", 4, 8, 4, RawImage(std::vector<Bytes>(4, Bytes(8, 0))), PIXKIT_PSD_UNSUPPORTED_MODE},
        {"indexed", 2, 8, 1, RawImage({Bytes(8, 0)}), PIXKIT_PSD_UNSUPPORTED_MODE},
        {"RGB at depth 16", 3, 16, 3, RawImage(std::vector<Bytes>(3, Bytes(16, 0))), PIXKIT_PSD_UNSUPPORTED_MODE},
        {"bitmap at depth 8", 0, 8, 1, RawImage({Bytes(8, 0)}), PIXKIT_PSD_UNSUPPORTED_MODE},
        {"RGB with one channel", 3, 8, 1, RawImage({Bytes(8, 0)}), PIXKIT_PSD_UNSUPPORTED_MODE},
        {"zip compressed", 3, 8, 3, Be().U16(2).U32(0).bytes, PIXKIT_PSD_UNSUPPORTED_COMPRESSION},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        document.mode = c.mode;
        document.depth = c.depth;
        document.channels = c.channels;
        document.imageData = c.imageData;
        Opened opened(folder, document.Build());
        ASSERT_EQ(opened.result(), 0);
        DibPair dib;
        EXPECT_EQ(psdGetMergedImage(opened.handle(), &dib.header, &dib.pixels), c.result);
        // A refusal leaves the header pointer null.
        EXPECT_EQ(dib.header, nullptr);
        // The by-name export refuses the same file with the same result.
        EXPECT_EQ(psdGetImage(opened.path().c_str(), &dib.header, &dib.pixels), c.result);
    }
}

} // namespace
