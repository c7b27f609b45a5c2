// The JPEG thumbnail a PSD file embeds (ordinal 42) (resource 1036, or the older 1033 whose colours are
// stored red and blue exchanged), decoded into a 24-bit bottom-up DIB.
#include "psd_reader.h"

#include "dib.h"
#include "jpeg_error.h"
#include "psd_parse.h"
#include "psd_source.h"

#include <vector>

namespace pixkit::psd {
namespace {

// Format, width, height, row bytes, total size, compressed size, bits per pixel, planes.
constexpr uint64_t kThumbnailHeader = 28;
// The format word at the start of the thumbnail header; only this value is decoded.
constexpr uint32_t kJpegFormat = 1;

// Kept in the caller's frame so that its members keep their values when libjpeg's error handler
// jumps back to the setjmp point.
struct ThumbnailJob {
    JpegError error;
    jpeg_decompress_struct info;
    // One pointer per output row into the DIB's pixels, handed to jpeg_read_scanlines.
    std::vector<JSAMPROW> rows;
};

// Plain state only between setjmp and longjmp: the job and the blocks own everything.
int DecodeJpeg(ThumbnailJob &job, const std::vector<uint8_t> &jpeg, bool swapped, DibBlocks &blocks)
{
    jpeg_decompress_struct &info = job.info;
    info.err = job.error.Install(job.error.name);
    // Any libjpeg error, including the ERREXIT below, lands here after the decompressor was
    // created, so it is destroyed before the resource is reported as bad.
    if (setjmp(job.error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return kBadResource;
    }
    jpeg_create_decompress(&info);
    // Caps libjpeg's working memory at the same limit used for decoded pixels.
    info.mem->max_memory_to_use = static_cast<long>(kMaxPixelBytes);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        ERREXIT(&info, JERR_NO_IMAGE);
    const J_COLOR_SPACE in = info.jpeg_color_space;
    // Only 8-bit grey, YCbCr or RGB thumbnails with both sides in 1..kMaxSide are decoded, and
    // this is checked before any pixel memory is allocated.
    if ((in != JCS_GRAYSCALE && in != JCS_YCbCr && in != JCS_RGB) || info.data_precision != 8 ||
        info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(kMaxSide) ||
        info.image_height > static_cast<JDIMENSION>(kMaxSide)) {
        jpeg_destroy_decompress(&info);
        return kBadResource;
    }
    // Decoding 1033's "RGB" as red-green-blue bytes puts its exchanged colours back in order.
    info.out_color_space = swapped ? JCS_EXT_RGB : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const auto width = static_cast<int32_t>(info.output_width);
    const auto height = static_cast<int32_t>(info.output_height);
    const uint64_t stride = DibStride(width, 24);
    // The DIB is 24-bit, with rows padded to DibStride; a failure to create it is reported
    // separately from a bad resource.
    if (!blocks.MakeHeader(width, height, 24, 0, false) || !blocks.MakePixels(stride * height)) {
        jpeg_destroy_decompress(&info);
        return kImageNotCreated;
    }
    job.rows.resize(static_cast<size_t>(height));
    // Rows are stored bottom-up: JPEG scanline y goes to DIB row height - 1 - y, so with height 3
    // the first scanline lands in row 2.
    for (int32_t y = 0; y < height; ++y)
        job.rows[y] = blocks.pixels() + static_cast<uint64_t>(height - 1 - y) * stride;
    // jpeg_read_scanlines may return fewer rows than asked for, so each call resumes at
    // output_scanline and asks for the rows still left.
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, job.rows.data() + info.output_scanline, info.output_height - info.output_scanline);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return kOk;
}

int Thumbnail(PsdFile &object, DibBlocks &blocks)
{
    // Resource 1036 is preferred; swapped is true only when it is absent and 1033 is used instead.
    const Resource *resource = FindResource(object, kThumbnail);
    const bool swapped = resource == nullptr;
    if (swapped)
        resource = FindResource(object, kThumbnailExchanged);
    if (resource == nullptr)
        return kNotPresent;
    // A resource shorter than the 28-byte header cannot hold a thumbnail.
    if (resource->size < kThumbnailHeader)
        return kBadResource;
    uint8_t header[kThumbnailHeader];
    Source source(*object.file, resource->position, resource->position + resource->size);
    if (!source.Read(header, kThumbnailHeader))
        return kReadResource;
    const uint64_t compressed = LoadBE32(header + 20);
    // The compressed length is checked against what the resource still holds before the buffer is
    // allocated, so a large stated size cannot reach past the resource.
    if (LoadBE32(header) != kJpegFormat || compressed > source.Remaining())
        return kBadResource;
    std::vector<uint8_t> jpeg(compressed);
    if (!source.Read(jpeg.data(), compressed))
        return kReadResource;
    ThumbnailJob job{};
    // Names the file in libjpeg's error reports.
    job.error.name = object.path.c_str();
    return DecodeJpeg(job, jpeg, swapped, blocks);
}

} // namespace
} // namespace pixkit::psd

using namespace pixkit::psd;

extern "C" int psdGetThumbnail(const char *fileName, void **header, void **pixels, int32_t *size)
{
    static const char where[] = "psdGetThumbnail";
    return WithParsedFile(fileName, where, [&](PsdFile &object) {
        // header and pixels are required; size is optional.
        if (header == nullptr || pixels == nullptr)
            return Fail(object, kBadArgument, where);
        pixkit::DibBlocks blocks;
        const int status = Thumbnail(object, blocks);
        if (status != kOk)
            return Fail(object, status, where);
        blocks.Hand(header, pixels);
        if (size != nullptr) {
            // size receives two values: object.width, then object.height.
            size[0] = object.width;
            size[1] = object.height;
        }
        return static_cast<int>(PIXKIT_OK);
    });
}
