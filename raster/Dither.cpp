// The dither state and its position-keyed draws.
#include "raster/Dither.h"

#include "raster/PixelLoops.h"
#include "platform/Clock.h"

namespace pv {

namespace {

// A 32-bit finaliser: every input bit affects every output bit.
uint32_t Mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

} // namespace

SRandomRecord FreshDitherRecord()
{
    return SeededRandomRecord(MillisecondClock(), 0, 255);
}

uint32_t DitherDrawAt(const SRandomRecord &record, int32_t x, int32_t y)
{
    SRandomRecord at = record;
    // Hashes x and y with separate odd multipliers, mixes that, XORs it into the record's current
    // state and mixes again. The draw therefore depends only on the record and the position, and
    // the caller's record is left untouched because the change is made on a local copy.
    at.current = Mix(record.current ^ Mix(uint32_t(x) * 0x9E3779B1u ^ (uint32_t(y) * 0x7FEB352Du)));
    return Draw(at);
}

void SDither::Compose(uint32_t *pixel, uint32_t source, int opacity, int32_t x, int32_t y) const
{
    // The threshold scales the dither amount by the source alpha (top byte), so faint pixels get
    // through less often. The comparison is strict.
    if (DitherDrawAt(record, x, y) < mul255(amount, source >> 24))
        compose(pixel, source, opacity);
}

void SDither::ComposeRun(uint32_t *dest, const uint32_t *source, int32_t count, int32_t x, int32_t y, int opacity) const
{
    // x advances with i, so each pixel of the run gets the draw for its own position rather than
    // the next draw of a shared sequence.
    for (int32_t i = 0; i < count; ++i)
        Compose(dest + i, source[i], opacity, x + i, y);
}

bool ComposeDithered(const SDither &dither, const TMTC &source, TMTC &dest, SPoint point, int opacity, SExtent rect)
{
    // The dither is captured by reference and the opacity by value. Each row arrives with the x
    // and y of its first pixel, which ComposeRun keys its draws on. The result is the row loop's
    // own.
    return ForEachRowPairAt<uint32_t, uint32_t>(
        dest, source, point, rect, [&dither, opacity](uint32_t *d, const uint32_t *s, int32_t width, int32_t x, int32_t y) {
            dither.ComposeRun(d, s, width, x, y, opacity);
        });
}

} // namespace pv
