// The PSD reader against damaged and hostile files: every header value, section length,
// layer rectangle and channel length is checked against the bytes present, refused with its
// status, and nothing is allocated that the file does not account for.
#include "PsdReaderBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using namespace psd_reader_test;
using pixkit_test::ScratchFolder;

// RGB 4 x 2 with a resolution resource, one layer of three raw channels and a raw image.
Document Valid()
{
    // 4 × 2 RGB, with 72 dpi stored as 16.16 values (72 << 16) in resource 1005. The layer's
    // default rectangle covers rows 0..2 and columns 0..4, so every channel, layer or merged,
    // holds 8 bytes.
    Document document;
    document.resources = Resource(1005, ResolutionInfo(72 << 16, 72 << 16, 1));
    Layer layer;
    layer.channels = {{0, RawData(Bytes(8, 1))}, {1, RawData(Bytes(8, 2))}, {2, RawData(Bytes(8, 3))}};
    document.layerInformation = LayerInformation({layer});
    document.imageData = RawImage({Bytes(8, 10), Bytes(8, 20), Bytes(8, 30)});
    return document;
}

// Overwrites consecutive bytes from `at`; at() throws rather than writing past the end.
Bytes Patched(Bytes bytes, size_t at, std::initializer_list<uint8_t> values)
{
    for (uint8_t v : values)
        bytes.at(at++) = v;
    return bytes;
}

// Where the layer and mask section's length word is in a Valid() document.
size_t LayerSectionAt(const Document &document)
{
    // A 26-byte file header, the 4-byte length of the empty colour mode block and the 4-byte
    // resources length, then the resources.
    return 26 + 4 + 4 + document.resources.size();
}

// Replaces the valid layer with one holding a single 8-byte raw channel, which change edits before
// it is serialised.
Bytes WithLayer(const std::function<void(Layer &)> &change)
{
    Document document = Valid();
    Layer layer;
    layer.channels = {{0, RawData(Bytes(8, 1))}};
    change(layer);
    document.layerInformation = LayerInformation({layer});
    return document.Build();
}

Bytes WithDocument(const std::function<void(Document &)> &change)
{
    Document document = Valid();
    change(document);
    return document.Build();
}

TEST(PsdReaderBounds, DamagedFilesAreRefusedWithTheirStatus)
{
    const Bytes valid = Valid().Build();
    // Offsets used by the cases: byte 3 ends the "8BPS" signature, byte 5 is the low byte of the
    // version, and byte 30 is the resources length. layerSection + 2 cuts inside the layer
    // section's length word. layerSection + 4 is the layer information length, set to 65,536,
    // beyond its section.
    const size_t layerSection = LayerSectionAt(Valid());
    // Removing the last 4 resource bytes leaves the resource's stated size running past the
    // section. 1000 is stated for a channel that holds 10 bytes. A one-byte channel cannot hold
    // its 2-byte compression word. INT32_MIN to INT32_MAX spans 2^32 − 1. The run-length case
    // gives one 16-bit row length where 3 channels × 2 rows need 6.
    const struct {
        const char *what;
        Bytes bytes;
        int status;
    } cases[] = {
        {"header cut short", Bytes(valid.begin(), valid.begin() + 20), 32},
        {"not 8BPS", Patched(valid, 3, {'X'}), 44},
        {"version 2", Patched(valid, 5, {2}), 44},
        {"no channels", WithDocument([](Document &d) { d.channels = 0; }), 32},
        {"57 channels", WithDocument([](Document &d) { d.channels = 57; }), 32},
        {"width 0", WithDocument([](Document &d) { d.width = 0; }), 32},
        {"height 0", WithDocument([](Document &d) { d.height = 0; }), 32},
        {"width beyond 30,000", WithDocument([](Document &d) { d.width = 30001; }), 32},
        {"height far beyond", WithDocument([](Document &d) { d.height = 0xFFFFFFFF; }), 32},
        {"depth 32", WithDocument([](Document &d) { d.depth = 32; }), 7},
        {"depth 4", WithDocument([](Document &d) { d.depth = 4; }), 7},
        {"resources longer than the file", Patched(valid, 30, {0x7F, 0xFF, 0xFF, 0xFF}), 26},
        {"file ends before the layer section", Bytes(valid.begin(), valid.begin() + layerSection + 2), 25},
        {"resource runs past its section",
         WithDocument([](Document &d) { d.resources.resize(d.resources.size() - 4); }), 27},
        {"resource not 8BIM", WithDocument([](Document &d) { d.resources[3] = 'X'; }), 45},
        {"layer information longer than its section",
         Patched(valid, layerSection + 4, {0x00, 0x01, 0x00, 0x00}), 28},
        {"inverted layer rectangle", WithLayer([](Layer &l) { l.top = 5; }), 35},
        {"layer side beyond 30,000", WithLayer([](Layer &l) { l.right = 30001; }), 35},
        {"layer span beyond 32 bits", WithLayer([](Layer &l) { l.top = INT32_MIN, l.bottom = INT32_MAX; }), 35},
        {"blend signature not 8BIM", WithLayer([](Layer &l) { l.signature = "8BIX"; }), 48},
        {"extra data past the layer information", WithLayer([](Layer &l) { l.extraLength = 100000; }), 38},
        {"channel data past the layer information", WithLayer([](Layer &l) { l.channels[0].length = 1000; }), 29},
        {"channel shorter than its compression word",
         WithLayer([](Layer &l) { l.channels = {{0, Bytes{0}}}; }), 40},
        // 32,768 layers stated, one present: the count is not lost to a 16-bit negation.
        {"layer count -32,768", WithDocument([](Document &d) {
             // One layer present against the 32,768 stated.
             Layer layer;
             d.layerInformation = LayerInformation({layer}, INT16_MIN);
         }), 35},
        {"no image data", WithDocument([](Document &d) { d.imageData.clear(); }), 41},
        {"run-length table cut short", WithDocument([](Document &d) { d.imageData = Be().U16(1).U16(2).bytes; }), 41},
    };
    // One folder serves all cases; each Opened overwrites test.psd in it.
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the bytes and calls psdOpen. The handle is closed at scope end only when psdOpen
        // gave one.
        Opened opened(folder, c.bytes);
        EXPECT_EQ(opened.result(), 1);
        EXPECT_EQ(opened.handle(), nullptr);
        EXPECT_EQ(gdllGetExtInfo(0)->code, c.status);
        // The file-name exports parse the same way and leave nothing behind.
        pixkit_test::DibPair dib;
        // psdGetImage and psdGetType read the file by name and must refuse it too, leaving no
        // header.
        EXPECT_EQ(psdGetImage(opened.path().c_str(), &dib.header, &dib.pixels), PIXKIT_PSD_NOT_ALLOWED);
        EXPECT_EQ(dib.header, nullptr);
        PixkitImageType type{};
        EXPECT_EQ(psdGetType(opened.path().c_str(), &type), PIXKIT_PSD_NOT_ALLOWED);
    }
}

// Each limit value itself must open: width 30,000, 56 channels, a layer span of 30,000 in both
// directions, and a file with no layer section.
TEST(PsdReaderBounds, TheLimitsThemselvesAreAccepted)
{
    const struct {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"30,000 wide", WithDocument([](Document &d) {
             // Grey mode with one channel, so there is one raw plane of 30,000 × 1 bytes.
             d.width = 30000, d.height = 1, d.channels = 1, d.mode = 1;
             // Build then writes a zero length word for the layer section.
             d.layerInformation.reset();
             d.imageData = RawImage({Bytes(30000, 0)});
         })},
        {"56 channels", WithDocument([](Document &d) {
             d.channels = 56;
             d.imageData = RawImage(std::vector<Bytes>(56, Bytes(8, 0)));
         })},
        {"layer of 30,000 x 30,000", WithLayer([](Layer &l) {
             // The spans are 15000 − (−15000) = 30,000 and 1,030,000 − 1,000,000 = 30,000.
             // Positions beyond 30,000 are accepted; only the size is limited. With no channels,
             // no data is needed.
             l.top = -15000, l.bottom = 15000, l.left = 1000000, l.right = 1030000;
             l.channels.clear();
         })},
        {"no layer section", WithDocument([](Document &d) { d.layerInformation.reset(); })},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Opened opened(folder, c.bytes);
        EXPECT_EQ(opened.result(), 0);
    }
}

TEST(PsdReaderBounds, NegativeLayerCountGivesThePositiveCountAndTheTransparencyFlag)
{
    ScratchFolder folder;
    Layer layer;
    Document document = Valid();
    // Four merged planes of 8 bytes each, one more than RGB needs.
    document.channels = 4;
    document.imageData = RawImage(std::vector<Bytes>(4, Bytes(8, 0)));
    // A stored count of −2 must give two layers and set mergedTransparency. The same layers stored
    // as +2 must leave it 0.
    document.layerInformation = LayerInformation({layer, layer}, -2);
    Opened opened(folder, document.Build());
    ASSERT_EQ(opened.result(), 0);
    EXPECT_EQ(opened.Info().layerCount, 2);
    EXPECT_EQ(opened.Info().mergedTransparency, 1);

    document.layerInformation = LayerInformation({layer, layer});
    // A separate file name, so the file the first handle has open is not overwritten.
    Opened positive(folder, document.Build(), "positive.psd");
    EXPECT_EQ(positive.Info().layerCount, 2);
    EXPECT_EQ(positive.Info().mergedTransparency, 0);
}

// Channels that claim more than their data could ever fill are refused before any buffer is
// made for them: 30,000 x 30,000 bytes from a file of a few kilobytes.
TEST(PsdReaderBounds, ChannelsLargerThanTheirDataAreRefusedWithoutAllocating)
{
    // A 30,000 × 30,000 layer whose run-length table holds 30,000 zero row lengths and no row
    // bytes. psdOpen accepts it, but reading the channel must fail with 41 and leave the buffer
    // null.
    ScratchFolder folder;
    const std::vector<Bytes> emptyRows(30000);
    Document document = Valid();
    Layer layer;
    layer.bottom = 30000;
    layer.right = 30000;
    layer.channels = {{0, RunLengthData(emptyRows)}};
    document.layerInformation = LayerInformation({layer});
    Opened opened(folder, document.Build());
    ASSERT_EQ(opened.result(), 0);
    ReadChannel channel;
    EXPECT_EQ(psdReadLayerChannel(opened.handle(), &channel.record, 0), PIXKIT_FAILED);
    EXPECT_EQ(channel.record.buffer, nullptr);
    EXPECT_EQ(gdllGetExtInfo(0)->code, 41);

    // The merged image the same way: the row table is there, the rows are empty.
    Document big;
    // Grey, one channel, no resources and no layer section.
    big.width = big.height = 30000;
    big.channels = 1;
    big.mode = 1;
    Be table;
    table.U16(1);
    // Compression word 1, then one zero length per row: 2 + 30,000 × 2 bytes.
    table.bytes.resize(2 + 30000 * 2, 0);
    big.imageData = table.bytes;
    Opened merged(folder, big.Build(), "big.psd");
    ASSERT_EQ(merged.result(), 0);
    ReadChannel plane;
    // Both the channel read and the merged image must fail, and no header is returned.
    EXPECT_EQ(psdReadChannel(merged.handle(), &plane.record), PIXKIT_FAILED);
    pixkit_test::DibPair dib;
    EXPECT_EQ(psdGetMergedImage(merged.handle(), &dib.header, &dib.pixels), PIXKIT_FAILED);
    EXPECT_EQ(dib.header, nullptr);

    // Raw planes that the file does not hold.
    Document cut = Valid();
    // The second plane holds 3 of its 8 bytes. psdOpen accepts the file and channel 0 reads, but
    // channel 1 and the merged image fail.
    cut.imageData = RawImage({Bytes(8, 10), Bytes(3, 20)});
    Opened truncated(folder, cut.Build(), "cut.psd");
    ASSERT_EQ(truncated.result(), 0);
    ReadChannel first, second;
    EXPECT_EQ(psdReadChannel(truncated.handle(), &first.record), PIXKIT_OK);
    // channelIndex picks the merged channel; record{} leaves it 0, the first.
    second.record.channelIndex = 1;
    EXPECT_EQ(psdReadChannel(truncated.handle(), &second.record), PIXKIT_FAILED);
    EXPECT_EQ(psdGetMergedImage(truncated.handle(), &dib.header, &dib.pixels), PIXKIT_FAILED);
}

// Lab and multichannel documents have no base channels: every channel is extra, and nothing
// divides by the base count.
TEST(PsdReaderBounds, ModesWithoutBaseChannels)
{
    ScratchFolder folder;
    for (uint16_t mode : {7, 9}) {
        SCOPED_TRACE(mode);
        Document document = Valid();
        document.mode = mode;
        // Resource 1006 holds the channel names as Pascal strings with no padding: "a", "b", "c".
        document.resources = Resource(1006, Be().Pascal("a", 1).Pascal("b", 1).Pascal("c", 1).bytes);
        Opened opened(folder, document.Build());
        ASSERT_EQ(opened.result(), 0);
        // With no base channels, all three count as extra, giving no bits per pixel, colour mode
        // −1 and no merged image.
        const PsdInfo info = opened.Info();
        EXPECT_EQ(info.bitsPerPixel, 0);
        EXPECT_EQ(info.baseChannels, 0);
        EXPECT_EQ(info.channels, 3);
        EXPECT_EQ(info.colourMode, -1);
        pixkit_test::DibPair dib;
        EXPECT_EQ(psdGetMergedImage(opened.handle(), &dib.header, &dib.pixels), PIXKIT_PSD_UNSUPPORTED_MODE);
        ReadChannel channel;
        channel.record.channelIndex = 0;
        // Channel 0 comes back with its name "a" and the 8 bytes of the first raw plane.
        EXPECT_EQ(psdReadChannel(opened.handle(), &channel.record), PIXKIT_OK);
        EXPECT_STREQ(channel.record.name, "a");
        EXPECT_EQ(channel.Delivered(), Bytes(8, 10));
    }
}

} // namespace
