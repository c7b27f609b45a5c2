// An engine colour image as a Qt image: the same 0xAARRGGBB words (straight alpha), copied row
// by row.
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

} // namespace pv
