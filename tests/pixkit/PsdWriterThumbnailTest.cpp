// The thumbnail resource of written PSD files: its 28-byte header, a JPEG of quality 90 that
// shows upright whichever way the caller's DIB keeps its rows, red and blue exchanged in the
// older resource 1033, and thumbnails the writer leaves out or refuses.
#include "PsdWriterDocument.h"
#include "PsdWriterWalker.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

using namespace pixkit_test;

// Filled by Decode; `ok` stays false when libjpeg reports an error, and the other fields then hold
// whatever was reached before it.
struct DecodedJpeg {
    bool ok = false;
    int width = 0, height = 0;
    int firstQuantizer = 0;     // of the luminance table
    std::vector<uint8_t> rgb;   // top-down
};

// `manager` must stay the first member, because DecodeExit receives only the pointer to it and
// casts that back to the whole DecodeError to reach `jump`.
struct DecodeError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which would end the process, with a jump back into
// Decode.
void DecodeExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<DecodeError *>(info->err)->jump, 1);
}

// Asks for RGB output and copies the scanlines top-down into out.rgb, three bytes per pixel; any
// libjpeg error returns through DecodeExit to the setjmp with 1, which skips the rest.
void Decode(const uint8_t *data, size_t size, DecodedJpeg &out)
{
    jpeg_decompress_struct info{};
    DecodeError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = DecodeExit;
    if (setjmp(error.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
        jpeg_read_header(&info, TRUE);
        // Read straight after the header, when the quantisation tables are known and before
        // decompression starts.
        out.firstQuantizer = info.quant_tbl_ptrs[0]->quantval[0];
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        out.width = static_cast<int>(info.output_width);
        out.height = static_cast<int>(info.output_height);
        out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
        while (info.output_scanline < info.output_height) {
            // Each scanline goes to its own offset, e.g. width 10, scanline 2 starts at byte 2 ×
            // 10 × 3 = 60.
            JSAMPROW row = out.rgb.data() + size_t{info.output_scanline} * out.width * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        out.ok = true;
    }
    // Runs on both the successful path and the path after a longjmp, so the decompressor is
    // released either way.
    jpeg_destroy_decompress(&info);
}

// A DIB whose upper half is red and lower half blue, rows stored bottom-up unless topDown.
void SetThumbnail(TestDocument &document, int32_t width, int32_t height, int bitCount, bool topDown)
{
    // A negative height marks top-down rows, as DIB headers do.
    document.thumbnailHeader = MakeHeader(width, topDown ? -height : height, bitCount);
    const size_t bytes = static_cast<size_t>(bitCount / 8);
    // Rows pad to a multiple of 4 bytes: width 10 takes 30 bytes at 24 bits, padded to 32, and 40
    // bytes at 32 bits.
    const size_t stride = (static_cast<size_t>(width) * bytes + 3) / 4 * 4;
    document.thumbnailPixels.assign(stride * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y) {   // image rows, 0 at the top
        // Bottom-up storage puts image row 0 last: with height 6, y = 0 is stored row 5.
        const size_t stored = static_cast<size_t>(topDown ? y : height - 1 - y);
        // With height 6, rows 0 to 2 are red and rows 3 to 5 blue.
        const bool upper = y < height / 2;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t *pixel = document.thumbnailPixels.data() + stored * stride + static_cast<size_t>(x) * bytes;
            // DIB pixels hold blue, green, red in that order.
            pixel[0] = upper ? 20 : 220;    // blue
            pixel[1] = 20;                  // green
            pixel[2] = upper ? 220 : 20;    // red
            if (bytes == 4)
                pixel[3] = 0;               // whatever the fourth byte holds
        }
    }
}

TEST(PsdWriterThumbnail, StoredUprightAsJpegOfQuality90)
{
    // Versions 5 and 6 expect resource 1036, and version 4 the older 1033 with red and blue
    // exchanged.
    const struct {
        int bitCount;
        bool topDown;
        int version;
        int id;
        bool exchanged;
    } cases[] = {
        {24, false, 5, 1036, false}, {32, false, 6, 1036, false}, {24, true, 6, 1036, false},
        {24, false, 4, 1033, true},  {32, true, 4, 1033, true},
    };
    ScratchFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, top-down " << c.topDown << ", version " << c.version);
        TestDocument document = MakeDocument(4, 4, true);
        document.saveVersion = c.version;
        const int32_t width = 10, height = 6;
        SetThumbnail(document, width, height, c.bitCount, c.topDown);
        ASSERT_EQ(SaveDocument(document, folder.File("thumb.psd")), 0);
        const WalkedPsd psd = WalkPsd(ReadWholeFile(folder.File("thumb.psd")));
        // Only one of the two thumbnail resources may be written.
        EXPECT_EQ(psd.Resource(c.id == 1036 ? 1033 : 1036), nullptr);
        const WalkedResource *resource = psd.Resource(c.id);
        ASSERT_NE(resource, nullptr);
        const Bytes &data = resource->data;
        ASSERT_GE(data.size(), 28u);
        const uint32_t jpegSize = BigEndian32(data, 20);
        EXPECT_EQ(BigEndian32(data, 0), 1u);                 // JPEG
        EXPECT_EQ(BigEndian32(data, 4), uint32_t(width));
        EXPECT_EQ(BigEndian32(data, 8), uint32_t(height));
        EXPECT_EQ(BigEndian32(data, 12), 3u * 12);           // 3 x the width rounded up to 4
        // 36 bytes per row times 6 rows gives 216.
        EXPECT_EQ(BigEndian32(data, 16), 3u * 12 * height);
        // These two fields hold 24 and 1 even for the 32-bit sources.
        EXPECT_EQ(BigEndian16(data, 24), 24);
        EXPECT_EQ(BigEndian16(data, 26), 1);
        // An odd jpegSize such as 1001 is stated as 28 + 1001 + 1 = 1030, so the stated size stays
        // even and the walker reads no separate pad byte.
        EXPECT_EQ(resource->size, 28 + jpegSize + jpegSize % 2);   // the pad byte is counted
        DecodedJpeg jpeg;
        // Only jpegSize bytes are decoded, leaving out the pad byte.
        Decode(data.data() + 28, jpegSize, jpeg);
        ASSERT_TRUE(jpeg.ok);
        EXPECT_EQ(jpeg.width, width);
        EXPECT_EQ(jpeg.height, height);
        EXPECT_EQ(jpeg.firstQuantizer, 3);   // libjpeg's luminance table scaled for quality 90
        const uint8_t *top = jpeg.rgb.data();
        // The first pixel of the last row: (6 − 1) × 10 × 3 = 150 bytes in.
        const uint8_t *bottom = jpeg.rgb.data() + size_t{height - 1} * width * 3;
        // When exchanged, the red of the source lands in the decoded blue byte.
        const int red = c.exchanged ? 2 : 0, blue = c.exchanged ? 0 : 2;
        // The bounds leave room for JPEG loss around the source values 220 and 20.
        EXPECT_GT(top[red], 180);
        EXPECT_LT(top[blue], 70);
        EXPECT_GT(bottom[blue], 180);
        EXPECT_LT(bottom[red], 70);
    }
}

TEST(PsdWriterThumbnail, OtherBitCountsAreLeftOutAndBrokenHeadersRefused)
{
    ScratchFolder folder;
    // These bit counts still save successfully; only the thumbnail is dropped.
    for (int bitCount : {1, 8, 16}) {
        SCOPED_TRACE(bitCount);
        TestDocument document = MakeDocument(4, 4, true);
        // A palette of 2^bitCount zero entries (2 or 256) for 1 and 8 bits, and none for 16.
        document.thumbnailHeader = MakeHeader(4, 4, bitCount, std::vector<uint32_t>(bitCount <= 8 ? 1u << bitCount : 0, 0));
        document.thumbnailPixels = PatternPixels(4, 4, bitCount, 1);
        ASSERT_EQ(SaveDocument(document, folder.File("none.psd")), 0);
        const WalkedPsd psd = WalkPsd(ReadWholeFile(folder.File("none.psd")));
        EXPECT_EQ(psd.Resource(1036), nullptr);
    }
    const struct {
        const char *what;
        void (*spoil)(TestDocument &);
    } cases[] = {
        {"colour masks beyond the 40 bytes", [](TestDocument &d) { d.thumbnailHeader[16] = PIXKIT_BI_BITFIELDS; }},
        {"a longer header", [](TestDocument &d) { d.thumbnailHeader[0] = 108; }},
        {"no width", [](TestDocument &d) { std::fill_n(d.thumbnailHeader.begin() + 4, 4, 0); }},
        {"no pixels", [](TestDocument &d) { d.thumbnailPixels.clear(); d.thumbnailPixels.shrink_to_fit(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument document = MakeDocument(4, 4, true);
        // Each case starts from a valid 4×4 32-bit bottom-up thumbnail and spoils one thing.
        SetThumbnail(document, 4, 4, 32, false);
        c.spoil(document);
        EXPECT_EQ(SaveDocument(document, folder.File("bad.psd")), PIXKIT_PSD_BAD_ARGUMENT);
        // Besides the return value, the extended error information must report code 2.
        EXPECT_EQ(gdllGetExtInfo(0)->code, 2);
    }
}

} // namespace
