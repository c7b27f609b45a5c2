// PSD documents as pictures: a picture written as a PSD comes back with its layers (modes,
// opacity, flags, dither, names, offsets, pixels), its masks and its counters; the written file
// holds the composite and the masks as extra channels; documents of other producers open or
// are refused with their code, and those whose layers make their merged image show that image;
// small documents made here show the cases a paper never writes (no layers, a layer without
// transparency, greyscale, unknown blend keys, shape layers and a hidden background beside an
// extra channel).
#include "fileio/PsdLayers.h"

#include "../document/ReplayFixture.h"
#include "TempFolder.h"

#include "pixkit.h"
#include "raster/SLayerParam.h"
#include "selection/CMaskMngr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace pv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kPsdFolder = fs::path(PV_TEST_DATA) / ".." / ".." / "pixkit" / "data" / "psd";

std::vector<uint32_t> ImagePixels(const CBlockVMTC &image)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            pixels.push_back(image.Pixel(x, y));
    return pixels;
}

std::vector<uint8_t> MaskValues(const CMaskData &mask, int32_t width, int32_t height)
{
    std::vector<uint8_t> values;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            values.push_back(mask.ValueAt(x, y));
    return values;
}

// Fills a layer's image with a pattern that differs in every channel and pixel.
void Paint(CLayerData &layer, uint32_t seed, bool varyAlpha)
{
    CBlockVMTC &image = *layer.Image();
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint32_t n = seed + uint32_t(x * 7 + y * 31);
            const uint32_t alpha = varyAlpha ? (n * 37) & 0xFF : 0xFF;
            image.WritePixel(x, y, alpha << 24 | (n * 5 & 0xFF) << 16 | (n * 11 & 0xFF) << 8 | (n * 13 & 0xFF));
        }
}

void PaintMask(CMaskData &mask, int32_t width, int32_t height, uint8_t step)
{
    ASSERT_TRUE(mask.CreateImage(width, height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            mask.Image()->WriteValue(x, y, uint8_t((x + y) * step));
}

// The picture the round trip writes: four layers, one of them larger than the paper, and
// masks 0 and 2 with content between two empty ones.
struct WrittenPicture {
    static constexpr int32_t kWidth = 9, kHeight = 6;
    Picture p;

    WrittenPicture()
    {
        TPaper &paper = *p.paper;
        EXPECT_TRUE(paper.InitPaper("picture", p.image, 144, kWidth, kHeight, kWidth, kHeight));
        CLayerMngr &layers = paper.Layers();
        Paint(*layers.At(0), 1, false);
        layers.At(0)->name = "下地";

        EXPECT_EQ(1, layers.AddLayer(1, kWidth + 3, kHeight + 2, 0, false, 200, false));
        CLayerData &big = *layers.At(1);
        big.offsetX = 2;
        big.offsetY = 1;
        big.protectTransparency = true;
        big.name = "線画の層";
        Paint(big, 40, true);

        EXPECT_EQ(2, layers.AddLayer(2, kWidth, kHeight, kNormalMode, false, 255, true));
        layers.At(2)->SetDither(true, 128, layers.At(2)->random);
        layers.At(2)->name = "ざらざら";
        Paint(*layers.At(2), 90, true);

        EXPECT_EQ(3, layers.AddLayer(3, kWidth, kHeight, 2, false, 77, true)); // subtract
        layers.At(3)->name = std::string(300, 'x');
        Paint(*layers.At(3), 200, true);

        layers.SetNameCounter(17);
        paper.SelectLayer(p.image, 2);

        CMaskMngr &masks = paper.Masks();
        masks.InsertNew(1);
        masks.InsertNew(2);
        masks.InsertNew(3);
        PaintMask(*masks.At(0), kWidth, kHeight, 9);
        PaintMask(*masks.At(2), kWidth, kHeight, 20);
        masks.At(0)->name = "選択A";
        paper.RecomposeAll(false);
    }
};

TEST(PsdLayers, APictureComesBackWithItsLayersMasksAndCounters)
{
    TempFolder folder("pv-psd");
    WrittenPicture written;
    TPaper &source = *written.p.paper;
    const fs::path path = folder / "round.psd";
    ASSERT_EQ(fileio::psd::kOk, fileio::ExportPsd(path, source, 6, false));

    Picture p;
    ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(path, *p.paper, p.image));
    const TPaper &paper = *p.paper;
    EXPECT_TRUE(p.messages.warnings.empty());
    EXPECT_EQ(WrittenPicture::kWidth, paper.Width());
    EXPECT_EQ(WrittenPicture::kHeight, paper.Height());
    EXPECT_EQ(144, paper.resolution);
    EXPECT_EQ(2, paper.ActiveLayerIndex());
    EXPECT_EQ(17, paper.Layers().NameCounter()) << "the counter travels as the document id seed";
    EXPECT_FALSE(paper.Events().IsRecording());
    ASSERT_EQ(4, paper.LayerCount());

    const struct {
        const char *name;
        int mode;
        uint8_t opacity;
        bool visible, protect, dither;
        uint8_t ditherAmount;
    } expected[] = {
        {"下地", 3, 255, true, false, false, 0},
        {"線画の層", 0, 200, false, true, false, 0},
        {"ざらざら", 3, 255, true, false, true, 128}, // "diss" with opacity 128
        {nullptr, 8, 77, true, false, false, 0},      // subtract has no key: written as "diff"
    };
    for (int32_t i = 0; i < 4; ++i) {
        const CLayerData &in = *source.LayerAt(i), &out = *paper.LayerAt(i);
        const auto &e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.name ? std::string(e.name) : in.name, out.name) << "the Unicode name holds the whole name";
        EXPECT_EQ(e.mode, out.Mode());
        EXPECT_EQ(e.opacity, out.opacity);
        EXPECT_EQ(e.visible, out.visible);
        EXPECT_EQ(e.protect, out.protectTransparency);
        EXPECT_EQ(e.dither, out.dither);
        if (e.dither) {
            EXPECT_EQ(e.ditherAmount, out.ditherAmount);
        }
        EXPECT_EQ(in.offsetX, out.offsetX);
        EXPECT_EQ(in.offsetY, out.offsetY);
        EXPECT_EQ(ImagePixels(*in.Image()), ImagePixels(*out.Image()));
    }

    // Masks 0 and 2 have content, 1 is empty between them, 3 after them is not written; a new
    // empty mask follows the imported ones and is current.
    const CMaskMngr &masks = p.paper->Masks();
    ASSERT_EQ(4, masks.Count());
    EXPECT_EQ("選択A", masks.At(0)->name);
    EXPECT_EQ(source.Masks().At(1)->name, masks.At(1)->name);
    EXPECT_FALSE(masks.At(1)->IsPresent());
    for (const int32_t i : {0, 2})
        EXPECT_EQ(MaskValues(*source.Masks().At(i), paper.Width(), paper.Height()),
                  MaskValues(*masks.At(i), paper.Width(), paper.Height()))
            << i;
    EXPECT_EQ(3, masks.CurrentIndex());
    EXPECT_EQ("ﾏｽｸ4", masks.At(3)->name);
    EXPECT_TRUE(paper.selectionVisible);
    EXPECT_TRUE(paper.selectionEnabled);
}

TEST(PsdLayers, TheWrittenFileHoldsTheCompositeAndTheMasks)
{
    TempFolder folder("pv-psd");
    WrittenPicture written;
    TPaper &paper = *written.p.paper;
    const fs::path path = folder / "planes.psd";
    ASSERT_EQ(fileio::psd::kOk, fileio::ExportPsd(path, *written.p.paper, 6, false));

    PsdHandle handle = nullptr;
    ASSERT_EQ(PIXKIT_OK, psdOpen(path.c_str(), &handle));
    PsdInfo info{};
    ASSERT_EQ(PIXKIT_OK, psdGetInfo(handle, &info));
    EXPECT_EQ(3 + 3, info.channels) << "three masks up to the last one with content";
    EXPECT_EQ(4, info.layerCount);
    EXPECT_EQ(2, info.activeLayer);
    EXPECT_EQ(18, info.documentIdSeed);
    EXPECT_EQ(144, info.xDpi);
    const int32_t w = paper.Width(), h = paper.Height();
    for (int32_t c = 0; c < info.channels; ++c) {
        PsdChannel channel{};
        channel.channelIndex = c;
        ASSERT_EQ(PIXKIT_OK, psdReadChannel(handle, &channel)) << c;
        ASSERT_EQ(w * h, channel.delivered) << c;
        const auto *bytes = static_cast<const uint8_t *>(channel.buffer);
        std::vector<uint8_t> expected;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                expected.push_back(c < 3 ? uint8_t(paper.Composite().At(x, y) >> (8 * (2 - c)))
                                         : paper.Masks().At(c - 3)->ValueAt(x, y));
        EXPECT_EQ(expected, std::vector<uint8_t>(bytes, bytes + w * h)) << c;
        psdFree(channel.buffer);
    }
    psdClose(handle);

    // Without overwrite an existing file stays as it is.
    const auto size = fs::file_size(path);
    EXPECT_EQ(fileio::psd::kFileExists, fileio::ExportPsd(path, *written.p.paper, 6, false));
    EXPECT_EQ(size, fs::file_size(path));
}

TEST(PsdLayers, ExportCodesOfLibraryResults)
{
    const std::pair<int, int> cases[] = {
        {0, 0}, {1, 64}, {2, 38}, {3, 1}, {4, 61}, {5, 52}, {6, 62}, {12, 62}, {13, 62}, {7, 63}, {8, 3},
        {9, 3}, {16, 6}, {17, 9}, {18, 8}, {20, 65}, {21, 66}, {10, 2}, {128 + 20, 65}, {129, 64},
    };
    for (const auto &[result, code] : cases)
        EXPECT_EQ(code, fileio::ExportCodeOf(result)) << result;
}

// A small PSD written through the library with callbacks of the test's own: the cases a paper
// never writes.
struct PsdLayerPlanes {
    int32_t left, top, right, bottom;
    std::vector<int32_t> ids;                  // channel ids in order
    std::vector<std::vector<uint8_t>> planes;  // one per id, width x height
    char key[5] = "norm";
    int16_t code = 3;
    uint8_t opacity = 255, flags = 8;
    const char *name = "";                     // code page 932
};

struct PsdDocument {
    int32_t width = 4, height = 3;
    int mode = PIXKIT_PSD_RGB;
    std::vector<PsdLayerPlanes> layers;
    std::vector<std::vector<uint8_t>> merged;  // base channels, then the extra channels
    std::vector<const char *> alphaNames;      // code page 932, one per extra channel
    bool mergedTransparency = false;           // the first extra channel is the merged image's
};

bool WriteDocument(const PsdDocument &document, const fs::path &path)
{
    const int32_t base = document.mode == PIXKIT_PSD_RGB ? 3 : 1;
    PsdInfo info{};
    info.bitsPerPixel = 8 * base;
    info.width = document.width;
    info.height = document.height;
    info.colourMode = document.mode;
    info.baseChannels = base;
    info.channels = int32_t(document.merged.size());
    info.layerCount = int32_t(document.layers.size());
    info.activeLayer = info.documentIdSeed = -1;
    info.mergedTransparency = document.mergedTransparency;
    info.hasAlphaNames = !document.alphaNames.empty();
    PsdSaveCallbacks callbacks{};
    callbacks.user = const_cast<PsdDocument *>(&document);
    callbacks.layerRecord = [](void *user, PsdLayerInfo *record) {
        const PsdLayerPlanes &l = static_cast<PsdDocument *>(user)->layers[size_t(record->index)];
        record->channelCount = int32_t(l.ids.size());
        record->left = l.left, record->top = l.top, record->right = l.right, record->bottom = l.bottom;
        std::memcpy(record->blendKey, l.key, 4);
        record->blendCode = l.code;
        record->opacity = l.opacity;
        record->flags = l.flags;
        std::strncpy(record->name, l.name, sizeof record->name - 1);
        return 1;
    };
    callbacks.extraChannel = [](void *user, PsdChannel *channel) {
        const PsdDocument &d = *static_cast<PsdDocument *>(user);
        channel->name = d.alphaNames[size_t(channel->channelIndex - (d.mode == PIXKIT_PSD_RGB ? 3 : 1))];
        return 1;
    };
    callbacks.channelId = [](void *user, PsdChannel *channel) {
        channel->channelId = static_cast<PsdDocument *>(user)->layers[size_t(channel->layerIndex)].ids[size_t(channel->channelIndex)];
        return 1;
    };
    callbacks.layerData = [](void *user, PsdChannel *channel) {
        const auto &plane = static_cast<PsdDocument *>(user)->layers[size_t(channel->layerIndex)].planes[size_t(channel->channelIndex)];
        channel->buffer = const_cast<uint8_t *>(plane.data());
        channel->bufferSize = int32_t(plane.size());
        return 1;
    };
    callbacks.mergedData = [](void *user, PsdChannel *channel) {
        const auto &plane = static_cast<PsdDocument *>(user)->merged[size_t(channel->channelIndex)];
        channel->buffer = const_cast<uint8_t *>(plane.data());
        channel->bufferSize = int32_t(plane.size());
        return 1;
    };
    PsdHandle handle = nullptr;
    if (psdOpen(nullptr, &handle) != PIXKIT_OK)
        return false;
    const bool ok = psdBeginSave(handle, &info, 1) == PIXKIT_OK && psdSave(handle, path.c_str(), &callbacks) == PIXKIT_OK;
    psdClose(handle);
    return ok;
}

std::vector<uint8_t> Ramp(size_t count, uint8_t first, uint8_t step)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(first + i * step);
    return bytes;
}

TEST(PsdLayers, ADocumentWithoutLayersOpensAsItsMergedImage)
{
    TempFolder folder("pv-psd");
    PsdDocument document;
    document.merged = {Ramp(12, 10, 1), Ramp(12, 100, 2), Ramp(12, 200, 3)};
    ASSERT_TRUE(WriteDocument(document, folder / "flat.psd"));
    Picture p;
    ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(folder / "flat.psd", *p.paper, p.image));
    ASSERT_EQ(1, p.paper->LayerCount());
    const CLayerData &layer = *p.paper->LayerAt(0);
    EXPECT_EQ("(背景)", layer.name);
    EXPECT_EQ(3, layer.Mode());
    EXPECT_TRUE(layer.visible);
    for (int32_t i = 0; i < 12; ++i) {
        const uint32_t expected = 0xFF000000u | uint32_t(10 + i) << 16 | uint32_t(100 + 2 * i) << 8 | uint32_t(uint8_t(200 + 3 * i));
        EXPECT_EQ(expected, layer.Image()->Pixel(i % 4, i / 4)) << i;
    }
}

TEST(PsdLayers, LayersOfOtherDocumentsTakeTheProgramsAttributes)
{
    TempFolder folder("pv-psd");
    PsdDocument document;
    document.merged = {std::vector<uint8_t>(12, 0), std::vector<uint8_t>(12, 0), std::vector<uint8_t>(12, 0)};
    // Colour without transparency, reaching one pixel left of and above the paper.
    document.layers.push_back({-1, -1, 2, 1, {0, 1, 2}, {Ramp(6, 1, 1), Ramp(6, 50, 1), Ramp(6, 90, 1)}});
    // An unknown key, hidden, a layer mask channel that is skipped.
    PsdLayerPlanes odd{0, 0, 4, 3, {-1, 0, -2}, {std::vector<uint8_t>(12, 255), std::vector<uint8_t>(12, 7), std::vector<uint8_t>(12, 1)}};
    std::memcpy(odd.key, "hdMx", 4);
    odd.code = -1;
    odd.flags = 0x0A;
    document.layers.push_back(odd);
    ASSERT_TRUE(WriteDocument(document, folder / "layers.psd"));

    Picture p;
    ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(folder / "layers.psd", *p.paper, p.image));
    ASSERT_EQ(2, p.paper->LayerCount());
    const CLayerData &opaque = *p.paper->LayerAt(0);
    EXPECT_EQ(1, opaque.offsetX);
    EXPECT_EQ(1, opaque.offsetY);
    EXPECT_EQ(5, opaque.Image()->Width()) << "the paper and the part left of it";
    EXPECT_EQ(4, opaque.Image()->Height());
    EXPECT_EQ("(*背景)", opaque.name) << "no layer id";
    EXPECT_EQ(0xFF010000u | 50 << 8 | 90, opaque.Image()->Pixel(0, 0)) << "opaque over its rectangle";
    EXPECT_EQ(0xFF000000u | 6 << 16 | 55 << 8 | 95, opaque.Image()->Pixel(2, 1));
    EXPECT_EQ(0u, opaque.Image()->Pixel(3, 0) >> 24) << "outside the rectangle nothing is opaque";

    const CLayerData &odd2 = *p.paper->LayerAt(1);
    EXPECT_EQ(3, odd2.Mode()) << "a key without a mode shows as normal";
    EXPECT_FALSE(odd2.visible);
    EXPECT_EQ("(*ﾚｲﾔ 1)", odd2.name);
    EXPECT_EQ(0xFF070000u, odd2.Image()->Pixel(1, 1) & 0xFFFF0000u);
}

TEST(PsdLayers, EveryLostLayerIsToldAndFarLayersAreCut)
{
    TempFolder folder("pv-psd");
    PsdDocument document;
    document.merged = {std::vector<uint8_t>(12, 0), std::vector<uint8_t>(12, 0), std::vector<uint8_t>(12, 0)};
    // Two layers with nothing but a layer-mask channel, which they have no mask for.
    document.layers.push_back({0, 0, 4, 3, {-2}, {std::vector<uint8_t>(12, 1)}});
    document.layers.push_back({0, 0, 4, 3, {-2}, {std::vector<uint8_t>(12, 1)}});
    // One row of red and alpha from far left of the paper to its first column (green and blue
    // keep a new layer's white): only the part a layer image may hold around the paper is kept.
    constexpr int32_t kFar = 29000;
    std::vector<uint8_t> red(kFar + 1);
    for (int32_t x = 0; x <= kFar; ++x)
        red[size_t(x)] = uint8_t(x);
    document.layers.push_back({-kFar, 0, 1, 1, {0, -1}, {red, std::vector<uint8_t>(kFar + 1, 255)}});
    ASSERT_TRUE(WriteDocument(document, folder / "lost.psd"));

    Picture p;
    ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(folder / "lost.psd", *p.paper, p.image));
    const std::string lost = "ﾚｲﾔ読み込み中にｴﾗｰが検出されました! (err=57)";
    EXPECT_EQ(std::vector<std::string>({lost, lost}), p.messages.warnings);
    ASSERT_EQ(1, p.paper->LayerCount());
    const CLayerData &far = *p.paper->LayerAt(0);
    const int32_t margin = (TPaper::kMaxLayerSide - 4) / 2;
    EXPECT_EQ(margin + 4, far.Image()->Width());
    EXPECT_EQ(margin, far.offsetX);
    EXPECT_EQ(0xFF00FFFFu | uint32_t(uint8_t(kFar)) << 16, far.Image()->Pixel(margin, 0)) << "the paper's first column";
    EXPECT_EQ(0xFF00FFFFu | uint32_t(uint8_t(kFar - margin)) << 16, far.Image()->Pixel(0, 0)) << "the far edge kept";
}

TEST(PsdLayers, DocumentsOfOtherProducersOpenOrAreRefused)
{
    // A greyscale layer fills blue, green and red with its grey.
    {
        Picture p;
        ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(kPsdFolder / "colormodes-4x4_8bit_grayscale.psd", *p.paper, p.image));
        const CBlockVMTC &image = *p.paper->LayerAt(0)->Image();
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x) {
                const uint32_t pixel = image.Pixel(x, y);
                EXPECT_EQ(pixel & 0xFF, pixel >> 8 & 0xFF);
                EXPECT_EQ(pixel & 0xFF, pixel >> 16 & 0xFF);
            }
    }
    const std::pair<const char *, int> refused[] = {
        {"colormodes-4x4_8bit_lab.psd", fileio::psd::kNotTaken},
        {"colormodes-4x4_8bit_index_color.psd", fileio::psd::kNotTaken},
        {"colormodes-4x4_8bit_duotone.psd", fileio::psd::kNotTaken},
        {"blend-modes-cmyk-blend-modes.psd", fileio::psd::kNotTaken},
        {"16bit5x5.psd", fileio::psd::kNotTaken},
        {"32bit5x5.psd", fileio::psd::kNoHandle}, // a depth the library does not read
        {"no-such-file.psd", fileio::psd::kNoFile},
    };
    for (const auto &[name, code] : refused) {
        Picture p;
        EXPECT_EQ(code, fileio::ImportPsd(kPsdFolder / name, *p.paper, p.image)) << name;
    }
    // Every document opens with its layers, or is refused with a code; never half a picture.
    for (const fs::directory_entry &entry : fs::directory_iterator(kPsdFolder)) {
        if (entry.path().extension() != ".psd")
            continue;
        Picture p;
        const int code = fileio::ImportPsd(entry.path(), *p.paper, p.image);
        SCOPED_TRACE(entry.path().filename().string());
        if (code == fileio::psd::kOk)
            EXPECT_GE(p.paper->LayerCount(), 1);
        else
            EXPECT_TRUE(code == fileio::psd::kNotTaken || code == fileio::psd::kNoLayer || code == fileio::psd::kNoHandle)
                << code;
    }
}

// A document of another painter: a background without transparency, hidden, under an ellipse
// whose pixels were rendered from a shape (flag bits 3 and 4), and one extra channel named
// "透明度", either the merged image's transparency or a channel of the user's. The picture
// shows what the document's merged image shows, and the extra channel never enters it.
TEST(PsdLayers, ThePictureShowsWhatTheMergedImageShows)
{
    constexpr int32_t kWidth = 12, kHeight = 8;
    constexpr size_t kArea = size_t(kWidth) * kHeight;
    const auto plane = [](uint8_t value) { return std::vector<uint8_t>(kArea, value); };
    std::vector<uint8_t> ellipseAlpha = plane(0);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            if ((x - 5.5) * (x - 5.5) / 25 + (y - 3.5) * (y - 3.5) / 9 <= 1)
                ellipseAlpha[size_t(y * kWidth + x)] = 255;
    const struct {
        bool mergedTransparency;
        uint8_t ellipseFlags;
        bool ellipseShows;
    } cases[] = {
        {true, 0x18, true},   // the usual document: the extra channel is the merged transparency
        {false, 0x18, true},  // the extra channel is the user's and becomes a mask
        {false, 0x08, true},
        {true, 0x1A, false},  // bit 1 hides, whatever bits 3 and 4 say
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "transparency " << c.mergedTransparency << ", flags " << int(c.ellipseFlags));
        PsdDocument document;
        document.width = kWidth;
        document.height = kHeight;
        PsdLayerPlanes background{0, 0, kWidth, kHeight, {0, 1, 2}, {plane(30), plane(60), plane(90)}};
        background.flags = 0x0B; // protected, hidden
        background.name = "\x94\x77\x8c\x69";
        PsdLayerPlanes ellipse{0, 0, kWidth, kHeight, {-1, 0, 1, 2}, {ellipseAlpha, plane(200), plane(72), plane(150)}};
        ellipse.flags = c.ellipseFlags;
        ellipse.name = "ellipse";
        document.layers = {background, ellipse};
        // Where the document is transparent its merged colours are white.
        std::vector<uint8_t> red = plane(255), green = plane(255), blue = plane(255);
        std::vector<uint8_t> shown = c.ellipseShows ? ellipseAlpha : plane(0);
        for (size_t i = 0; i < kArea; ++i)
            if (shown[i] != 0) {
                red[i] = 200;
                green[i] = 72;
                blue[i] = 150;
            }
        document.merged = {red, green, blue, shown};
        document.alphaNames = {"\x93\xa7\x96\xbe\x93\x78"}; // 透明度
        document.mergedTransparency = c.mergedTransparency;
        TempFolder folder("pv-psd");
        ASSERT_TRUE(WriteDocument(document, folder / "ellipse.psd"));

        Picture p;
        ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(folder / "ellipse.psd", *p.paper, p.image));
        ASSERT_EQ(2, p.paper->LayerCount());
        EXPECT_EQ("背景", p.paper->LayerAt(0)->name);
        EXPECT_FALSE(p.paper->LayerAt(0)->visible);
        EXPECT_EQ(c.ellipseShows, p.paper->LayerAt(1)->visible);
        std::vector<uint32_t> merged;
        for (size_t i = 0; i < kArea; ++i)
            merged.push_back(0xFF000000u | uint32_t(red[i]) << 16 | uint32_t(green[i]) << 8 | blue[i]);
        EXPECT_EQ(merged, CompositePixels(*p.paper));
        const CMaskData &first = *p.paper->Masks().At(0);
        EXPECT_EQ(!c.mergedTransparency, first.name == "透明度");
        if (!c.mergedTransparency) {
            EXPECT_EQ(shown, MaskValues(first, kWidth, kHeight));
        }
    }
}

// The merged image of a document as colour pixels, or nothing when it cannot be read.
std::vector<uint32_t> MergedPixels(const fs::path &path)
{
    std::vector<uint32_t> pixels;
    PsdHandle handle = nullptr;
    PsdInfo info{};
    if (psdOpen(path.c_str(), &handle) != PIXKIT_OK || psdGetInfo(handle, &info) != PIXKIT_OK) {
        psdClose(handle);
        return pixels;
    }
    const size_t area = size_t(info.width) * size_t(info.height);
    pixels.assign(area, 0xFF000000u);
    for (int32_t c = 0; c < 3; ++c) {
        PsdChannel channel{};
        channel.channelIndex = c;
        if (psdReadChannel(handle, &channel) != PIXKIT_OK || size_t(channel.delivered) != area) {
            pixels.clear();
        } else {
            const auto *bytes = static_cast<const uint8_t *>(channel.buffer);
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] |= uint32_t(bytes[i]) << (8 * (2 - c));
        }
        psdFree(channel.buffer);
    }
    psdClose(handle);
    return pixels;
}

// Documents whose layers, hidden ones, shapes and groups among them, compose to their merged
// image open as a picture that shows exactly that image.
TEST(PsdLayers, PicturesOfOtherProducersShowTheirMergedImages)
{
    for (const char *name : {"1layer.psd", "2layers.psd", "empty-layer.psd", "group.psd", "hidden-layer.psd",
                             "semi-transparent-layers.psd", "transparentbg-gimp.psd"}) {
        SCOPED_TRACE(name);
        Picture p;
        ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(kPsdFolder / name, *p.paper, p.image));
        const std::vector<uint32_t> merged = MergedPixels(kPsdFolder / name);
        ASSERT_FALSE(merged.empty());
        EXPECT_EQ(merged, CompositePixels(*p.paper));
    }
}

TEST(PsdLayers, FilesThatAreNotPsdDocuments)
{
    TempFolder folder("pv-psd");
    std::ofstream(folder / "text.psd") << "not a document";
    Picture p;
    EXPECT_EQ(fileio::psd::kNoHandle, fileio::ImportPsd(folder / "text.psd", *p.paper, p.image));
    EXPECT_EQ(fileio::psd::kNoFile, fileio::ImportPsd(*folder, *p.paper, p.image)) << "a folder";
}

} // namespace
} // namespace pv::test
