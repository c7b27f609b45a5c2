// CPat8: tile copies, dot grids and the wrapped tile lookup.
#include "tools/CPat8.h"

#include "raster/Discs.h"
#include "raster/ImageRect.h"

#include <cmath>
#include <numbers>

namespace pv {

namespace {
// Maps any 64-bit coordinate into 0..size-1. C++ `%` keeps the sign of the dividend, so a negative
// remainder is moved up by one size. For example, Wrap(-3, 64) gives remainder -3 and returns 61.
// `size` must not be zero.
int32_t Wrap(int64_t value, int32_t size)
{
    const int64_t r = value % size;
    return static_cast<int32_t>(r < 0 ? r + size : r);
}
} // namespace

bool CPat8::CopyFrom(const TChannel &source)
{
    // The kind, size and valid fields below change only after the channel has been checked and the
    // tile resized.
    if (!source.IsValid() || !tile_.Resize(source.Width(), source.Height()))
        return false;
    CopyChannelRect(tile_, source, {0, 0}, {0, 0, source.Width(), source.Height()});
    kind = kPlain;
    width = source.Width(), height = source.Height();
    valid = true;
    return true;
}

bool CPat8::MakeDotGrid(TChannel &scratch, int32_t size, double radius, double spacing)
{
    // The scratch channel must cover size × size, because the tile is copied from its top-left
    // corner.
    if (size <= 0 || scratch.Width() < size || scratch.Height() < size || !tile_.Resize(size, size))
        return false;
    scratch.Fill(0);
    // The first disc centre sits spacing/√2 in on both axes; spacing 8 puts it at about 5.66.
    const double start = spacing / std::numbers::sqrt2;
    DiscGrid(scratch, radius, spacing, spacing, size, size, start, start);
    CopyChannelRect(tile_, scratch, {0, 0}, {0, 0, size, size});
    kind = kPlain;
    width = height = size;
    valid = true;
    return true;
}

uint8_t CPat8::Value(int32_t x, int32_t y) const
{
    if (!tile_.IsValid())
        return 255;
    // The offset is added before wrapping, so a positive offset moves the pattern left and up.
    const uint8_t v = tile_.At(Wrap(int64_t(x) + offsetX, tile_.Width()), Wrap(int64_t(y) + offsetY, tile_.Height()));
    return invert ? uint8_t(255 - v) : v;
}

} // namespace pv
