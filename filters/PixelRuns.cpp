// Source rows and the visible part of a rectangle for the per-pixel filters.
#include "filters/PixelRuns.h"

#include <algorithm>

namespace pv::filters {

const uint32_t *SourceRow(const CBlockVMTC &source, int32_t x, int32_t y, int32_t count, uint32_t *buffer)
{
    const int32_t tile = source.TileIndexAt(x, y);
    // An allocated tile is read in place: masking the coordinates gives the pixel's place within
    // its tile, whose rows lie TileWidth apart.
    if (const uint8_t *memory = source.TileMemory(tile))
        return reinterpret_cast<const uint32_t *>(memory) + (y & source.TileMask()) * source.TileWidth() +
               (x & source.TileMask());
    // An unallocated tile has one colour, so count copies of it stand in for the row.
    std::fill_n(buffer, count, source.Uniform(tile));
    return buffer;
}

std::optional<SExtent> VisiblePart(const CBlockVMTC &source, SExtent rect)
{
    SEdgeRect box;
    // No visible tile at all, or no overlap with rect, gives nothing, so callers can skip the
    // work.
    if (!source.VisibleTileBox(box))
        return std::nullopt;
    SEdgeRect part = ToEdge(rect);
    if (!IntersectEdge(part, box))
        return std::nullopt;
    return ToExtent(part);
}

} // namespace pv::filters
