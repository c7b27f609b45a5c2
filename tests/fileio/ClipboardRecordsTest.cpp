// The clipboard's bytes: packed DIBs as this program puts them and as other programs give them
// (every kind the reader takes, and damaged blocks refused), a copied layer's attributes placing
// a pasted layer as the copied one was, and the clip box, each with the records it refuses.
#include "fileio/ClipboardRecords.h"

#include "fileio/ChunkBytes.h"

#include <gtest/gtest.h>

namespace pv::test {
namespace {

// The constants are ARGB with alpha in the top byte; each is fully opaque.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Every pixel, top row first.
std::vector<uint32_t> PixelsOf(const TMTC &image)
{
    std::vector<uint32_t> pixels;
    // Rows are read top row first, Width pixels from each RowPixels pointer, so the result is in
    // reading order whatever row order the DIB had.
    for (int32_t y = 0; y < image.Height(); ++y)
        pixels.insert(pixels.end(), image.RowPixels(y), image.RowPixels(y) + image.Width());
    return pixels;
}

// A packed DIB: the 40 fields of an info header, the bytes that follow them inside a longer
// header or after it (masks), zeros up to headerSize, then the rest (colour table, rows).
std::vector<uint8_t> Dib(int32_t width, int32_t height, uint16_t bitCount, const std::vector<uint8_t> &rest,
                         uint32_t compression = 0, uint32_t colorsUsed = 0, uint32_t headerSize = 40,
                         const std::vector<uint8_t> &masks = {})
{
    // The 40-byte BITMAPINFOHEADER fields in order are size, width, height, planes (always 1
    // here), bit count and compression. Then come 12 zero bytes for image size and resolution, the
    // colours used, and a zero important-colour count.
    fileio::ByteWriter w;
    w.U32(headerSize);
    w.I32(width);
    w.I32(height);
    w.U16(1);
    w.U16(bitCount);
    w.U32(compression);
    w.Zeros(12);
    w.U32(colorsUsed);
    w.U32(0);
    // Masks come right after the 40 fields. For a 40-byte header they lie past headerSize, as
    // bit-field masks do. For a longer header they sit inside it, and zeros fill the rest.
    w.bytes.insert(w.bytes.end(), masks.begin(), masks.end());
    if (w.bytes.size() < headerSize)
        w.Zeros(headerSize - w.bytes.size());
    w.bytes.insert(w.bytes.end(), rest.begin(), rest.end());
    return std::move(w.bytes);
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> values)
{
    fileio::ByteWriter w;
    for (const uint32_t v : values)
        w.U32(v);
    return std::move(w.bytes);
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> bytes;
    for (const auto &part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// The rows of a 2 x 2 picture, red and green over blue and white, 24 bits (rows padded to 8).
const std::vector<uint8_t> kBottomRow24 = {255, 0, 0, 255, 255, 255, 0, 0};
// In the same order this top row is red then green, matching kUpright's first two pixels.
const std::vector<uint8_t> kTopRow24 = {0, 0, 255, 0, 255, 0, 0, 0};
// A colour table of red, green, blue, white (blue, green, red, 0 each).
const std::vector<uint8_t> kTable = Words({0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF});
const std::vector<uint32_t> kUpright = {kRed, kGreen, kBlue, kWhite};

TEST(ClipboardDib, ACopiedAreaIsPackedBottomRowFirst)
{
    // Each pixel holds x in its red byte, y in its green byte and 0x40 in blue, so packed bytes
    // show which pixel they came from.
    TMTC image(5, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            image.At(x, y) = 0x80000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40;
    // Three pixels wide from (1, 1), the rectangle reaching one row past the image.
    const std::vector<uint8_t> dib = fileio::PackClipboardDib(image, {1, 1, 3, 4}, false);
    ASSERT_EQ(40u + 3 * 12, dib.size()) << "rows of 9 bytes padded to 12";
    const std::span<const uint8_t> bytes(dib);
    EXPECT_EQ(40u, fileio::LoadU32(bytes, 0));
    EXPECT_EQ(3, fileio::LoadI32(bytes, 4));
    EXPECT_EQ(3, fileio::LoadI32(bytes, 8));
    EXPECT_EQ(1, fileio::LoadU16(bytes, 12));
    EXPECT_EQ(24, fileio::LoadU16(bytes, 14));
    // The image size field is 3 rows × 12 bytes = 36. The fields checked below as zero are
    // compression, resolution and the colour counts.
    EXPECT_EQ(36u, fileio::LoadU32(bytes, 20)) << "the image size";
    for (const size_t at : {16, 24, 28, 32, 36})
        EXPECT_EQ(0u, fileio::LoadU32(bytes, at)) << "header field at " << at;
    // The first row is the image's last (y = 3): blue, green, red of x = 1, 2, 3, then padding.
    const std::vector<uint8_t> firstRow(dib.begin() + 40, dib.begin() + 52);
    EXPECT_EQ((std::vector<uint8_t>{0x40, 3, 1, 0x40, 3, 2, 0x40, 3, 3, 0, 0, 0}), firstRow);
    // Byte 1 of the last row is the green of its first pixel, the y of that row.
    EXPECT_EQ(1, dib[40 + 2 * 12 + 1]) << "the last row is the rectangle's first (y = 1)";

    // A rectangle starting at x = 5 lies wholly right of a 5-wide image, so the result is an empty
    // block.
    EXPECT_TRUE(fileio::PackClipboardDib(image, {5, 0, 2, 2}, true).empty()) << "nothing of it on the image";
}

TEST(ClipboardDib, ThirtyTwoBitsKeepAlphaAndTwentyFourComeBackOpaque)
{
    TMTC image(3, 2);
    // The alphas 0x00, 0x80, 0xFF, 0x01, 0x7F and 0xFE vary, so a 32-bit round trip that kept any
    // one alpha constant would fail.
    const std::vector<uint32_t> pixels = {0x00102030, 0x80405060, 0xFF708090, 0x01A0B0C0, 0x7FD0E0F0, 0xFE010203};
    for (int32_t i = 0; i < 6; ++i)
        image.At(i % 3, i / 3) = pixels[size_t(i)];
    const SExtent all{0, 0, 3, 2};

    const std::unique_ptr<TMTC> withAlpha = fileio::UnpackClipboardDib(fileio::PackClipboardDib(image, all, true));
    ASSERT_TRUE(withAlpha);
    EXPECT_EQ(pixels, PixelsOf(*withAlpha));

    const std::unique_ptr<TMTC> opaque = fileio::UnpackClipboardDib(fileio::PackClipboardDib(image, all, false));
    ASSERT_TRUE(opaque);
    std::vector<uint32_t> expected = pixels;
    // The 24-bit pack drops alpha, and unpacking fills it with 0xFF, so every pixel comes back
    // opaque with its colour intact.
    for (uint32_t &p : expected)
        p |= 0xFF000000;
    EXPECT_EQ(expected, PixelsOf(*opaque));
}

TEST(ClipboardDib, OtherProgramsBitmapsComeOutUpright)
{
    // With compression 3 (bit fields), these masks pick red, green and blue out of each 16- or
    // 32-bit pixel.
    const std::vector<uint8_t> masks565 = Words({0xF800, 0x07E0, 0x001F});
    const std::vector<uint8_t> masks32 = Words({0x00FF0000, 0x0000FF00, 0x000000FF});
    const struct {
        const char *what;
        std::vector<uint8_t> dib;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"24 bits", Dib(2, 2, 24, Joined({kBottomRow24, kTopRow24})), kUpright},
        {"24 bits, top-down", Dib(2, -2, 24, Joined({kTopRow24, kBottomRow24})), kUpright},
        {"24 bits with a colour table it does not need", Dib(2, 2, 24, Joined({kTable, kBottomRow24, kTopRow24}), 0, 4),
         kUpright},
        {"24 bits, 12-byte core header",
         Joined({Words({12}), {2, 0, 2, 0, 1, 0, 24, 0}, kBottomRow24, kTopRow24}), kUpright},
        {"4 bits, 12-byte core header, 3-byte table entries",
         Joined({Words({12}), {2, 0, 2, 0, 1, 0, 4, 0}, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255},
                 std::vector<uint8_t>(36), {0x23, 0, 0, 0, 0x01, 0, 0, 0}}),
         kUpright},
        {"8 bits, the used part of the table", Dib(2, 2, 8, Joined({kTable, {2, 3, 0, 0, 0, 1, 0, 0}}), 0, 4), kUpright},
        {"4 bits, the whole table", Dib(2, 2, 4, Joined({kTable, std::vector<uint8_t>(48), {0x23, 0, 0, 0, 0x01, 0, 0, 0}})),
         kUpright},
        {"16 bits with 5-6-5 masks", Dib(2, 2, 16, Words({0xFFFF001F, 0x07E0F800}), 3, 0, 40, masks565), kUpright},
        {"32 bits, masks inside a 108-byte header, alpha in the free byte",
         Dib(2, 2, 32, Words({0x800000FF, 0x00FFFFFF, 0xFFFF0000, 0x4000FF00}), 3, 0, 108, masks32),
         {0xFFFF0000, 0x4000FF00, 0x800000FF, 0x00FFFFFF}},
        {"32 bits in a 124-byte header", Dib(2, 2, 32, Words({kBlue, kWhite, kRed, kGreen}), 0, 0, 124), kUpright},
    };
    for (const auto &c : cases) {
        // Every case has width 2 and must come back upright, whatever row order, header size or
        // pixel format it used.
        const std::unique_ptr<TMTC> image = fileio::UnpackClipboardDib(c.dib);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(2, image->Width()) << c.what;
        EXPECT_EQ(c.expected, PixelsOf(*image)) << c.what;
    }
}

TEST(ClipboardDib, DamagedBlocksAreRefused)
{
    const std::vector<uint8_t> good = Dib(2, 2, 24, Joined({kBottomRow24, kTopRow24}));
    // cut keeps only the first size bytes of a valid block, so each refusal comes from the missing
    // bytes alone.
    const auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(size)); };
    const auto withHeaderSize = [&](uint32_t size) {
        fileio::ByteWriter w;
        w.bytes = good;
        // Only the first word, the header size, is patched; the rest of the block is still valid.
        w.PatchU32(0, size);
        return w.bytes;
    };
    const struct {
        const char *what;
        std::vector<uint8_t> dib;
    } cases[] = {
        {"empty", {}},
        {"a short header", cut(20)},
        {"a header size larger than the block", withHeaderSize(124)},
        {"a header size of no known header", withHeaderSize(64)},
        {"a colour table past the end", Dib(2, 2, 8, Joined({kTable, {2, 3, 0, 0, 0, 1, 0, 0}}), 0, 200)},
        {"a colour count that wraps 32 bits", Dib(2, 2, 8, Joined({kTable, {2, 3, 0, 0, 0, 1, 0, 0}}), 0, 0xFFFFFFFF)},
        {"rows past the end", cut(good.size() - 1)},
        {"width 0", Dib(0, 2, 24, Joined({kBottomRow24, kTopRow24}))},
        {"height 0", Dib(2, 0, 24, Joined({kBottomRow24, kTopRow24}))},
        {"a negative width", Dib(-2, 2, 24, Joined({kBottomRow24, kTopRow24}))},
        {"a side above 32,767", Dib(40000, 1, 1, std::vector<uint8_t>(5004))},
        {"the most negative height", Dib(1, INT32_MIN, 24, std::vector<uint8_t>(8))},
        {"run-length compressed", Dib(2, 2, 8, Joined({kTable, {2, 3, 0, 0, 0, 1, 0, 0}}), 1, 4)},
        {"bit fields on 24 bits", Dib(2, 2, 24, Joined({kBottomRow24, kTopRow24}), 3, 0, 40, Words({0xFF, 0xFF00, 0xFF0000}))},
        {"2 bits a pixel", Dib(2, 2, 2, Joined({kTable, {0, 0, 0, 0, 0, 0, 0, 0}}), 0, 4)},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(fileio::UnpackClipboardDib(c.dib)) << c.what;
}

// A layer larger than its paper, placed and drawn unlike a new layer.
std::unique_ptr<CLayerData> CopiedLayer(const std::string &name)
{
    // Every attribute set below differs from a fresh layer's, so each one must come from the
    // record to pass.
    auto layer = std::make_unique<CLayerData>(2, false);
    // The layer is 140 × 90 on a 100 × 70 paper, larger than the paper, so its offsets have room.
    EXPECT_TRUE(layer->CreateImage(140, 90, 19));
    layer->name = name;
    layer->visible = false;
    layer->protectTransparency = true;
    layer->opacity = 77;
    layer->offsetX = 30;
    layer->offsetY = 15;
    layer->paperWidth = 100;
    layer->paperHeight = 70;
    return layer;
}

TEST(ClipboardLayer, APastedLayerIsPlacedAsTheCopiedOneWas)
{
    const std::unique_ptr<CLayerData> source = CopiedLayer("上のﾚｲﾔ");
    const std::vector<uint8_t> bytes = fileio::PackLayerAttributes(*source);
    ASSERT_GE(bytes.size(), 80u);
    EXPECT_TRUE(fileio::MagicAt(bytes, 0, "PLYR"));
    // The word at offset 12 must carry the clipboard-layer flag bit.
    EXPECT_TRUE(fileio::LoadU16(bytes, 12) & fileio::kClipboardLayerFlag);

    const std::optional<fileio::ClipboardLayer> taken = fileio::UnpackLayerAttributes(bytes);
    ASSERT_TRUE(taken);
    CLayerData pasted(0, false);
    // The pasted layer starts with mode 3 and default attributes, so each expectation below shows
    // what ApplyPlacement took from the record.
    ASSERT_TRUE(pasted.CreateImage(140, 90, 3));
    pasted.paperWidth = 100;
    pasted.paperHeight = 70;
    EXPECT_TRUE(ApplyPlacement(pasted, taken->placement, taken->name));
    EXPECT_EQ(19, pasted.Mode());
    EXPECT_EQ(77, pasted.opacity);
    EXPECT_EQ(30, pasted.offsetX);
    EXPECT_EQ(15, pasted.offsetY);
    EXPECT_FALSE(pasted.visible);
    EXPECT_TRUE(pasted.protectTransparency);
    EXPECT_EQ("上のﾚｲﾔ", pasted.name);
}

TEST(ClipboardLayer, ABlendModeBeyondTheTableAppliesTheLastMode)
{
    std::vector<uint8_t> bytes = fileio::PackLayerAttributes(*CopiedLayer("a"));
    // Offset 14 holds the blend mode; 30 is past the modes, so the last one, 21, is applied.
    bytes[14] = 30;
    const std::optional<fileio::ClipboardLayer> taken = fileio::UnpackLayerAttributes(bytes);
    ASSERT_TRUE(taken);
    CLayerData pasted(0, false);
    ASSERT_TRUE(pasted.CreateImage(140, 90, 3));
    ApplyPlacement(pasted, taken->placement, taken->name);
    EXPECT_EQ(21, pasted.Mode());
}

TEST(ClipboardLayer, RecordsAreTakenOnlyWhenWholeAndSane)
{
    // "abc" fills its name area of 4 bytes: the size field is 76.
    const std::vector<uint8_t> record = fileio::PackLayerAttributes(*CopiedLayer("abc"));
    // The record is 84 bytes: a 4-byte tag, a 4-byte size of 76 = 84 − 8, and "abc" with its 0 in
    // the last 4 bytes.
    ASSERT_EQ(84u, record.size());
    ASSERT_EQ(76u, fileio::LoadU32(record, 4));
    const auto patched = [&](size_t at, uint32_t value) {
        fileio::ByteWriter w;
        w.bytes = record;
        w.PatchU32(at, value);
        return w.bytes;
    };
    const auto withByte = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = record;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
        std::optional<std::string> name; // nothing: refused
    } cases[] = {
        {"as packed, a size field of 76", record, "abc"},
        {"a name without its 0", withByte(83, 'd'), "abcd"},
        {"trailing bytes after the record", [&] {
             std::vector<uint8_t> bytes = record;
             bytes.resize(100, 'x');
             return bytes;
         }(),
         "abc"},
        {"the largest sizes", patched(32, 10000), "abc"},
        {"another tag", withByte(1, 'M'), std::nullopt},
        {"a size field of 75", patched(4, 75), std::nullopt},
        {"a size field past the bytes", patched(4, 80), std::nullopt},
        {"a size field near 2^32", patched(4, 0xFFFFFFFC), std::nullopt},
        {"cut inside the placement", std::vector<uint8_t>(record.begin(), record.begin() + 40), std::nullopt},
        {"a layer 7 wide", patched(32, 7), std::nullopt},
        {"a layer 10,001 high", patched(36, 10001), std::nullopt},
        {"a paper 0 wide", patched(48, 0), std::nullopt},
        {"a paper 10,001 high", patched(52, 10001), std::nullopt},
        {"a negative width", patched(32, 0xFFFFFF00), std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<fileio::ClipboardLayer> taken = fileio::UnpackLayerAttributes(c.bytes);
        // A case is accepted exactly when a name is expected; accepted cases must also give that
        // name.
        ASSERT_EQ(c.name.has_value(), taken.has_value()) << c.what;
        if (taken) {
            EXPECT_EQ(*c.name, taken->name) << c.what;
        }
    }
}

TEST(ClipboardLayer, OffsetsComeBackInsideTheLayer)
{
    // The copied layer is 140 x 90 on a 100 x 70 paper: offsets 0..40 and 0..20.
    const std::vector<uint8_t> record = fileio::PackLayerAttributes(*CopiedLayer("o"));
    const struct {
        int32_t x, y, expectedX, expectedY;
    } cases[] = {{30, 15, 30, 15}, {-5, -1, 0, 0}, {1000, 21, 40, 20}, {40, 20, 40, 20}, {INT32_MIN, INT32_MAX, 0, 20}};
    for (const auto &c : cases) {
        fileio::ByteWriter w;
        w.bytes = record;
        w.PatchU32(40, uint32_t(c.x));
        w.PatchU32(44, uint32_t(c.y));
        const std::optional<fileio::ClipboardLayer> taken = fileio::UnpackLayerAttributes(w.bytes);
        ASSERT_TRUE(taken) << c.x << ", " << c.y;
        EXPECT_EQ(c.expectedX, taken->placement.offsetX) << c.x;
        EXPECT_EQ(c.expectedY, taken->placement.offsetY) << c.y;
    }
}

TEST(ClipBox, BoxesComeBackAsTheyWent)
{
    // A box with all edges equal (7, 7, 7, 7) is accepted, as are edges at ±32767, the limits that
    // pass.
    const SEdgeRect boxes[] = {{10, 20, 110, 70}, {-40, -30, 5, 6}, {7, 7, 7, 7}, {-32767, -32767, 32767, 32767}};
    for (const SEdgeRect &box : boxes) {
        const std::array<uint8_t, 16> bytes = fileio::PackClipBox(box);
        const std::optional<SEdgeRect> back = fileio::UnpackClipBox(bytes);
        ASSERT_TRUE(back) << box.left;
        EXPECT_EQ(box.left, back->left);
        EXPECT_EQ(box.top, back->top);
        EXPECT_EQ(box.right, back->right);
        EXPECT_EQ(box.bottom, back->bottom);
    }
    // The box is four little-endian int32 values: left at 0, top at 4, right at 8, bottom at 12.
    EXPECT_EQ(10, fileio::LoadI32(fileio::PackClipBox(boxes[0]), 0)) << "left first, little-endian";
    EXPECT_EQ(70, fileio::LoadI32(fileio::PackClipBox(boxes[0]), 12)) << "bottom last";
}

TEST(ClipBox, DamagedBoxesAreRefused)
{
    const auto box = [](int32_t l, int32_t t, int32_t r, int32_t b) {
        const std::array<uint8_t, 16> bytes = fileio::PackClipBox({l, t, r, b});
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    std::vector<uint8_t> longer = box(0, 0, 5, 5);
    longer.push_back(0);
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"15 bytes", std::vector<uint8_t>(15)},
        {"17 bytes", longer},
        {"right of its left edge", box(10, 0, 9, 5)},
        {"above its top edge", box(0, 10, 5, 9)},
        {"too far right", box(0, 0, 32768, 5)},
        {"too far up", box(0, -32768, 5, 5)},
        {"the most negative left", box(INT32_MIN, 0, 5, 5)},
    };
    // The block must be exactly 16 bytes; right must not be less than left, nor bottom less than
    // top; and every edge must lie within ±32767.
    for (const auto &c : cases)
        EXPECT_FALSE(fileio::UnpackClipBox(c.bytes)) << c.what;
}

} // namespace
} // namespace pv::test
