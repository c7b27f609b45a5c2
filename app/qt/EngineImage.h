// An engine colour image as a Qt image: the same 0xAARRGGBB words (straight alpha), copied row
// by row; and an engine pixel as it looks over an opaque ground.
#pragma once

#include "raster/TMTC.h"

#include <QImage>

#include <algorithm>

namespace pv {

inline QImage ImageOf(const TMTC &picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int32_t y = 0; y < picture.Height(); ++y)
        std::copy_n(picture.RowPixels(y), picture.Width(), reinterpret_cast<uint32_t *>(image.scanLine(y)));
    return image;
}

// The pixel (straight alpha) laid over an opaque ground colour: an opaque pixel.
inline uint32_t OverGround(uint32_t pixel, uint32_t ground)
{
    const uint32_t alpha = pixel >> 24;
    uint32_t shown = 0xFF000000;
    for (const int shift : {0, 8, 16})
        shown |= ((pixel >> shift & 0xFF) * alpha + (ground >> shift & 0xFF) * (255 - alpha)) / 255 << shift;
    return shown;
}

} // namespace pv
