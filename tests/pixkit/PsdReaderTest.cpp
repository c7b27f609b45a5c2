// The PSD reader on the public test files and on small hand-made ones: opening and reading
// every part of every file, the header record and its resolution, resources, the embedded
// thumbnail, the structure report, and the checks of handles and parsed state.
#include "PsdReaderBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

using namespace psd_reader_test;
using pixkit_test::DibPair;
using pixkit_test::ScratchFolder;
using pixkit_test::TestData;

std::vector<std::string> TestFiles()
{
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(TestData("psd")))
        if (entry.path().extension() == ".psd")
            files.push_back(entry.path().string());
    // Sorted, so files are visited and traced in the same order each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Every file opens, or is refused with its result; every part of it then reads or is
// refused with a result the interface names.
TEST(PsdReader, EveryTestFileOpensAndReads)
{
    const std::vector<std::string> files = TestFiles();
    // At least 50, so a wrong or empty folder fails here rather than passing with nothing read.
    ASSERT_GE(files.size(), 50u);
    // The results a channel read may give; any other fails the test.
    const std::set<int> channelResults = {PIXKIT_OK, PIXKIT_FAILED, PIXKIT_PSD_UNSUPPORTED_MODE,
                                          PIXKIT_PSD_UNSUPPORTED_COMPRESSION};
    ScratchFolder folder;
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        Opened opened(file);
        if (file.ends_with("32bit5x5.psd")) {
            // 32 bits a channel is refused as an unsupported depth.
            EXPECT_EQ(opened.result(), PIXKIT_FAILED);
            EXPECT_EQ(gdllGetExtInfo(0)->code, 7);
            continue;
        }
        ASSERT_EQ(opened.result(), PIXKIT_OK);
        const PsdInfo info = opened.Info();
        // Every channel of every layer, by layer index then channel index, with the data requested
        // by the last argument 0.
        for (int i = 0; i < info.layerCount; ++i) {
            PsdLayerInfo layer;
            ASSERT_EQ(psdGetLayerInfo(opened.handle(), i, &layer), PIXKIT_OK);
            for (int c = 0; c < layer.channelCount; ++c) {
                ReadChannel channel;
                channel.record.layerIndex = i;
                channel.record.channelIndex = c;
                // The count is 1 exactly when the result is one of the four above.
                EXPECT_EQ(channelResults.count(psdReadLayerChannel(opened.handle(), &channel.record, 0)), 1u);
            }
        }
        for (int c = 0; c < info.channels; ++c) {
            ReadChannel channel;
            channel.record.channelIndex = c;
            EXPECT_EQ(channelResults.count(psdReadChannel(opened.handle(), &channel.record)), 1u);
        }
        DibPair merged;
        // The merged image may fail or refuse the mode, but no other result is allowed.
        const int mergedResult = psdGetMergedImage(opened.handle(), &merged.header, &merged.pixels);
        EXPECT_TRUE(mergedResult == PIXKIT_OK || mergedResult == PIXKIT_FAILED ||
                    mergedResult == PIXKIT_PSD_UNSUPPORTED_MODE) << mergedResult;
        DibPair thumbnail;
        // The thumbnail goes by file name and may be absent; a null size array is accepted.
        const int thumbnailResult = psdGetThumbnail(file.c_str(), &thumbnail.header, &thumbnail.pixels, nullptr);
        EXPECT_TRUE(thumbnailResult == PIXKIT_OK || thumbnailResult == PIXKIT_PSD_NOT_PRESENT) << thumbnailResult;
        // Every file's report goes to the same report.txt, each written over the last.
        EXPECT_EQ(psdWriteReport(opened.handle(), folder.File("report.txt").c_str()), PIXKIT_OK);
    }
}

TEST(PsdReader, WhatTheTestFilesHold)
{
    // Photoshop stores the layer count negative when the first extra channel is the merged
    // transparency; that channel is named in resource 1006.
    Opened normal(TestData("psd/blend-modes-normal.psd"));
    ASSERT_EQ(normal.result(), PIXKIT_OK);
    PsdInfo info = normal.Info();
    EXPECT_EQ(info.layerCount, 3);
    EXPECT_EQ(info.mergedTransparency, 1);
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_EQ(info.colourMode, PIXKIT_PSD_RGB);
    // Three colour channels and the transparency channel, which is index 3 below.
    EXPECT_EQ(info.channels, 4);
    EXPECT_EQ(info.activeLayer, 2);
    EXPECT_EQ(info.documentIdSeed, 5);
    EXPECT_EQ(info.hasAlphaNames, 1);
    ReadChannel transparency;
    transparency.record.channelIndex = 3;
    ASSERT_EQ(psdReadChannel(normal.handle(), &transparency.record), PIXKIT_OK);
    // Its name from resource 1006 and its Unicode name, the same text here.
    EXPECT_STREQ(transparency.record.name, "Transparency");
    EXPECT_STREQ(transparency.record.unicodeName, "Transparency");
    EXPECT_EQ(transparency.record.channelId, 0);

    Opened emoji(TestData("psd/layer-name-emoji.psd"));
    PsdLayerInfo layer;
    ASSERT_EQ(psdGetLayerInfo(emoji.handle(), 0, &layer), PIXKIT_OK);
    ASSERT_NE(layer.unicodeName, nullptr);
    EXPECT_NE(std::string(layer.unicodeName).find('\xF0'), std::string::npos);   // a four-byte character

    Opened grey(TestData("psd/colormodes-4x4_8bit_grayscale.psd"));
    info = grey.Info();
    EXPECT_EQ(info.colourMode, PIXKIT_PSD_GREYSCALE);
    EXPECT_EQ(info.bitsPerPixel, 8);
    PixkitImageType type{};
    // Greyscale is refused by psdGetType though psdGetMergedImage builds an 8-bit DIB for it; only
    // the RGB file yields a type here.
    EXPECT_EQ(psdGetType(grey.path().c_str(), &type), PIXKIT_PSD_UNSUPPORTED_MODE);
    EXPECT_EQ(psdGetType(normal.path().c_str(), &type), PIXKIT_OK);
    EXPECT_EQ(type.bitCount, 24);
    EXPECT_EQ(type.kind, 0);
    EXPECT_EQ(type.width, 64);
    EXPECT_EQ(type.height, 64);
    EXPECT_EQ(type.xDpi, 72);
}

// Resource 1005 holds pixels per inch whatever its unit word says: empty-layer.psd shows
// pixels per centimetre (unit word 2) and stores 71.99998 (0x0047FFFF), which is 72 dpi, not
// 144. The resolution is what is stored, rounded to whole dots per inch.
TEST(PsdReader, ResolutionIsStoredInPixelsPerInchWhateverTheUnit)
{
    Opened shownInCentimetres(TestData("psd/empty-layer.psd"));
    ASSERT_EQ(shownInCentimetres.result(), PIXKIT_OK);
    EXPECT_EQ(shownInCentimetres.Info().xDpi, 72);
    EXPECT_EQ(shownInCentimetres.Info().yDpi, 72);

    // Fixed point with 16 fraction bits, rounded to the nearest: (150 << 16) | 0x7FFF is 150.49998
    // and gives 150, (299 << 16) | 0x8000 is 299.5 and gives 300, and 0xFFFFFFFF, just under
    // 65536, gives 65536, so the value is read unsigned. A resource one byte short of 16 is
    // ignored and leaves 0, as does none.
    const struct {
        const char *what;
        Bytes resources;
        int32_t x, y;
    } cases[] = {
        {"unit word 1", Resource(1005, ResolutionInfo(72 << 16, 300 << 16, 1)), 72, 300},
        {"unit word 2", Resource(1005, ResolutionInfo(72 << 16, (150 << 16) | 0x7FFF, 2)), 72, 150},
        {"halves round up", Resource(1005, ResolutionInfo((299 << 16) | 0x8000, 0xFFFFFFFFu, 1)), 300, 65536},
        {"none", {}, 0, 0},
        {"15 bytes", Resource(1005, [] {
             Bytes cut = ResolutionInfo(72 << 16, 72 << 16, 1);
             cut.pop_back();
             return cut;
         }()), 0, 0},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        document.resources = c.resources;
        document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8, 0)));
        Opened opened(folder, document.Build());
        ASSERT_EQ(opened.result(), PIXKIT_OK);
        EXPECT_EQ(opened.Info().xDpi, c.x);
        EXPECT_EQ(opened.Info().yDpi, c.y);
    }
}

TEST(PsdReader, KnownResourcesNeedTheirSize)
{
    // Resource 1024 needs 2 bytes and 1044 needs 4; shorter ones are ignored and leave -1, and of
    // two 1024 resources the first counts.
    const struct {
        const char *what;
        Bytes resources;
        int32_t active, seed;
    } cases[] = {
        {"both", Be().Append(Resource(1024, Be().U16(3).bytes)).Append(Resource(1044, Be().U32(41).bytes)).bytes, 3, 41},
        {"active layer of one byte", Resource(1024, {3}), -1, -1},
        {"seed of three bytes", Resource(1044, {0, 0, 41}), -1, -1},
        {"the first of two", Be().Append(Resource(1024, Be().U16(3).bytes)).Append(Resource(1024, Be().U16(4).bytes)).bytes,
         3, -1},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        document.resources = c.resources;
        document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8, 0)));
        Opened opened(folder, document.Build());
        ASSERT_EQ(opened.result(), PIXKIT_OK);
        EXPECT_EQ(opened.Info().activeLayer, c.active);
        EXPECT_EQ(opened.Info().documentIdSeed, c.seed);
    }
}

TEST(PsdReader, GetResourceCopiesWhatFits)
{
    ScratchFolder folder;
    Document document;
    const Bytes data = {1, 2, 3, 4, 5, 6, 7};
    // Resource 2000 holds 7 bytes under a name, and 2001 is empty.
    document.resources = Be().Append(Resource(2000, data, "named")).Append(Resource(2001, {})).bytes;
    document.imageData = RawImage(std::vector<Bytes>(3, Bytes(8, 0)));
    Opened opened(folder, document.Build());
    ASSERT_EQ(opened.result(), PIXKIT_OK);
    // With no buffer the call returns the data's size; an absent id and an empty resource both
    // give 0.
    EXPECT_EQ(psdGetResource(opened.handle(), 2000, nullptr, 0), 7);
    EXPECT_EQ(psdGetResource(opened.handle(), 1999, nullptr, 0), 0);
    EXPECT_EQ(psdGetResource(opened.handle(), 2001, nullptr, 0), 0);

    // The size, 7, comes back only when the length matches it exactly, -7 otherwise; min(length,
    // 7) bytes are copied, so a longer buffer keeps its tail of 0xEE and a length of 0 copies
    // nothing.
    const struct {
        int32_t length;
        int32_t result;
        size_t copied;
    } cases[] = {{3, -7, 3}, {7, 7, 7}, {10, -7, 7}, {0, -7, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        Bytes buffer(12, 0xEE);
        EXPECT_EQ(psdGetResource(opened.handle(), 2000, buffer.data(), c.length), c.result);
        Bytes expected(12, 0xEE);
        // Expected: the first copied bytes of data, then 0xEE.
        std::copy(data.begin(), data.begin() + static_cast<long>(c.copied), expected.begin());
        EXPECT_EQ(buffer, expected);
    }
}

// A JPEG of one colour, as libpixkit writes it.
Bytes SolidJpeg(const ScratchFolder &folder, uint8_t blue, uint8_t green, uint8_t red)
{
    const int width = 8, height = 6;
    const Bytes header = pixkit_test::MakeHeader(width, height, 24);
    Bytes pixels(static_cast<size_t>(width) * 3 * height);
    // Pixels in blue, green, red order, as in a 24-bit DIB.
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
    }
    const PixkitJpegOptions options = {0, 0, 0, 100, 0};
    const std::string name = folder.File("solid.jpg");
    // 0 means the JPEG was written.
    EXPECT_EQ(jpegSaveImage(name.c_str(), header.data(), pixels.data(), &options), 0);
    // The JPEG's bytes read back from the scratch folder.
    return pixkit_test::ReadWholeFile(name);
}

// The thumbnail resource: format, size, row bytes, sizes, bits, planes, then the JPEG.
Bytes ThumbnailResource(int id, const Bytes &jpeg, uint32_t format = 1, uint32_t stated = 0)
{
    Be data;
    // Width 8, height 6, row bytes 8 * 3 = 24, total 24 * 6 = 144, and the compressed size, the
    // JPEG's length unless stated gives another. Six 32-bit words and two 16-bit words make a
    // 28-byte header before the JPEG.
    data.U32(format).U32(8).U32(6).U32(24).U32(144).U32(stated != 0 ? stated : static_cast<uint32_t>(jpeg.size()));
    data.U16(24).U16(1).Append(jpeg);
    return Resource(id, data.bytes);
}

TEST(PsdReader, Thumbnails)
{
    ScratchFolder folder;
    const Bytes red = SolidJpeg(folder, 0, 0, 255);
    const Bytes green = SolidJpeg(folder, 0, 255, 0);
    // After ThumbnailResource's 28-byte header a 27-byte resource is too short; format 0 is not
    // taken as JPEG; a stated size one past the bytes stored, a JPEG cut in half and bytes that
    // are no JPEG all fail and leave no DIB. With both resources present 1036 is used, wherever it
    // stands.
    const struct {
        const char *what;
        Bytes resources;
        int result;
        uint8_t blue, green, red;
    } cases[] = {
        {"1036", ThumbnailResource(1036, red), PIXKIT_OK, 0, 0, 255},
        // 1033 stores red and blue exchanged: the same JPEG shows blue.
        {"1033", ThumbnailResource(1033, red), PIXKIT_OK, 255, 0, 0},
        {"1036 before 1033", Be().Append(ThumbnailResource(1033, red)).Append(ThumbnailResource(1036, green)).bytes,
         PIXKIT_OK, 0, 255, 0},
        {"none", {}, PIXKIT_PSD_NOT_PRESENT, 0, 0, 0},
        {"not JPEG", ThumbnailResource(1036, red, 0), PIXKIT_FAILED, 0, 0, 0},
        {"compressed size beyond the resource", ThumbnailResource(1036, red, 1, static_cast<uint32_t>(red.size() + 1)),
         PIXKIT_FAILED, 0, 0, 0},
        {"27 bytes", Resource(1036, Bytes(27, 0)), PIXKIT_FAILED, 0, 0, 0},
        {"damaged JPEG", ThumbnailResource(1036, Bytes(red.begin(), red.begin() + static_cast<long>(red.size() / 2))),
         PIXKIT_FAILED, 0, 0, 0},
        {"no JPEG at all", ThumbnailResource(1036, Bytes(100, 0x5A)), PIXKIT_FAILED, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        // The document is 40 x 30 with planes of 40 * 30 = 1200 bytes; size reports these, not the
        // thumbnail's 8 x 6.
        document.width = 40;
        document.height = 30;
        document.resources = c.resources;
        document.imageData = RawImage(std::vector<Bytes>(3, Bytes(1200, 0)));
        // The same file is written over for each case.
        const std::string name = folder.File("thumbnail.psd");
        pixkit_test::WriteWholeFile(name, document.Build());
        DibPair dib;
        int32_t size[2] = {-1, -1};
        ASSERT_EQ(psdGetThumbnail(name.c_str(), &dib.header, &dib.pixels, size), c.result);
        if (c.result != PIXKIT_OK) {
            EXPECT_EQ(dib.header, nullptr);
            continue;
        }
        EXPECT_EQ(size[0], 40);
        EXPECT_EQ(size[1], 30);
        EXPECT_EQ(dib.info().bitCount, 24);
        EXPECT_EQ(dib.info().width, 8);
        EXPECT_EQ(dib.info().height, 6);
        const auto *pixel = static_cast<const uint8_t *>(dib.pixels);
        // JPEG is lossy, so each component may be off by up to 3.
        EXPECT_NEAR(pixel[0], c.blue, 3);
        EXPECT_NEAR(pixel[1], c.green, 3);
        EXPECT_NEAR(pixel[2], c.red, 3);
    }
    DibPair real;
    EXPECT_EQ(psdGetThumbnail(TestData("psd/blend-modes-normal.psd").c_str(), &real.header, &real.pixels, nullptr),
              PIXKIT_OK);
    EXPECT_EQ(real.info().width, 64);
    // A file that does not exist gives PIXKIT_PSD_NOT_ALLOWED rather than PIXKIT_PSD_NOT_PRESENT.
    EXPECT_EQ(psdGetThumbnail(folder.File("missing.psd").c_str(), &real.header, &real.pixels, nullptr),
              PIXKIT_PSD_NOT_ALLOWED);
}

TEST(PsdReader, StructureReport)
{
    ScratchFolder folder;
    Document document;
    document.channels = 4;
    document.resources = Resource(1005, ResolutionInfo(72 << 16, 72 << 16, 2));
    Layer layer;
    layer.channels = {{0, RawData(Bytes(8, 1))}};
    // A stored layer count of -1, which the report prints as it stands.
    document.layerInformation = LayerInformation({layer}, -1);
    // Four planes of 300 bytes bring the file to between 1,000 and 9,999 bytes, where the grouped
    // length below applies.
    document.imageData = RawImage(std::vector<Bytes>(4, Bytes(300, 0)));
    Opened opened(folder, document.Build());
    ASSERT_EQ(opened.result(), PIXKIT_OK);

    // A report named like a PSD, X.PSD, is refused and nothing is created; a null name is refused
    // too.
    EXPECT_EQ(psdWriteReport(opened.handle(), folder.File("X.PSD").c_str()), PIXKIT_FAILED);
    EXPECT_FALSE(std::filesystem::exists(folder.File("X.PSD")));
    EXPECT_EQ(psdWriteReport(opened.handle(), nullptr), PIXKIT_FAILED);

    const std::string name = folder.File("report.txt");
    ASSERT_EQ(psdWriteReport(opened.handle(), name.c_str()), PIXKIT_OK);
    const Bytes bytes = pixkit_test::ReadWholeFile(name);
    const std::string report(bytes.begin(), bytes.end());
    // The length grouped in threes: the file is between 1,000 and 9,999 bytes long.
    const size_t length = std::filesystem::file_size(opened.path());
    ASSERT_TRUE(length >= 1000 && length < 10000);
    char grouped[16];
    // Thousands, a comma, then three digits with leading zeros: a 1,050-byte file prints as 1,050.
    std::snprintf(grouped, sizeof grouped, "%zu,%03zu", length / 1000, length % 1000);
    // Each piece must appear somewhere in the report. The header is 0x1a = 26 bytes; colour data
    // is its 4-byte length and nothing; image resources start at 0x1e with 4 bytes of length and
    // 0x1c = 28 bytes, the one resource at 0x22 with its 16 data bytes at 0x2e, 12 bytes in. Unit
    // word 2 still prints as dpi.
    for (const std::string &line : {
             "[FILE]\npath\t: " + opened.path() + "\nlength\t: " + grouped + " bytes",
             std::string("\n[Sections]\n0x00000000(+0)(+0000001a): Header\n0x0000001a(+4)(+00000000): ColorData\n"
                         "0x0000001e(+4)(+0000001c): ImageRes\n"),
             std::string("mode=3(RGB)\n\n[ColorData]\n\n[ImageRes]\n1 records\n"
                         "0x00000022: id=1005(0x03ed), name=, data=0x0000002e(+0x00000010)\n\n"),
             std::string("ResolutionInfo(1005): x=72.0 (0x00480000), y=72.0 (0x00480000) [dpi]\n"),
             std::string("\n[Layer]\n-1 layers\n"),
             std::string(", ch=1, w=4, h=2, r(   0,   0)-(   4,   2), name=Layer\n          : blend=norm, opacity=255, "
                         "clip=0, flags=0x00, extraBytes=16\n"),
             std::string("[ImageData]\n4 channels\n"),
         }) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
    }

    // Only while the document is still there.
    std::filesystem::remove(opened.path());
    // With the file removed the report fails, though the handle is still open and parsed.
    EXPECT_EQ(psdWriteReport(opened.handle(), name.c_str()), PIXKIT_FAILED);
}

// Every handle export checks the handle first, then that a file was parsed.
TEST(PsdReader, HandlesAndParsedState)
{
    // An int whose address is passed as a handle that no open created.
    int notAnObject = 0;
    PsdHandle empty = nullptr;
    // A null name gives a handle with nothing parsed.
    ASSERT_EQ(psdOpen(nullptr, &empty), PIXKIT_OK);
    PsdHandle closed = nullptr;
    ASSERT_EQ(psdOpen(nullptr, &closed), PIXKIT_OK);
    ASSERT_EQ(psdClose(closed), PIXKIT_OK);

    const struct {
        const char *what;
        PsdHandle handle;
        int result;
    } cases[] = {
        {"not an object", &notAnObject, PIXKIT_PSD_INVALID_HANDLE},
        {"null", nullptr, PIXKIT_PSD_INVALID_HANDLE},
        {"closed", closed, PIXKIT_PSD_INVALID_HANDLE},
        {"nothing parsed", empty, PIXKIT_PSD_NOT_ALLOWED},
    };
    // The report path cannot be written and the resource buffer is null, yet each call gives the
    // handle's result, so the handle is checked before anything else.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PsdInfo info;
        PsdLayerInfo layer;
        PsdChannel channel{};
        void *header = nullptr;
        void *pixels = nullptr;
        EXPECT_EQ(psdGetInfo(c.handle, &info), c.result);
        EXPECT_EQ(psdGetResource(c.handle, 1005, nullptr, 0), c.result);
        EXPECT_EQ(psdGetLayerInfo(c.handle, 0, &layer), c.result);
        EXPECT_EQ(psdReadLayerChannel(c.handle, &channel, 1), c.result);
        EXPECT_EQ(psdReadChannel(c.handle, &channel), c.result);
        EXPECT_EQ(psdGetMergedImage(c.handle, &header, &pixels), c.result);
        EXPECT_EQ(psdWriteReport(c.handle, "/nonexistent/report.txt"), c.result);
        // A refused call leaves header null.
        EXPECT_EQ(header, nullptr);
    }
    // The empty handle is still open and is closed here.
    EXPECT_EQ(psdClose(empty), PIXKIT_OK);

    Opened opened(TestData("psd/1layer.psd"));
    ASSERT_EQ(opened.result(), PIXKIT_OK);
    EXPECT_EQ(psdIsValid(opened.handle()), 1);
    // With a parsed file, null output pointers are bad arguments.
    EXPECT_EQ(psdGetInfo(opened.handle(), nullptr), PIXKIT_PSD_BAD_ARGUMENT);
    void *header = nullptr;
    EXPECT_EQ(psdGetMergedImage(opened.handle(), &header, nullptr), PIXKIT_PSD_BAD_ARGUMENT);

    // A file that is missing, or not a PSD at all: psdOpen leaves no object, the file-name
    // exports say the file does not parse.
    ScratchFolder folder;
    const std::string text = folder.File("text.psd");
    pixkit_test::WriteWholeFile(text, Bytes(100, 'x'));
    // A file that does not exist, 100 bytes of x, and the folder itself.
    for (const std::string &name : {folder.File("missing.psd"), text, folder.path().string()}) {
        SCOPED_TRACE(name);
        // Preset to a non-null value so the check shows psdOpen clears it on failure.
        PsdHandle handle = &notAnObject;
        EXPECT_EQ(psdOpen(name.c_str(), &handle), PIXKIT_FAILED);
        EXPECT_EQ(handle, nullptr);
        PixkitImageType type{};
        EXPECT_EQ(psdGetType(name.c_str(), &type), PIXKIT_PSD_NOT_ALLOWED);
        DibPair dib;
        EXPECT_EQ(psdGetImage(name.c_str(), &dib.header, &dib.pixels), PIXKIT_PSD_NOT_ALLOWED);
    }
    // The extended code tells the three failures apart, read after each psdOpen.
    PsdHandle handle = nullptr;
    psdOpen(folder.File("missing.psd").c_str(), &handle);
    EXPECT_EQ(gdllGetExtInfo(0)->code, 23);
    psdOpen(folder.path().c_str(), &handle);
    EXPECT_EQ(gdllGetExtInfo(0)->code, 22);
    psdOpen(text.c_str(), &handle);
    EXPECT_EQ(gdllGetExtInfo(0)->code, 44);
}

// The program reaches the reading functions through the ordinal table.
TEST(PsdReader, OrdinalsOfTheReadingFunctions)
{
    const struct {
        int ordinal;
        void *function;
    } cases[] = {
        {40, reinterpret_cast<void *>(&psdGetType)},          {41, reinterpret_cast<void *>(&psdGetImage)},
        {42, reinterpret_cast<void *>(&psdGetThumbnail)},     {47, reinterpret_cast<void *>(&psdWriteReport)},
        {50, reinterpret_cast<void *>(&psdGetInfo)},          {51, reinterpret_cast<void *>(&psdGetResource)},
        {52, reinterpret_cast<void *>(&psdGetLayerInfo)},     {53, reinterpret_cast<void *>(&psdReadLayerChannel)},
        {54, reinterpret_cast<void *>(&psdReadChannel)},      {55, reinterpret_cast<void *>(&psdGetMergedImage)},
    };
    // pixkitOrdinal must return the very address of each function.
    for (const auto &c : cases)
        EXPECT_EQ(pixkitOrdinal(c.ordinal), c.function) << c.ordinal;
}

} // namespace
