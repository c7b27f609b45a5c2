// Previews of ramps and tones.
#include "EntryPreviews.h"

#include "EngineImage.h"

#include <algorithm>

namespace pv {

QImage RampImage(const CColorSlotGroup &ramp, QSize size, int32_t from, int32_t to)
{
    QImage image(size, QImage::Format_RGB32);
    if (!ramp.Valid()) {
        image.fill(Qt::gray);
        return image;
    }
    constexpr int kSquare = 4;
    // last is at least 1, so a one-pixel-wide image does not divide by zero. The first column gets
    // from and the last gets to: at width 101 over 0..1000, t steps by 10.
    const int last = std::max(size.width() - 1, 1);
    for (int x = 0; x < size.width(); ++x) {
        // The product is taken in 64 bits so that a wide span times the column cannot overflow.
        const auto t = int32_t(from + int64_t(to - from) * x / last);
        // The ramp's colour has red and blue exchanged before it is laid over the ground.
        const uint32_t colour = SwapRedBlue(ramp.ColourAt(t));
        for (int y = 0; y < size.height(); ++y) {
            // Alternating 4-pixel squares of white and light grey show through wherever the ramp's
            // colour is transparent.
            const uint32_t ground = (x / kSquare + y / kSquare) % 2 ? 0xFFFFFF : 0xC0C0C0;
            reinterpret_cast<uint32_t *>(image.scanLine(y))[x] = OverGround(colour, ground);
        }
    }
    return image;
}

QImage ToneImage(QSize size, const std::function<uint8_t(int32_t x, int32_t y)> &covered)
{
    QImage image(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.scanLine(y)[x] = uint8_t(255 - covered(x, y));
    return image;
}

} // namespace pv
