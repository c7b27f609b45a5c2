// The probes of native layered files and event files, and the thumbnail reader: files
// built chunk by chunk, with the thumbnail plain or scrambled.
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using namespace pixkit_test;

// Little-endian: low byte first.
void Put32(Bytes &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes four magic bytes, then the data length rounded up to a multiple of 4, then the data, then
// zeros up to that length. The stated length is the padded one: 5 bytes of data are stated as 8.
void PutChunk(Bytes &out, const char *magic, const Bytes &data)
{
    out.insert(out.end(), magic, magic + 4);
    // (5 + 3) & ~3 = 8, and 8 stays 8.
    const size_t padded = (data.size() + 3) & ~size_t{3};
    Put32(out, static_cast<uint32_t>(padded));
    out.insert(out.end(), data.begin(), data.end());
    out.resize(out.size() + padded - data.size(), 0);
}

// A 48-byte body for the PPIM chunk: eight little-endian words, with dpi the eighth, then zeros.
Bytes NativeHeader(int32_t width, int32_t height, uint16_t dpi)
{
    Bytes d;
    Put32(d, width);
    Put32(d, height);
    Put32(d, 1);                // revision
    Put32(d, 3 | (5 << 16));    // version 3.5
    Put32(d, 0x0004);           // flags: a thumbnail follows
    Put32(d, 0xFFFFFF);         // paper colour
    Put32(d, 0);
    Put32(d, dpi);
    d.resize(48, 0);
    return d;
}

// Body for the PEVP and PEVS chunks: width, height and two further words, zero-padded to 48 bytes.
Bytes StreamHeader(int32_t width, int32_t height)
{
    Bytes d;
    Put32(d, width);
    Put32(d, height);
    Put32(d, 18 | (0 << 16));
    Put32(d, 3 | (5 << 16));
    d.resize(48, 0);
    return d;
}

// Growth callback for pixkitCompress. Using realloc keeps the buffer freeable with std::free in
// CompressBytes.
void *Grow(void *buffer, size_t size)
{
    return std::realloc(buffer, size);
}

// Starting from a one-byte buffer makes the compressor grow it through Grow. The result length
// comes back in record.compressedSize, not in capacity.
Bytes CompressBytes(const std::vector<uint32_t> &pixels)
{
    uint32_t capacity = 1;
    void *buffer = std::malloc(1);
    PixkitCompressRecord record{nullptr, nullptr, &Grow, 0};
    EXPECT_EQ(pixkitCompress(pixels.data(), static_cast<uint32_t>(pixels.size() * 4), &buffer, &capacity, &record), 0);
    Bytes out(static_cast<uint8_t *>(buffer), static_cast<uint8_t *>(buffer) + record.compressedSize);
    std::free(buffer);
    return out;
}

// The writer's scrambling: in 16,384-byte pieces, groups reversed, then every
// (stride + 1)-th byte XORed with the complement of the mask.
void Scramble(Bytes &data, uint8_t group, uint8_t mask, uint8_t stride)
{
    // With group 4 and stride 3, each piece has bytes 0..3 turned into 3..0 (and so on per group),
    // then bytes 0, 4, 8, … XORed with ~0x5A = 0xA5.
    for (size_t start = 0; start < data.size(); start += 16384) {
        const size_t length = std::min<size_t>(16384, data.size() - start);
        // A tail shorter than a group is left in place.
        for (size_t g = 0; g + group <= length; g += group)
            std::reverse(data.begin() + start + g, data.begin() + start + g + group);
        for (size_t i = 0; i < length; i += stride + 1)
            data[start + i] ^= static_cast<uint8_t>(~mask);
    }
}

// The expected thumbnail, and the PTNL chunk that stores it.
struct Thumbnail {
    int32_t width = 5, height = 3;
    std::vector<uint32_t> pixels;       // top-down
    uint16_t form = 1;

    Thumbnail(int32_t w, int32_t h, uint16_t f) : width(w), height(h), form(f)
    {
        // Opaque pixels whose colours differ from one index to the next.
        for (uint32_t i = 0; i < static_cast<uint32_t>(w * h); ++i)
            pixels.push_back(0xFF000000u | (i * 0x030507u));
    }

    // The chunk body is a 40-byte header, then the compressed pixels. Header bytes: 0 form, 4
    // group size, 5 mask, 6 stride (these three are set only for form 2), 8 and 12 the words 640
    // and 480, 16 width, 20 height, 24 stored size, and 28 the unpacked size of width × height ×
    // 4. In the whole chunk these sit 8 bytes later, after the magic and length.
    Bytes Chunk() const
    {
        Bytes stored = CompressBytes(pixels);
        // The size is taken before scrambling, which leaves the length unchanged.
        const uint32_t compressed = static_cast<uint32_t>(stored.size());
        // Form 2 stores scrambled data, using the same group 4, mask 0x5A and stride 3 that are
        // written into the header below.
        if (form == 2)
            Scramble(stored, 4, 0x5A, 3);
        Bytes d;
        d.push_back(static_cast<uint8_t>(form));
        d.push_back(0);
        d.push_back(0);
        d.push_back(0);
        d.push_back(form == 2 ? 4 : 0);
        d.push_back(form == 2 ? 0x5A : 0);
        d.push_back(form == 2 ? 3 : 0);
        d.push_back(0);
        Put32(d, 640);
        Put32(d, 480);
        Put32(d, width);
        Put32(d, height);
        Put32(d, compressed);
        Put32(d, width * height * 4);
        d.resize(40, 0);
        d.insert(d.end(), stored.begin(), stored.end());
        Bytes chunk;
        PutChunk(chunk, "PTNL", d);
        return chunk;
    }
};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes ChunkOf(const char *magic, const Bytes &data)
{
    Bytes out;
    PutChunk(out, magic, data);
    return out;
}

// Writes the bytes into the fixture's scratch folder and returns the path.
class ProgramFiles : public ::testing::Test {
protected:
    std::string Write(const std::string &name, const Bytes &bytes)
    {
        const std::string path = folder_.File(name);
        WriteWholeFile(path, bytes);
        return path;
    }
    ScratchFolder folder_;
};

// The thumbnail must be found whatever chunk surrounds it. In .pci files (extension in either
// case) it comes after PPIM, and in event files before PEVP. It also comes after an unknown XTRA
// chunk, which is skipped by its padded length of 8.
TEST_F(ProgramFiles, ThumbnailsOfNativeAndEventFiles)
{
    // 256 × 192 sits on the 256 limit and exercises the scrambled form at that size.
    const Thumbnail plain(7, 4, 1), scrambled(256, 192, 2);
    const Bytes pevp = ChunkOf("PEVP", StreamHeader(640, 480));
    const struct {
        const char *name;
        Bytes file;
        const Thumbnail &thumbnail;
    } cases[] = {
        {"picture.pci", Join({ChunkOf("PPIM", NativeHeader(640, 480, 72)), scrambled.Chunk(), ChunkOf("PLYR", Bytes(80))}), scrambled},
        {"upper.PCI", Join({ChunkOf("PPIM", NativeHeader(640, 480, 72)), plain.Chunk()}), plain},
        {"events.pe3", Join({plain.Chunk(), pevp, ChunkOf("PBEV", Bytes(24))}), plain},
        {"unknown-first.pe3", Join({ChunkOf("XTRA", Bytes(5)), scrambled.Chunk(), pevp}), scrambled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DibPair dib;
        ASSERT_EQ(pvGetThumbnail(Write(c.name, c.file).c_str(), &dib.header, &dib.pixels), 0);
        // Thumbnails come back as 32-bit DIBs whose top-down pixels equal Thumbnail::pixels.
        EXPECT_EQ(dib.info().bitCount, 32);
        EXPECT_EQ(dib.info().width, c.thumbnail.width);
        EXPECT_EQ(dib.info().height, c.thumbnail.height);
        EXPECT_EQ(dib.Pixels32(), c.thumbnail.pixels);
    }
}

TEST_F(ProgramFiles, BrokenThumbnailsAreReportedInTheErrorRecord)
{
    const Thumbnail plain(4, 4, 1);
    Bytes otherForm = plain.Chunk();
    // Chunk byte 8 is the form byte; form 3 is refused with 14.
    otherForm[8] = 3;
    Bytes damagedData = plain.Chunk();
    // The first compressed byte is flipped and the data cut to 3 bytes. The chunk length's low
    // byte and the stored size are set to match, so only the data itself is bad (code 9).
    damagedData[8 + 40] ^= 0xFF;
    damagedData.resize(8 + 40 + 3);
    damagedData[4] = 40 + 3;
    damagedData[8 + 24] = 3;    // stored size
    Bytes overrun = plain.Chunk();
    // Only the low byte of the stated chunk length is changed, to 0xF0; the case expects code 11.
    overrun[4] = 0xF0;
    // 256 a side is the box every writer scales into; the event-file reader holds the same limit.
    const Bytes tooWide = Thumbnail(257, 1, 1).Chunk();
    Bytes noGroups = Thumbnail(4, 4, 2).Chunk();
    // Chunk byte 8 + 4 is the group size; zero is refused with 17, like the 257-wide thumbnail.
    noGroups[8 + 4] = 0;        // form 2 with a group size of 0
    // An event file without any thumbnail gives 10. A .pci file that starts with a thumbnail
    // instead of PPIM gives 16.
    const struct {
        const char *name;
        Bytes file;
        int code;
    } cases[] = {
        {"form3.pe3", otherForm, 14},
        {"damaged.pe3", damagedData, 9},
        {"overrun.pe3", overrun, 11},
        {"toowide.pe3", tooWide, 17},
        {"nogroups.pe3", noGroups, 17},
        {"none.pe3", ChunkOf("PEVP", StreamHeader(10, 10)), 10},
        {"notnative.pci", plain.Chunk(), 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DibPair dib;
        EXPECT_EQ(pvGetThumbnail(Write(c.name, c.file).c_str(), &dib.header, &dib.pixels), 1);
        EXPECT_EQ(dib.header, nullptr);
        // After each failure, the extended error record holds the case's code and a message that
        // names the file.
        EXPECT_EQ(gdllGetExtInfo(0)->code, c.code);
        EXPECT_NE(std::strstr(gdllGetExtInfo(0)->message, c.name), nullptr);
    }
    DibPair dib;
    // A missing file returns 16 itself, instead of 1.
    EXPECT_EQ(pvGetThumbnail(folder_.File("missing.pe3").c_str(), &dib.header, &dib.pixels), 16);
}

// pviGetType accepts a PPIM chunk and reports its dpi on both axes, and refuses PPIX or a width of
// 10001. pesGetType takes the size from the stream chunk, not the thumbnail (640 × 480, not 2 ×
// 2), and refuses a 40-byte PEVP or a file holding only a thumbnail.
TEST_F(ProgramFiles, ProbesReportKindAndSize)
{
    // The PEVS body is 36 bytes, the first 32 bytes of a stream header and four more, and it
    // reports 300 × 200.
    const Bytes pevs = Join({ChunkOf("PEVS", [] {
        Bytes d = StreamHeader(300, 200);
        d.resize(32);
        d.insert(d.end(), {1, 2, 3, 4});
        return d;
    }())});
    // Expected values are listed in the struct's field order, since the check compares bytes with
    // memcmp.
    const struct {
        const char *name;
        int (*probe)(const char *, PixkitImageType *);
        Bytes file;
        int result;
        PixkitImageType expected;
    } cases[] = {
        {"native.pci", &pviGetType, ChunkOf("PPIM", NativeHeader(800, 600, 350)), 0, {32, 0, 800, 600, 350, 350}},
        {"not-native.pci", &pviGetType, ChunkOf("PPIX", NativeHeader(800, 600, 350)), 1, {}},
        {"too-wide.pci", &pviGetType, ChunkOf("PPIM", NativeHeader(10001, 600, 0)), 1, {}},
        {"compressed.pe3", &pesGetType, Join({Thumbnail(2, 2, 1).Chunk(), ChunkOf("PEVP", StreamHeader(640, 480))}), 0,
         {32, 0, 640, 480, 0, 0}},
        {"plain.pe3", &pesGetType, pevs, 0, {32, 0, 300, 200, 0, 0}},
        {"wrong-size.pe3", &pesGetType, ChunkOf("PEVP", Bytes(40)), 1, {}},
        {"no-stream.pe3", &pesGetType, Thumbnail(2, 2, 1).Chunk(), 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PixkitImageType type{};
        ASSERT_EQ(c.probe(Write(c.name, c.file).c_str(), &type), c.result);
        // The output is compared only on success.
        if (c.result == 0) {
            EXPECT_EQ(std::memcmp(&type, &c.expected, sizeof type), 0);
        }
        // Each probe must also return 16 for a file that does not exist.
        EXPECT_EQ(c.probe(folder_.File("missing").c_str(), &type), 16);
    }
}

} // namespace
