// JPEG encoding of the PSD thumbnail into memory through libjpeg's memory destination.
#include "psd_thumbnail_jpeg.h"

#include "jpeg_error.h"

#include <cstdlib>
#include <memory>

namespace pixkit::psd {

namespace {

constexpr int kQuality = 90;

// Everything that must survive libjpeg's jump back to the setjmp point.
struct ThumbnailJob {
    JpegError error;
    jpeg_compress_struct info;
    unsigned char *output = nullptr;   // malloc'd by libjpeg; ours to free in every case
    unsigned long outputSize = 0;
    std::vector<uint8_t> row;
};

bool Encode(ThumbnailJob &job, const DibLayout &layout, const void *pixels, bool exchangeRedBlue)
{
    jpeg_compress_struct &info = job.info;
    info.err = job.error.Install("PSD thumbnail");
    if (setjmp(job.error.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &job.output, &job.outputSize);
    info.image_width = static_cast<JDIMENSION>(layout.width);
    info.image_height = static_cast<JDIMENSION>(layout.height);
    info.input_components = 4;
    // Rows are converted to blue, green, red, alpha; read as red first, that exchanges them.
    info.in_color_space = exchangeRedBlue ? JCS_EXT_RGBX : JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        ConvertRowTo32(layout, layout.Row(pixels, static_cast<int32_t>(info.next_scanline)),
                       layout.width, job.row.data());
        JSAMPROW row = job.row.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool EncodeThumbnailJpeg(const DibLayout &layout, const void *pixels, bool exchangeRedBlue,
                         std::vector<uint8_t> &jpeg)
{
    ThumbnailJob job{};
    job.row.resize(static_cast<size_t>(layout.width) * 4);
    const bool encoded = Encode(job, layout, pixels, exchangeRedBlue);
    const std::unique_ptr<unsigned char, void (*)(void *)> output(job.output, std::free);
    if (encoded)
        jpeg.assign(output.get(), output.get() + job.outputSize);
    return encoded;
}

} // namespace pixkit::psd
