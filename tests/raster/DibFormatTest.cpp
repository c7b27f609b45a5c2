// DIB headers, packed DIBs, the 24-bit BMP writer's exact bytes and the in-memory BMP reader
// with the kinds it takes and its refusals.
#include "raster/ColourCopies.h"
#include "raster/DibFormat.h"
#include "raster/ImageGeometry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace pv {
namespace {

// A file that cannot be opened yields an empty vector, since a failed stream ends the iterator
// range at once.
std::vector<uint8_t> ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes v little-endian at byte at; the caller keeps at + 4 within the vector.
void Put32At(std::vector<uint8_t> &bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

// A BMP in memory: 14 + 40 header bytes, optional gap or masks, then rows in file order.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, int bitCount, const std::vector<uint8_t> &rows,
                             uint32_t gap = 0, uint32_t compression = 0, uint32_t colorsUsed = 0)
{
    // The 14-byte file header: 'BM', file size at byte 2, pixel offset at byte 10, both filled in
    // once the length is known.
    std::vector<uint8_t> bytes = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    SBitmapInfoHeader header;
    MakeDibHeader(width, height, bitCount, 96, header);
    header.compression = compression;
    header.colorsUsed = colorsUsed;
    AppendInfoHeader(header, bytes);
    // The gap holds masks, a palette or a longer header; 0xEE marks bytes a case does not
    // overwrite.
    bytes.resize(bytes.size() + gap, 0xEE);
    // Rows start after the headers and the gap: 54 + gap.
    Put32At(bytes, 10, uint32_t(bytes.size()));
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    Put32At(bytes, 2, uint32_t(bytes.size()));
    return bytes;
}

// Two rows of a 2-pixel 24-bit picture (row length 8): file row 0 red-green, row 1 blue-white.
const std::vector<uint8_t> kRows24 = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};

TEST(DibFormat, HeadersPadTwentyFourBitRows)
{
    SBitmapInfoHeader header;
    // 5 pixels x 3 bytes = 15, padded to 16 per row; 3 rows make 48.
    EXPECT_EQ(MakeDibHeader(5, 3, 24, 96, header), 16);
    EXPECT_EQ(header.imageSize, 48u);
    // 96 dpi is 96 / 0.0254, about 3779.5 pixels per metre, expected as 3779.
    EXPECT_EQ(header.xPelsPerMeter, 3779);
    // 32-bit rows need no padding: 5 x 4 = 20 bytes, 60 in all.
    EXPECT_EQ(MakeDibHeader(5, 3, 32, 0, header), 20);
    EXPECT_EQ(header.imageSize, 60u);
    std::vector<uint8_t> bytes;
    AppendInfoHeader(header, bytes);
    EXPECT_EQ(bytes.size(), kInfoHeaderBytes);
}

TEST(DibFormat, PackedDibsStartWithTheLastRow)
{
    TTC image(2, 2);
    image.At(0, 0) = 0x80112233;
    image.At(1, 0) = 0x80445566;
    image.At(0, 1) = 0x80778899;
    image.At(1, 1) = 0x80AABBCC;
    SPackedDib dib;
    ASSERT_TRUE(PackDib24(image, 72, dib));
    // The last image row comes first, each pixel blue, green, red with alpha dropped, and 6 bytes
    // are padded to 8.
    const std::vector<uint8_t> want24 = {0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0, 0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0};
    EXPECT_EQ(dib.bits, want24);
    // The rectangle is clipped to column 1 and both rows, and 32-bit pixels keep their 0x80 alpha.
    ASSERT_TRUE(PackDib32(image, {1, -5, 9, 9}, 72, dib));
    EXPECT_EQ(dib.header.width, 1);
    EXPECT_EQ(dib.header.height, 2);
    const std::vector<uint8_t> want32 = {0xCC, 0xBB, 0xAA, 0x80, 0x66, 0x55, 0x44, 0x80};
    EXPECT_EQ(dib.bits, want32);
    // A rectangle starting at x = 2 lies wholly outside a 2-wide image.
    EXPECT_FALSE(PackDib32(image, {2, 0, 1, 1}, 72, dib));
}

TEST(DibFormat, ReaderPutsRowsInFileOrderAndTopDownFilesReversed)
{
    TMTC image;
    int dpi = 0;
    const std::vector<uint8_t> bottomUp = MakeBmp(2, 2, 24, kRows24);
    // Red at (0, 0) shows that file row 0 becomes image row 0: the reader does not turn bottom-up
    // rows over.
    ASSERT_TRUE(LoadBmpFromMemory(image, bottomUp.data(), bottomUp.size(), &dpi));
    EXPECT_EQ(dpi, 96);
    EXPECT_EQ(image.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.At(1, 1), 0xFFFFFFFFu);
    // A negative height marks top-down rows; these are reversed, so file row 0 lands at image row
    // 1.
    const std::vector<uint8_t> topDown = MakeBmp(2, -2, 24, kRows24);
    ASSERT_TRUE(LoadBmpFromMemory(image, topDown.data(), topDown.size(), nullptr));
    EXPECT_EQ(image.At(0, 1), 0xFFFF0000u);
    EXPECT_EQ(image.At(0, 0), 0xFF0000FFu);
}

TEST(DibFormat, ReaderFollowsThePixelOffsetMasksAndPalette)
{
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        uint32_t firstPixel;
    };
    // The 32-bit cases read the bytes 1, 2, 3, 4 as the little-endian value 0x04030201 when the
    // masks are the usual ones.
    std::vector<Case> cases = {
        {"rows after a gap", MakeBmp(1, 1, 32, {1, 2, 3, 4}, 10), 0x04030201},
        {"masks in the usual places", MakeBmp(1, 1, 32, {1, 2, 3, 4}, 12, 3), 0x04030201},
        {"red and blue masks exchanged", MakeBmp(1, 1, 32, {1, 2, 3, 4}, 12, 3), 0x04010203},
        {"two-colour palette", MakeBmp(2, 1, 1, {0x80, 0, 0, 0}, 8, 0, 2), 0xFFFF0000},
        {"108-byte header", MakeBmp(2, 2, 24, kRows24, 68), 0xFFFF0000},
    };
    // With red and blue exchanged, red comes from the first byte (1) and blue from the third (3),
    // giving 0x04010203.
    const uint32_t masks[2][3] = {{0x00FF0000, 0x0000FF00, 0x000000FF}, {0x000000FF, 0x0000FF00, 0x00FF0000}};
    for (int i = 0; i < 2; ++i)
        for (int m = 0; m < 3; ++m)
            Put32At(cases[1 + i].bytes, 54 + 4 * m, masks[i][m]);
    // Palette: entry 0 black, entry 1 red (blue, green, red, 0); pixel 0 is the high bit.
    Put32At(cases[3].bytes, 54, 0);
    Put32At(cases[3].bytes, 58, 0x00FF0000);
    // A gap of 68 makes room for the 108-byte header claimed here: 40 + 68 = 108.
    Put32At(cases[4].bytes, 14, 108);
    for (const Case &c : cases) {
        TMTC image;
        ASSERT_TRUE(LoadBmpFromMemory(image, c.bytes.data(), c.bytes.size(), nullptr)) << c.what;
        EXPECT_EQ(image.At(0, 0), c.firstPixel) << c.what;
    }
}

TEST(DibFormat, ReaderRefusesWhatItCannotTrust)
{
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"zero width", MakeBmp(0, 2, 24, kRows24)},
        {"negative width", MakeBmp(-2, 2, 24, kRows24)},
        {"zero height", MakeBmp(2, 0, 24, kRows24)},
        {"colour table past the end", MakeBmp(2, 2, 8, kRows24)},
        {"run-length compressed", MakeBmp(2, 2, 24, kRows24, 0, 1)},
        {"masks on a 24-bit picture", MakeBmp(2, 2, 24, kRows24, 12, 3)},
        {"a gap before 24-bit rows", MakeBmp(2, 2, 24, kRows24, 10)},
        {"rows cut short", MakeBmp(2, 2, 24, {kRows24.begin(), kRows24.end() - 1})},
        {"more rows than bytes", MakeBmp(2, 30000, 24, kRows24)},
        {"side above the limit", MakeBmp(40000, 1, 32, std::vector<uint8_t>(160000))},
        {"most negative height", MakeBmp(1, INT32_MIN, 32, {1, 2, 3, 4})},
        {"only the file header", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}},
    };
    // Cases that need a byte changed after the file is built are added here.
    cases.push_back({"bad magic", MakeBmp(2, 2, 24, kRows24)});
    cases.back().bytes[1] = 'A';
    cases.push_back({"info header longer than the file", MakeBmp(2, 2, 24, kRows24)});
    // The file is 54 + 16 = 70 bytes, so a header ending at 14 + 108 = 122 runs past it.
    cases.back().bytes[14] = 108;
    cases.push_back({"pixel offset past the end", MakeBmp(2, 2, 24, kRows24)});
    Put32At(cases.back().bytes, 10, 5000);
    cases.push_back({"pixel offset inside the headers", MakeBmp(2, 2, 24, kRows24)});
    Put32At(cases.back().bytes, 10, 20);
    cases.push_back({"32-bit rows inside the headers", MakeBmp(1, 1, 32, {1, 2, 3, 4})});
    // Offset 20 plus 4 row bytes fits inside the 58-byte file, so only the overlap with the
    // headers can cause the refusal.
    Put32At(cases.back().bytes, 10, 20);
    for (const Case &c : cases) {
        TMTC image;
        EXPECT_FALSE(LoadBmpFromMemory(image, c.bytes.data(), c.bytes.size(), nullptr)) << c.what;
    }
}

// Each test gets its own folder under the temp directory, named with the process id, and removes
// it afterwards.
class BmpFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("pv-bmp-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(BmpFileTest, ShippedPictureRoundTripsThroughTheWriter)
{
    const std::vector<uint8_t> original = ReadFile(std::filesystem::path(PV_TEST_DATA) / "shira_bird8.bmp");
    TMTC loaded;
    int dpi = 0;
    ASSERT_TRUE(LoadBmpFromMemory(loaded, original.data(), original.size(), &dpi));
    EXPECT_EQ(loaded.Width(), 192);
    EXPECT_EQ(loaded.Height(), 144);
    EXPECT_EQ(dpi, 72);
    // The reader kept the file's bottom row as row 0 and the writer puts the bottom row first, so
    // flipping first makes the saved rows match the original order.
    FlipVertical(loaded);

    TTC shown(loaded.Width(), loaded.Height());
    // The loaded image is copied into the other image type that SaveBmp24 takes.
    ASSERT_TRUE(CopyColourRect(shown, loaded, {0, 0}, {0, 0, loaded.Width(), loaded.Height()}));
    const auto path = folder / "bird.bmp";
    ASSERT_TRUE(SaveBmp24(shown, path.string(), dpi));
    const std::vector<uint8_t> saved = ReadFile(path);
    ASSERT_EQ(saved.size(), original.size());
    // Same pixels after the 54 header bytes (the resolution is rounded differently).
    EXPECT_TRUE(std::equal(saved.begin() + 54, saved.end(), original.begin() + 54));
}

TEST_F(BmpFileTest, WriterBytesAreExact)
{
    TTC image(3, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            image.At(x, y) = 0x80000000u | uint32_t(y * 3 + x) * 0x010203u;
    const auto path = folder / "exact.bmp";
    ASSERT_TRUE(SaveBmp24(image, path.string(), 96));
    // 78 = 54 header bytes + 2 rows x 12; 0x0EC3 is 3779 pixels per metre, and the bottom row k =
    // 3..5 starts 9, 6, 3.
    const std::vector<uint8_t> want = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                 // file header
        // Header size, width, height, planes, bit count, compression; image size, 96 dpi, colours.
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
        24, 0, 0, 0, 0xC3, 0x0E, 0, 0, 0xC3, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // The bottom row first, blue, green, red, each row padded to 12 bytes; alpha dropped.
        9, 6, 3, 12, 8, 4, 15, 10, 5, 0, 0, 0,
        0, 0, 0, 3, 2, 1, 6, 4, 2, 0, 0, 0};
    EXPECT_EQ(ReadFile(path), want);
}

TEST_F(BmpFileTest, AFailedSaveLeavesTheOldFileAndNoTemporary)
{
    TTC image(3, 2);
    image.Fill(0xFF102030);
    const auto path = folder / "picture.bmp";
    ASSERT_TRUE(SaveBmp24(image, path.string(), 96));
    const std::vector<uint8_t> before = ReadFile(path);
    TTC empty;
    // An empty image is refused without touching the existing file.
    EXPECT_FALSE(SaveBmp24(empty, path.string(), 96));
    // A folder in the way: the temporary is written, the rename fails.
    const auto blocked = folder / "blocked.bmp";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(SaveBmp24(image, blocked.string(), 96));
    EXPECT_FALSE(SaveBmp24(image, (folder / "missing" / "x.bmp").string(), 96));
    EXPECT_EQ(ReadFile(path), before);
    int entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        entries += entry.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(entries, 2);
}

} // namespace
} // namespace pv
