// The version-1.1 layered image: a picture of two layers opens with their attributes, names,
// pixels (rows bottom-up in the file) and the active layer; the pixel packets in every form;
// damaged files refused with their code and nothing built; and the file read from disk.
#include "fileio/WpbFile.h"

#include "../document/ReplayFixture.h"

#include "fileio/ChunkBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace pv::test {
namespace {

// One layer record as Wpb writes it; the defaults give a normal, fully opaque, visible layer with
// no pixel data.
struct WpbLayer {
    uint8_t mode = 3, opacity = 255, visible = 1;
    std::vector<uint8_t> packets;
};

// The header fields Wpb writes; the picture needs at least one layer, because the count is stored
// as one less and an empty list would store 255.
struct WpbPicture {
    int32_t width = 4, height = 3;
    uint32_t paperColour = 0x00FFFFFF;
    uint8_t active = 0, eventsInvalid = 0;
    std::vector<WpbLayer> layers;
    std::vector<uint8_t> events;
};

// Builds the file as a 32-byte header, then for each layer a 12-byte record followed by its packet
// bytes, then the event bytes; the damaged-file cases patch fields by these offsets (width 8,
// height 12, layer count 20, event length 24, first layer's packet length 40).
std::vector<uint8_t> Wpb(const WpbPicture &picture)
{
    fileio::ByteWriter w;
    w.Magic("WPB2");
    // The word at offset 4 stays 0 for a readable picture; setting it to 1 makes the reader return
    // kWpbNotRead with no layers built.
    w.U32(0);
    w.I32(picture.width);
    w.I32(picture.height);
    w.U32(picture.paperColour);
    // Two layers store 1 here, so patching this byte to 2 claims three layers in a file that holds
    // two.
    w.U8(uint8_t(picture.layers.size() - 1));
    w.U8(picture.active);
    w.U8(picture.eventsInvalid);
    w.U8(0);
    // The event block's length goes in the header while its bytes come after the last layer.
    w.U32(uint32_t(picture.events.size()));
    w.U32(0);
    for (const WpbLayer &layer : picture.layers) {
        w.U8(layer.mode);
        w.U8(layer.opacity);
        w.U8(layer.visible);
        // Five zero bytes pad the record so its packet length sits at offset 8 within it, as
        // `second + 8` relies on.
        w.Zeros(5);
        w.U32(uint32_t(layer.packets.size()));
        w.bytes.insert(w.bytes.end(), layer.packets.begin(), layer.packets.end());
    }
    w.bytes.insert(w.bytes.end(), picture.events.begin(), picture.events.end());
    return std::move(w.bytes);
}

// Packets: one colour repeated count times (count < 125), or each colour once.
std::vector<uint8_t> Repeat(uint8_t count, uint32_t rgb)
{
    return {count, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
}
std::vector<uint8_t> Literals(const std::vector<uint32_t> &colours)
{
    // The lead byte 255 - n announces n literal colours: two colours give 253, 130 give 125, and
    // none gives 255, a packet that writes nothing.
    std::vector<uint8_t> bytes = {uint8_t(255 - colours.size())};
    for (const uint32_t rgb : colours)
        bytes.insert(bytes.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
    return bytes;
}
std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> bytes;
    for (const auto &part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// A layer's pixels in the file's order: its bottom row first.
std::vector<uint32_t> FileOrder(const CLayerData &layer)
{
    // Rows run from Height() - 1 down to 0, so for a 4 x 3 layer the first four entries are image
    // row 2, the file's first row.
    const CBlockVMTC &image = *layer.Image();
    std::vector<uint32_t> pixels;
    for (int32_t y = image.Height() - 1; y >= 0; --y)
        for (int32_t x = 0; x < image.Width(); ++x)
            pixels.push_back(image.Pixel(x, y));
    return pixels;
}

// Bare RGB values; pixels of layers in modes below 3 are compared with 0xFF000000 added, those
// from mode 3 on as they stand.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x808080, kTeal = 0x008080;

TEST(WpbFile, APictureOfTwoLayersOpens)
{
    WpbPicture picture;
    picture.paperColour = 0x336699;
    picture.active = 1;
    picture.eventsInvalid = 1;
    // Six event bytes are present and flagged invalid, so the reader must skip them to reach
    // nothing else yet still open the picture.
    picture.events = {1, 2, 3, 4, 5, 6};
    // The bottom layer in a mode below 3 (opaque): its first file row is the picture's last.
    picture.layers.push_back({0, 200, 1, Joined({Repeat(2, kRed), {255}, Repeat(0, kTeal), Literals({kBlue, kWhite}), Repeat(8, kGrey)})});
    // A normal layer, hidden, half opaque: one packet covers it all, the packet after it is not read.
    picture.layers.push_back({3, 128, 0, Joined({Repeat(100, kTeal), Repeat(5, kRed)})});
    Picture p;
    ASSERT_EQ(fileio::native::kOk, fileio::ReadWpbBytes(Wpb(picture), "old.wpb", *p.paper, p.image));
    const TPaper &paper = *p.paper;
    EXPECT_TRUE(p.messages.warnings.empty());
    EXPECT_EQ("old.wpb", paper.name);
    EXPECT_EQ(4, paper.Width());
    EXPECT_EQ(3, paper.Height());
    EXPECT_EQ(0x336699u, paper.PaperColour());
    ASSERT_EQ(2, paper.LayerCount());
    EXPECT_EQ(1, paper.ActiveLayerIndex());
    EXPECT_TRUE(paper.eventDataInvalid);
    EXPECT_FALSE(paper.Events().IsRecording()) << "the picture is made without events";

    const CLayerData &bottom = *paper.LayerAt(0), &top = *paper.LayerAt(1);
    // The layer records hold no name, so these names come from the reader by the layer's position.
    EXPECT_EQ("ﾚｲﾔ1", bottom.name);
    EXPECT_EQ("ﾚｲﾔ2", top.name);
    EXPECT_EQ(0, bottom.Mode());
    EXPECT_EQ(200, bottom.opacity);
    EXPECT_TRUE(bottom.visible);
    EXPECT_EQ(3, top.Mode());
    EXPECT_EQ(128, top.opacity);
    EXPECT_FALSE(top.visible);
    const uint32_t opaque = 0xFF000000;
    // The bottom layer's packets give red, red, nothing, nothing, blue, white, then eight greys:
    // twelve pixels, the first four landing on row 2 and the greys filling rows 1 and 0.
    EXPECT_EQ(opaque | kRed, bottom.Image()->Pixel(0, 2)) << "the first pixel of the file is at the bottom left";
    EXPECT_EQ(opaque | kWhite, bottom.Image()->Pixel(3, 2));
    EXPECT_EQ(opaque | kGrey, bottom.Image()->Pixel(0, 0));
    // The top layer's first packet already exceeds its 12 pixels, so the red repeat after it is
    // never read.
    EXPECT_EQ(std::vector<uint32_t>(12, kTeal), FileOrder(top)) << "modes from 3 on keep alpha 0";
}

TEST(WpbFile, PacketsFillThePictureInFileOrder)
{
    // 124 teals plus 130 literals make 254 pixels, exactly the 127 x 2 picture of the second case.
    std::vector<uint32_t> literals(130), expected254(124, kTeal);
    for (uint32_t i = 0; i < 130; ++i)
        literals[i] = 0x010203 * i;
    expected254.insert(expected254.end(), literals.begin(), literals.end());
    // In the 2 x 2 case with repeats 3, 9 and 4, only one pixel is left for the blues and the
    // greys are never read; in the cut-off case the 253 packet promises two literals but holds one
    // whole colour and two stray bytes, so one blue is written.
    const struct {
        const char *what;
        int32_t width, height;
        std::vector<uint8_t> packets;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"counts 0 and 255 write nothing", 3, 1, Joined({Repeat(0, kRed), {255}, Repeat(3, kBlue)}), {kBlue, kBlue, kBlue}},
        {"124 repeats 124 times; 125 is followed by 130 colours", 127, 2, Joined({Repeat(124, kTeal), Literals(literals)}),
         expected254},
        {"the packet that passes the last pixel ends the picture", 2, 2, Joined({Repeat(3, kRed), Repeat(9, kBlue), Repeat(4, kGrey)}),
         {kRed, kRed, kRed, kBlue}},
        {"literals past the last pixel are not written", 3, 1, Literals({kRed, kBlue, kWhite, kGrey, kTeal}), {kRed, kBlue, kWhite}},
        {"data ending inside a packet leaves the rest empty", 2, 2, Joined({Repeat(1, kRed), {253, 0, 0, 0xFF, 1, 2}}),
         {kRed, kBlue, 0, 0}},
        {"a repeat without its colour", 2, 1, {7, 1}, {0, 0}},
        {"no data", 2, 1, {}, {0, 0}},
    };
    for (const auto &c : cases) {
        WpbPicture picture;
        picture.width = c.width;
        picture.height = c.height;
        // Mode 3 keeps alpha 0, so each expected value is the bare RGB, and 0 marks a pixel no
        // packet reached.
        picture.layers.push_back({3, 255, 1, c.packets});
        Picture p;
        ASSERT_EQ(fileio::native::kOk, fileio::ReadWpbBytes(Wpb(picture), "p", *p.paper, p.image)) << c.what;
        EXPECT_EQ(c.expected, FileOrder(*p.paper->LayerAt(0))) << c.what;
    }
}

TEST(WpbFile, TheActiveLayerIsOneOfTheLayers)
{
    // Three layers, so stored indices 3 and 255 open on the last layer, index 2.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {255, 2}}; // stored, opened
    for (const auto &[stored, active] : cases) {
        WpbPicture picture;
        picture.active = uint8_t(stored);
        picture.layers.assign(3, {3, 255, 1, Repeat(12, kRed)});
        Picture p;
        ASSERT_EQ(fileio::native::kOk, fileio::ReadWpbBytes(Wpb(picture), "a", *p.paper, p.image)) << stored;
        EXPECT_EQ(active, p.paper->ActiveLayerIndex()) << stored;
        EXPECT_EQ(active, p.image.loadedLayer) << "the work image holds the active layer";
    }
}

TEST(WpbFile, DamagedFilesAreRefusedWithNothingBuilt)
{
    WpbPicture two;
    two.layers.push_back({0, 255, 1, Repeat(12, kRed)});
    two.layers.push_back({3, 255, 1, Repeat(12, kBlue)});
    two.events = {9, 9, 9, 9};
    // 32 header bytes, two 16-byte layers (12-byte record and a 4-byte repeat each) and 4 event
    // bytes: 68 bytes in all.
    const std::vector<uint8_t> good = Wpb(two);
    const auto with = [&](size_t at, uint32_t value) {
        fileio::ByteWriter w;
        w.bytes = good;
        w.PatchU32(at, value);
        return w.bytes;
    };
    // Keeps the first size bytes; size must not exceed good's 68 bytes.
    const auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(size)); };
    const auto magic = [&](const char *m) {
        std::vector<uint8_t> bytes = good;
        std::copy(m, m + 4, bytes.begin());
        return bytes;
    };
    using namespace fileio::native;
    // The header's 32 bytes plus the first layer's 12-byte record and its 4 packet bytes put the
    // second record at 48.
    const uint32_t second = 32 + 12 + 4; // the second layer's record
    const struct {
        const char *what;
        std::vector<uint8_t> file;
        int code;
        std::vector<std::string> messages;
    } cases[] = {
        {"empty", {}, kShortFile, {}},
        {"a short header", cut(20), kShortFile, {}},
        {"width 0", with(8, 0), kTooLarge, {}},
        {"width 10,001", with(8, 10001), kTooLarge, {}},
        {"height 10,001", with(12, 10001), kTooLarge, {}},
        {"a negative height", with(12, 0xFFFFFFFF), kTooLarge, {}},
        {"a layer record cut short", cut(second + 6), kShortRead, {}},
        {"a layer's pixels past the end", with(second + 8, 5000), kPastEnd, {}},
        {"a layer length near 2^32", with(32 + 8, 0xFFFFFFFF), kPastEnd, {}},
        {"an event block past the end", with(24, 5), kPastEnd, {}},
        {"an event block length near 2^32", with(24, 0xFFFFFFFF), kPastEnd, {}},
        {"more layers than the file holds", [&] {
             std::vector<uint8_t> bytes = good;
             // Byte 20 holds the layer count minus one.
             bytes[20] = 2;
             return bytes;
         }(),
         kShortRead, {}},
        {"no layers", with(4, 1), fileio::kWpbNotRead, {}},
        {"no layers, and an event block past the end", [&] {
             fileio::ByteWriter w;
             w.bytes = cut(32);
             // Only the header is left, and its event length of 4 now points past the end; that is
             // reported as kPastEnd, not the kWpbNotRead of the case before.
             w.PatchU32(4, 1);
             return w.bytes;
         }(),
         kPastEnd, {}},
        {"the older variant", magic("WPB "), fileio::kWpbNotRead, {"not implemented!"}},
        {"an unknown magic", magic("WPB3"), kBadMagic, {"未知の形式です！"}},
    };
    for (const auto &c : cases) {
        Picture p;
        EXPECT_EQ(c.code, fileio::ReadWpbBytes(c.file, "d", *p.paper, p.image)) << c.what;
        EXPECT_EQ(c.messages, p.messages.warnings) << c.what;
        // Each refusal leaves the paper uninitialised and with no layers.
        EXPECT_FALSE(p.paper->initialised) << c.what;
        EXPECT_EQ(0, p.paper->LayerCount()) << c.what;
    }
    Picture p;
    // Confirms each failure comes from its patch rather than from the base file.
    EXPECT_EQ(kOk, fileio::ReadWpbBytes(good, "g", *p.paper, p.image)) << "the file they were made from opens";
}

TEST(WpbFile, AFileOpensFromItsPath)
{
    // The process id keeps parallel test runs from sharing a file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("pv-wpb-" + std::to_string(::getpid()) + ".wpb");
    WpbPicture picture;
    picture.layers.push_back({3, 255, 1, Repeat(12, kGrey)});
    const std::vector<uint8_t> bytes = Wpb(picture);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    Picture read;
    EXPECT_EQ(fileio::native::kOk, fileio::ReadWpbFile(path, *read.paper, read.image));
    // The paper is named after the full path string.
    EXPECT_EQ(path.string(), read.paper->name);
    std::filesystem::remove(path);
    Picture missing;
    // The same path, removed just before, now gives kNoFile.
    EXPECT_EQ(fileio::native::kNoFile, fileio::ReadWpbFile(path, *missing.paper, missing.image));
}

} // namespace
} // namespace pv::test
