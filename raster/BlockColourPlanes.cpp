// Byte planes of block colour images: file rows of one channel, 1-bit rows, the alpha plane.
#include "raster/CBlockVMTC.h"

#include <algorithm>
#include <vector>

namespace pv {

// Replaces byte plane number plane (bits 8 × plane upward) of count pixels starting at (x, y).
// Pixels outside the width are skipped. For example, x = -3, count = 10 and width 5 give i = 3 to
// 8, so bytes[3..7] go to pixels 0 to 4.
bool CBlockVMTC::WritePlaneRow(int32_t x, int32_t y, int32_t count, const uint8_t *bytes, int plane)
{
    if (!IsValid() || y < 0 || y >= Height() || plane < 0 || plane > 3 || count <= 0)
        return false;
    const int shift = plane * 8;
    const uint32_t keep = ~(0xFFu << shift);
    bool ok = true;
    // A tile's part of the row is contiguous: one address (and one allocation) a piece.
    for (int32_t i = std::max(0, -x), end = int32_t(std::min<int64_t>(count, int64_t(Width()) - x)); i < end;) {
        // n runs to the end of the current tile or of the clipped row, whichever comes first.
        const int32_t n = std::min(TileWidth() - ((x + i) & TileMask()), end - i);
        if (uint32_t *p = PixelAddress(x + i, y)) {
            for (int32_t k = 0; k < n; ++k)
                p[k] = (p[k] & keep) | (uint32_t(bytes[i + k]) << shift);
        } else {
            // A piece without an address is skipped; the rest of the row is still written.
            ok = false;
        }
        i += n;
    }
    // Marked stale even when some pieces failed, since others may have been written.
    RegionsStale();
    return ok;
}

bool CBlockVMTC::ReadPlaneRow(int32_t x, int32_t y, int32_t count, uint8_t *bytes, int plane) const
{
    if (!IsValid() || y < 0 || y >= Height() || plane < 0 || plane > 3 || count <= 0)
        return false;
    const int shift = plane * 8;
    for (int32_t i = 0; i < count;) {
        const int64_t px = int64_t(x) + i;
        // Columns outside the width are read one at a time through PixelOrDefault.
        if (px < 0 || px >= Width()) {
            bytes[i++] = uint8_t(PixelOrDefault(int32_t(px), y) >> shift);
            continue;
        }
        // A tile's part of the row, read from its memory or its one uniform colour.
        const int32_t n = int32_t(std::min<int64_t>({TileWidth() - (px & TileMask()), count - i, Width() - px}));
        const int32_t tile = TileIndexAt(int32_t(px), y);
        if (const uint8_t *memory = TileMemory(tile)) {
            const uint32_t *row =
                reinterpret_cast<const uint32_t *>(memory) + (y & TileMask()) * TileWidth() + (px & TileMask());
            for (int32_t k = 0; k < n; ++k)
                bytes[i + k] = uint8_t(row[k] >> shift);
        } else {
            std::fill_n(bytes + i, n, uint8_t(Uniform(tile) >> shift));
        }
        i += n;
    }
    return true;
}

bool CBlockVMTC::WriteBitRow(int32_t x, int32_t y, int32_t count, const uint8_t *bits)
{
    if (!IsValid() || y < 0 || y >= Height() || count <= 0)
        return false;
    // x is rounded down to a multiple of 8 and bits are indexed from there. For example, x = 13
    // starts at pixel 8 with bit 7 of bits[0].
    x &= ~7;
    bool ok = true;
    for (int32_t i = 0; i < count && x + i < Width(); ++i) {
        if (x + i < 0)
            continue;
        uint32_t *p = PixelAddress(x + i, y);
        if (!p) {
            ok = false;
            continue;
        }
        // Most significant bit first. A set bit makes the colour 0, a clear bit makes it 0xFFFFFF,
        // and alpha is kept either way.
        const bool set = (bits[i / 8] >> (7 - i % 8)) & 1;
        *p = (*p & 0xFF000000u) | (set ? 0 : 0x00FFFFFFu);
    }
    RegionsStale();
    return ok;
}

bool CBlockVMTC::ReadAlpha(SExtent rect, uint8_t *bytes) const
{
    if (!IsValid() || !ClipToImage(rect, Width(), Height()))
        return false;
    // The bytes hold the clipped rectangle, row after row, rect.width to a row.
    for (int32_t j = 0; j < rect.height; ++j)
        for (int32_t i = 0; i < rect.width; ++i)
            *bytes++ = uint8_t(Pixel(rect.x + i, rect.y + j) >> 24);
    return true;
}

bool CBlockVMTC::WriteAlpha(SExtent rect, const uint8_t *bytes)
{
    if (!IsValid() || !ClipToImage(rect, Width(), Height()))
        return false;
    bool ok = true;
    for (int32_t j = 0; j < rect.height; ++j)
        ok = WritePlaneRow(rect.x, rect.y + j, rect.width, bytes + int64_t(j) * rect.width, 3) && ok;
    // Compact runs after the write whether or not every row succeeded.
    Compact();
    return ok;
}

// Exchanges the whole image's alpha with bytes, which must hold width × height bytes. The old
// alpha is copied back into bytes even when the write fails.
bool CBlockVMTC::SwapAlpha(uint8_t *bytes)
{
    if (!IsValid())
        return false;
    const int64_t size = int64_t(Width()) * Height();
    std::vector<uint8_t> old(static_cast<size_t>(size));
    if (!ReadAlpha({0, 0, Width(), Height()}, old.data()))
        return false;
    const bool ok = WriteAlpha({0, 0, Width(), Height()}, bytes);
    std::copy(old.begin(), old.end(), bytes);
    return ok;
}

} // namespace pv
