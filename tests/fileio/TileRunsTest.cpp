// Tile runs of layer and mask images: how the tiles are cut into runs, the chunks written for
// them, round trips with edge tiles on one thread or several, and each damaged run giving its
// result code.
#include "fileio/TileRuns.h"

#include "events/BlockCompress.h"
#include "raster/CBlockVCH.h"
#include "raster/CBlockVMTC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>

namespace pv::fileio {
namespace {

// Packs a run's first tile, tile count and pixel flag into a tuple, so EXPECT_EQ compares runs in
// one step and prints both sides on a mismatch.
auto Fields(const TileRun &r) { return std::make_tuple(r.first, r.count, r.pixels); }

// Masks are CBlockVCH images and layers CBlockVMTC; callers pass the same flag to FormatOf,
// because an image and a run format of different kinds are refused by WriteRuns and ReadRuns.
std::unique_ptr<CBlockImage> MakeImage(bool mask, int32_t width, int32_t height)
{
    if (mask)
        return std::make_unique<CBlockVCH>(width, height);
    return std::make_unique<CBlockVMTC>(width, height);
}

const RunFormat &FormatOf(bool mask) { return mask ? kMaskRuns : kLayerRuns; }

// Gives a tile memory whose bytes differ from tile to tile and pixel to pixel over the whole
// tile, the part outside an edge tile's image included.
void Paint(CBlockImage &image, int32_t tile, int seed = 0)
{
    ASSERT_TRUE(image.AllocTile(tile));
    // The tile is allocated first because its whole TileByteSize of memory is written below.
    uint8_t *m = image.TileMemory(tile);
    // The i >> 9 term shifts each 512-byte block so blocks are not copies of one another, while
    // tile * 13 and seed make tiles and repaints differ; every value wraps to a byte.
    for (int32_t i = 0; i < image.TileByteSize(); ++i)
        m[i] = uint8_t(i * 7 + (i >> 9) + tile * 13 + seed);
}

// Every tile: painted when allocated(tile), else a uniform value of its own (alpha included
// for layers).
template <class Allocated> std::unique_ptr<CBlockImage> Pattern(bool mask, int32_t width, int32_t height, Allocated allocated)
{
    std::unique_ptr<CBlockImage> image = MakeImage(mask, width, height);
    for (int32_t tile = 0; tile < image->TileCount(); ++tile) {
        // Unallocated tiles get distinct uniform values: layer tile 2 gets 0x80000000 | 0x20406 =
        // 0x80020406, mask tile 7 gets (7 * 37 + 1) & 0xFF = 260 & 0xFF = 4.
        if (allocated(tile))
            Paint(*image, tile);
        else
            image->SetUniform(tile, mask ? uint32_t(tile * 37 + 1) & 0xFF : 0x80000000u | uint32_t(tile * 0x10203));
    }
    return image;
}

std::vector<uint8_t> Written(const Workers &workers, const CBlockImage &image, const RunFormat &format)
{
    std::vector<uint8_t> bytes;
    // The sink appends each chunk in the order WriteRuns hands it over and returns true so writing
    // goes on; a nonzero result marks the calling test failed without stopping it.
    EXPECT_EQ(0, WriteRuns(workers, image, format, [&](std::span<const uint8_t> b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return true;
    }));
    return bytes;
}

void ExpectSameTiles(const CBlockImage &expected, const CBlockImage &actual)
{
    ASSERT_EQ(expected.TileCount(), actual.TileCount());
    for (int32_t tile = 0; tile < expected.TileCount(); ++tile) {
        SCOPED_TRACE(testing::Message() << "tile " << tile);
        ASSERT_EQ(expected.IsAllocated(tile), actual.IsAllocated(tile));
        // An allocated tile must match byte for byte over its whole memory, the part past an edge
        // tile's image included; an unallocated one must hold the same uniform value.
        if (expected.IsAllocated(tile))
            EXPECT_EQ(0, std::memcmp(expected.TileMemory(tile), actual.TileMemory(tile), size_t(expected.TileByteSize())));
        else
            EXPECT_EQ(expected.Uniform(tile), actual.Uniform(tile));
    }
}

uint32_t Get32(const std::vector<uint8_t> &b, size_t at)
{
    // Little-endian read; the top byte is widened to uint32_t before the shift by 24 because a
    // byte of 0x80 or more promoted to int would overflow.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A run chunk put together by hand, as another program might write it.
std::vector<uint8_t> HandMadeChunk(const RunFormat &format, uint32_t kind, int32_t count, uint32_t packed, uint32_t raw,
                                   const std::vector<uint8_t> &data)
{
    // 40 header bytes plus the data rounded up to a multiple of 4 and left zero: 5 data bytes give
    // a 48-byte chunk whose size field reads 40.
    std::vector<uint8_t> chunk(40 + ((data.size() + 3) & ~size_t(3)), 0);
    std::memcpy(chunk.data(), format.magic, 4);
    // The size field counts everything after itself, so the magic and the field's own 4 bytes are
    // left out.
    Put32(chunk, 4, uint32_t(chunk.size() - 8));
    Put32(chunk, 8, uint32_t(format.tileSize));
    Put32(chunk, 12, uint32_t(format.tileSize));
    // Kind, tile count, compressed size and uncompressed size follow; bytes 32 to 39 stay zero.
    Put32(chunk, 16, kind);
    Put32(chunk, 20, uint32_t(count));
    Put32(chunk, 24, packed);
    Put32(chunk, 28, raw);
    std::copy(data.begin(), data.end(), chunk.begin() + 40);
    return chunk;
}

TEST(TileRuns, CutsTheTilesInRowMajorOrder)
{
    struct Case {
        const char *name;
        bool mask;
        int32_t width, height;
        std::vector<int32_t> allocated;
        std::vector<TileRun> runs;
    };
    // The expected runs imply 32-pixel layer tiles and 64-pixel mask tiles: 320 x 96 is 10 x 3
    // tiles, 32767 square rounds up to 1024 x 1024, 96 x 64 is 3 x 2 so tiles 2 and 3 sit on
    // different rows, and 200 x 64 is 4 mask tiles. Pixel runs stop at 16 tiles, uniform runs do
    // not.
    const Case cases[] = {
        {"an empty image has no runs", false, 0, 0, {}, {}},
        {"one unallocated tile", false, 10, 10, {}, {{0, 1, false}}},
        {"no tile allocated: one run over the largest layer", false, 32767, 32767, {}, {{0, 1024 * 1024, false}}},
        {"20 allocated tiles in a row are 16 and 4", false, 320, 96, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
         {{0, 5, false}, {5, 16, true}, {21, 4, true}, {25, 5, false}}},
        {"exactly 16 allocated tiles are one run", false, 512, 32, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {{0, 16, true}}},
        {"alternating kinds", false, 160, 20, {0, 2, 4}, {{0, 1, true}, {1, 1, false}, {2, 1, true}, {3, 1, false}, {4, 1, true}}},
        {"a run goes on across the end of a tile row", false, 96, 64, {2, 3}, {{0, 2, false}, {2, 2, true}, {4, 2, false}}},
        {"mask tiles are 64 wide", true, 200, 64, {1}, {{0, 1, false}, {1, 1, true}, {2, 2, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CBlockImage> image = MakeImage(c.mask, c.width, c.height);
        for (int32_t tile : c.allocated)
            Paint(*image, tile);
        const std::vector<TileRun> runs = CutRuns(*image);
        ASSERT_EQ(c.runs.size(), runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(Fields(c.runs[i]), Fields(runs[i])) << "run " << i;
    }
}

TEST(TileRuns, WritesOneChunkPerRun)
{
    for (bool mask : {false, true}) {
        SCOPED_TRACE(mask ? "mask" : "layer");
        const int32_t side = FormatOf(mask).tileSize;
        // 10 x 3 tiles; tiles 5 to 24 allocated: uniform 5, pixels 16, pixels 4, uniform 5.
        const auto image = Pattern(mask, side * 10, side * 3, [](int32_t t) { return t >= 5 && t < 25; });
        const std::vector<uint8_t> file = Written(Workers(1), *image, FormatOf(mask));
        // Kind 1 is a pixel run and kind 2 a uniform run; the four pairs cover all 30 tiles.
        const std::vector<std::pair<uint32_t, int32_t>> expected = {{2, 5}, {1, 16}, {1, 4}, {2, 5}};
        size_t at = 0;
        int32_t tile = 0;
        for (const auto &[kind, count] : expected) {
            SCOPED_TRACE(testing::Message() << "run at tile " << tile);
            ASSERT_LE(at + 40, file.size());
            EXPECT_EQ(0, std::memcmp(file.data() + at, FormatOf(mask).magic, 4));
            const uint32_t size = Get32(file, at + 4);
            EXPECT_EQ(0u, size % 4);
            EXPECT_EQ(uint32_t(side), Get32(file, at + 8));
            EXPECT_EQ(uint32_t(side), Get32(file, at + 12));
            EXPECT_EQ(kind, Get32(file, at + 16));
            EXPECT_EQ(uint32_t(count), Get32(file, at + 20));
            // Bytes 32 to 39 of every chunk are written as zero.
            EXPECT_EQ(0u, Get32(file, at + 32));
            EXPECT_EQ(0u, Get32(file, at + 36));
            if (kind == 1) {
                const uint32_t packed = Get32(file, at + 24);
                // A pixel chunk stores its compressed length at 24 and 4096 uncompressed bytes per
                // tile at 28, and pads its data with zero bytes to a multiple of 4.
                EXPECT_EQ(uint32_t(count) * 4096, Get32(file, at + 28));
                EXPECT_EQ(32 + ((packed + 3) & ~3u), size);
                for (uint32_t pad = 40 + packed; pad < 8 + size; ++pad)
                    EXPECT_EQ(0, file[at + pad]) << "padding";
            } else {
                // A uniform chunk has no compressed length and stores 4 bytes per tile, the tiles'
                // uniform values in tile order.
                EXPECT_EQ(0u, Get32(file, at + 24));
                EXPECT_EQ(uint32_t(count) * 4, Get32(file, at + 28));
                EXPECT_EQ(32 + uint32_t(count) * 4, size);
                for (int32_t i = 0; i < count; ++i)
                    EXPECT_EQ(image->Uniform(tile + i), Get32(file, at + 40 + size_t(i) * 4));
            }
            // The next chunk starts right after this one: 8 bytes of magic and size, then size
            // bytes.
            at += 8 + size;
            tile += count;
        }
        EXPECT_EQ(file.size(), at) << "nothing after the last run";
    }
}

TEST(TileRuns, RoundTripsOnAnyNumberOfThreads)
{
    struct Case {
        const char *name;
        bool mask;
        int32_t width, height;
        bool (*allocated)(int32_t);
    };
    // 100 x 70 is 4 x 3 layer tiles with partial ones on the right and bottom; 300 x 200 is 10 x
    // 7, so tiles alternate over 70 runs; 130 x 200 is 3 x 4 mask tiles; 0 x 0 has no tiles at
    // all.
    const Case cases[] = {
        {"layer with edge tiles", false, 100, 70, [](int32_t t) { return t == 0 || t == 3 || t == 5 || t == 6 || t == 11; }},
        {"layer of 70 alternating runs", false, 300, 200, [](int32_t t) { return t % 2 == 0; }},
        {"layer allocated throughout", false, 1000, 40, [](int32_t) { return true; }},
        {"layer with no tile allocated", false, 2000, 1000, [](int32_t) { return false; }},
        {"empty layer", false, 0, 0, [](int32_t) { return true; }},
        {"mask with edge tiles", true, 130, 200, [](int32_t t) { return t == 1 || t == 2 || t == 7; }},
        {"mask of one allocated tile", true, 64, 64, [](int32_t) { return true; }},
    };
    const Workers one(1), four(4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RunFormat &format = FormatOf(c.mask);
        const auto image = Pattern(c.mask, c.width, c.height, c.allocated);
        const std::vector<uint8_t> file = Written(one, *image, format);
        // The bytes written by four workers must equal those written by one.
        EXPECT_EQ(file, Written(four, *image, format)) << "the bytes do not depend on the threads";
        for (const Workers *workers : {&one, &four}) {
            SCOPED_TRACE(testing::Message() << workers->Threads() << " threads");
            // Read into an image whose tiles all hold other pixels, so every tile must be set.
            const auto read = MakeImage(c.mask, c.width, c.height);
            // Seed 99 makes every tile differ from the written one, so a tile ReadRuns leaves
            // untouched fails the comparison, and a tile that should be uniform must also lose its
            // allocation.
            for (int32_t tile = 0; tile < read->TileCount(); ++tile)
                Paint(*read, tile, 99);
            uint64_t pos = 0;
            // ReadRuns returns 0 on success and moves pos past each chunk it reads.
            ASSERT_EQ(0, ReadRuns(*workers, file, pos, *read, format));
            EXPECT_EQ(file.size(), pos);
            ExpectSameTiles(*image, *read);
        }
    }
}

TEST(TileRuns, ReadsRunsAsOtherWritersMayCutThem)
{
    // Uniform values: a layer keeps all 32 bits, a mask the low byte. A pixel run may be
    // longer than 16 tiles.
    struct Case {
        const char *name;
        bool mask;
        uint32_t stored, read;
    };
    const Case cases[] = {
        {"layer uniform value with alpha", false, 0x80FF1234u, 0x80FF1234u},
        {"mask uniform value in the low byte", true, 0xABCDEF12u, 0x12u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RunFormat &format = FormatOf(c.mask);
        // 25 tiles in one row: 20 pixel tiles in a single run, more than the writer's 16, then a
        // uniform run of the last 5.
        const auto expected = MakeImage(c.mask, format.tileSize * 25, format.tileSize);
        std::vector<uint8_t> raw;
        for (int32_t tile = 0; tile < 20; ++tile) {
            Paint(*expected, tile);
            raw.insert(raw.end(), expected->TileMemory(tile), expected->TileMemory(tile) + 4096);
        }
        // The 20 tiles are joined raw and compressed as one block, so the chunk's uncompressed
        // size is 20 * 4096.
        const std::vector<uint8_t> packed = *events::CompressBlock(raw);
        std::vector<uint8_t> file = HandMadeChunk(format, 1, 20, uint32_t(packed.size()), uint32_t(raw.size()), packed);
        std::vector<uint8_t> values(5 * 4);
        for (int32_t i = 0; i < 5; ++i) {
            Put32(values, size_t(i) * 4, c.stored + uint32_t(i));
            // Values are offset by i so each tile differs; for the mask, stored 0xABCDEF12 + 3
            // must read back as 0x15.
            expected->SetUniform(20 + i, c.read + uint32_t(i));
        }
        // Five values of 4 bytes give an uncompressed size of 20 and no compressed size.
        const std::vector<uint8_t> uniform = HandMadeChunk(format, 2, 5, 0, 20, values);
        file.insert(file.end(), uniform.begin(), uniform.end());

        const auto read = MakeImage(c.mask, format.tileSize * 25, format.tileSize);
        uint64_t pos = 0;
        ASSERT_EQ(0, ReadRuns(Workers(2), file, pos, *read, format));
        EXPECT_EQ(file.size(), pos);
        ExpectSameTiles(*expected, *read);
    }
}

TEST(TileRuns, DamagedRunsGiveTheirCodes)
{
    // Three tiles: a pixel run of tile 0, then a uniform run of tiles 1 and 2.
    const auto image = Pattern(false, 96, 32, [](int32_t t) { return t == 0; });
    const std::vector<uint8_t> good = Written(Workers(1), *image, kLayerRuns);
    // second is where the uniform chunk starts, 8 bytes plus the first chunk's size field; packed
    // is the first chunk's compressed length.
    const size_t second = 8 + Get32(good, 4), packed = Get32(good, 24);
    // The uniform chunk is 40 header bytes and two 4-byte values.
    ASSERT_EQ(second + 48, good.size());

    enum Stop { AtFirst, AtSecond, AtEnd }; // where pos stands afterwards
    struct Case {
        const char *name;
        std::function<void(std::vector<uint8_t> &)> damage;
        int code;
        Stop stop;
    };
    // resize(41) keeps one byte of compressed data, second + 39 stops one byte short of the second
    // header, and second + 44 keeps one of the two uniform values; chunk sizes of 16 and 32 + 4
    // leave less than a header or one value for two tiles.
    const Case cases[] = {
        {"no bytes", [](auto &f) { f.clear(); }, 9, AtFirst},
        {"the file ends inside the first header", [](auto &f) { f.resize(20); }, 9, AtFirst},
        {"the file ends inside the compressed data", [](auto &f) { f.resize(41); }, 9, AtFirst},
        {"the file ends inside the second header", [&](auto &f) { f.resize(second + 39); }, 9, AtSecond},
        {"the file ends inside the uniform values", [&](auto &f) { f.resize(second + 44); }, 9, AtSecond},
        {"a pixel run's size reaches past the end", [](auto &f) { Put32(f, 4, 0xFFFFFFF0u); }, 9, AtFirst},
        {"a uniform run's size reaches past the end", [&](auto &f) { Put32(f, second + 4, 0x7FFFFFF0u); }, 9, AtSecond},
        {"wrong magic", [](auto &f) { std::memcpy(f.data(), "PBMK", 4); }, 16, AtFirst},
        {"tiles 64 wide", [](auto &f) { Put32(f, 8, 64); }, 22, AtFirst},
        {"tiles 16 high", [&](auto &f) { Put32(f, second + 12, 16); }, 22, AtSecond},
        {"unknown kind 3", [](auto &f) { Put32(f, 16, 3); }, 24, AtFirst},
        {"unknown kind 0x0100", [&](auto &f) { Put32(f, second + 16, 0x100); }, 24, AtSecond},
        {"a kind's upper bytes are not looked at", [](auto &f) { Put32(f, 16, 0x7F000101u); }, 0, AtEnd},
        {"a pixel run of no tiles", [](auto &f) { Put32(f, 20, 0); }, 23, AtFirst},
        {"a uniform run of -1 tiles", [&](auto &f) { Put32(f, second + 20, 0xFFFFFFFFu); }, 23, AtSecond},
        {"more tiles than are left",
         [&](auto &f) {
             // A size of 32 + 12 gives room for three values and the four added bytes keep the
             // file long enough, so only the count of 3 against the two tiles left is wrong.
             Put32(f, second + 4, 32 + 12);
             Put32(f, second + 20, 3);
             f.resize(f.size() + 4);
         },
         25, AtSecond},
        {"compressed size 0", [](auto &f) { Put32(f, 24, 0); }, 25, AtFirst},
        {"compressed size larger than the chunk", [&](auto &f) { Put32(f, 24, Get32(f, 4) - 32 + 1); }, 25, AtFirst},
        {"a pixel chunk smaller than its header", [](auto &f) { Put32(f, 4, 16); }, 25, AtFirst},
        {"uncompressed size of a tile and a byte", [](auto &f) { Put32(f, 28, 4097); }, 25, AtFirst},
        {"uncompressed size of two tiles", [](auto &f) { Put32(f, 28, 8192); }, 25, AtFirst},
        {"uniform values larger than the chunk", [&](auto &f) { Put32(f, second + 4, 32 + 4); }, 25, AtSecond},
        {"garbage compressed data", [&](auto &f) { std::fill_n(f.begin() + 40, packed, 0xFF); }, 25, AtFirst},
        {"compressed data cut short", [](auto &f) { Put32(f, 24, 2); }, 25, AtFirst},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = good;
        // Each case damages its own copy of the good bytes.
        c.damage(file);
        for (int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            // A fresh layer for every read, so tile 0 is allocated only if the first run was read.
            CBlockVMTC read(96, 32);
            uint64_t pos = 0;
            EXPECT_EQ(c.code, ReadRuns(Workers(threads), file, pos, read, kLayerRuns));
            // pos must stand at 0 when the first chunk fails, at second when the second fails, and
            // at the file's end when all is read.
            EXPECT_EQ(c.stop == AtFirst ? 0 : c.stop == AtSecond ? second : file.size(), pos);
            EXPECT_EQ(c.stop != AtFirst, read.IsAllocated(0)) << "the runs before the fault are read";
        }
    }
}

TEST(TileRuns, ImagesOfTheOtherKindAreRefused)
{
    // 64 x 64 is four layer tiles or one mask tile.
    CBlockVMTC layer(64, 64);
    CBlockVCH mask(64, 64);
    const std::vector<uint8_t> layerRuns = Written(Workers(1), layer, kLayerRuns);
    int calls = 0;
    const auto count = [&](std::span<const uint8_t>) {
        ++calls;
        return true;
    };
    // A mask with layer runs gives 22 and a layer with mask runs gives 30, both before any chunk
    // reaches the sink.
    EXPECT_EQ(22, WriteRuns(Workers(1), mask, kLayerRuns, count));
    EXPECT_EQ(30, WriteRuns(Workers(1), layer, kMaskRuns, count));
    EXPECT_EQ(0, calls) << "nothing is written for an image that cannot be";
    uint64_t pos = 0;
    // Reading layer runs into a mask gives the same 22 and leaves pos at 0.
    EXPECT_EQ(22, ReadRuns(Workers(1), layerRuns, pos, mask, kLayerRuns));
    EXPECT_EQ(0u, pos);
}

TEST(TileRuns, AFailedWriteStopsAtOnce)
{
    // Four runs: uniform, pixels, uniform, pixels.
    const auto image = Pattern(false, 128, 32, [](int32_t t) { return t % 2 == 1; });
    for (int failing : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "write " << failing << " fails");
        int calls = 0;
        // The sink fails on call number failing; WriteRuns then returns 8 and makes no further
        // call, so calls equals failing even for the last chunk and with two workers.
        EXPECT_EQ(8, WriteRuns(Workers(2), *image, kLayerRuns, [&](std::span<const uint8_t>) { return ++calls != failing; }));
        EXPECT_EQ(failing, calls);
    }
}

} // namespace
} // namespace pv::fileio
