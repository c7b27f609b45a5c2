// The region and the bands of a filter.
#include "filters/FilterTarget.h"

#include <algorithm>

namespace pv::filters {

std::optional<SExtent> FilterRegion(const FilterTarget &target)
{
    const int32_t width = target.layer.Width(), height = target.layer.Height();
    if (!target.selection)
        return SExtent{0, 0, width, height};
    SEdgeRect box;
    if (!target.selection->Image() || !target.selection->Image()->NonEmptyTileBox(box))
        return std::nullopt;
    // Mask pixel m lies at paper m - origin, which is layer pixel m - origin + offset.
    const int64_t dx = int64_t(target.offsetX) - target.selection->ox, dy = int64_t(target.offsetY) - target.selection->oy;
    const int64_t left = std::max<int64_t>(box.left + dx, 0), top = std::max<int64_t>(box.top + dy, 0);
    const int64_t right = std::min<int64_t>(box.right + dx, width), bottom = std::min<int64_t>(box.bottom + dy, height);
    if (left >= right || top >= bottom)
        return std::nullopt;
    return SExtent{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

bool ForEachBand(const FilterTarget &target, SExtent rect, const std::function<void(int32_t top, int32_t bottom)> &band)
{
    CBlockVMTC &layer = target.layer;
    if (rect.width <= 0 || rect.height <= 0)
        return true;
    const int32_t tileSize = layer.TileHeight();
    // Allocating here, in one thread, leaves the bands only writing tiles of their own.
    for (int32_t y = rect.y / tileSize * tileSize; y < rect.y + rect.height; y += tileSize)
        for (int32_t x = rect.x / tileSize * tileSize; x < rect.x + rect.width; x += tileSize)
            if (!layer.PixelAddress(std::max(x, rect.x), std::max(y, rect.y)))
                return false;
    const int32_t first = rect.y / tileSize, last = (rect.y + rect.height - 1) / tileSize;
    target.workers.ForEach(last - first + 1, [&](int64_t i) {
        const int32_t top = std::max(rect.y, int32_t(first + i) * tileSize);
        const int32_t bottom = std::min(rect.y + rect.height, int32_t(first + i + 1) * tileSize);
        band(top, bottom);
    });
    return true;
}

} // namespace pv::filters
