// Marching-ant pixels: outline points to device positions, one run per point along its edge,
// dash colours from the phase.
#include "selection/AntDrawing.h"

#include <cstring>

namespace pv {
namespace {

constexpr uint8_t kDashMask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
// The small bias the window's integer transform adds before truncating (0.01), so the ants
// fall on the same device pixels as the paper's own edges.
constexpr int64_t kPixelBias = 655;
constexpr int64_t kRunRounding = 0x6000;

struct SDevice {
    int64_t x, y;
};

SDevice ToDevice(const SAntView &v, int64_t px, int64_t py)
{
    const int64_t dx = px * 65536 - v.paperX, dy = py * 65536 - v.paperY;
    const int64_t rx = (dx * v.cosine + dy * v.sine) >> 16;
    const int64_t ry = (dy * v.cosine - dx * v.sine) >> 16;
    return {v.windowX + ((((rx * v.scale) >> 16) + kPixelBias) >> 16),
            v.windowY + ((((ry * v.scale) >> 16) + kPixelBias) >> 16)};
}

bool Inside(SEdgeRect clip, int64_t x, int64_t y)
{
    return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

template <class Put> void ForEachAntPixel(const CAntPoints &ants, const SAntView &view, SEdgeRect clip, Put &&put)
{
    if (!ants.HasOutline() || clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    // Above 1:1 an edge spans several device pixels; the run covers it, rounded up from 0.375.
    const int32_t run = view.scale > 0x10000 ? (view.scale + 40960) >> 16 : 1;
    // Left and top edges are drawn on the outside pixel next to the first selected one.
    const int32_t move = view.scale < 0x10000 ? 1 : -1;
    struct SList {
        const CPointList &points;
        int32_t moveX, moveY;
        int32_t stepX, stepY; // the edge direction on the device, 16.16
    };
    const SList lists[] = {
        {ants.Left(), move, 0, view.sine, view.cosine},
        {ants.Right(), 0, 0, view.sine, view.cosine},
        {ants.Top(), 0, move, view.cosine, -view.sine},
        {ants.Bottom(), 0, 0, view.cosine, -view.sine},
    };
    const SPoint offset = ants.Offset();
    const uint8_t phase = ants.Phase();
    for (const SList &list : lists) {
        list.points.ForEach([&](SPoint p) {
            const SDevice d = ToDevice(view, int64_t(p.x) + offset.x, int64_t(p.y) + offset.y);
            if (!Inside(clip, d.x, d.y))
                return;
            int64_t fx = (d.x + list.moveX) * 65536 + kRunRounding, fy = (d.y + list.moveY) * 65536 + kRunRounding;
            for (int32_t i = 0; i < run; ++i, fx += list.stepX, fy += list.stepY) {
                const int64_t x = fx >> 16, y = fy >> 16;
                if (Inside(clip, x, y))
                    put(int32_t(x), int32_t(y), (phase & kDashMask[(x + y) & 7]) != 0);
            }
        });
    }
}

} // namespace

std::vector<SAntPixel> AntPixels(const CAntPoints &ants, const SAntView &view, SEdgeRect clip)
{
    std::vector<SAntPixel> pixels;
    if (!ants.HasOutline() || clip.left >= clip.right || clip.top >= clip.bottom)
        return pixels;
    // Zoomed out, many points share a device pixel; a pixel's colour depends on its position
    // alone, so the first time it comes is enough and the list stays within the clip's area.
    const int64_t width = int64_t(clip.right) - clip.left;
    std::vector<bool> seen(size_t(width * (int64_t(clip.bottom) - clip.top)));
    ForEachAntPixel(ants, view, clip, [&](int32_t x, int32_t y, bool black) {
        const size_t at = size_t((y - int64_t(clip.top)) * width + (x - int64_t(clip.left)));
        if (!seen[at]) {
            seen[at] = true;
            pixels.push_back({x, y, black});
        }
    });
    return pixels;
}

void PaintAnts(const CAntPoints &ants, const SAntView &view, SEdgeRect clip, uint32_t *pixels, int32_t width,
               int32_t height, ptrdiff_t strideBytes)
{
    if (!IntersectEdge(clip, {0, 0, width, height}))
        return;
    auto *base = reinterpret_cast<uint8_t *>(pixels);
    ForEachAntPixel(ants, view, clip, [&](int32_t x, int32_t y, bool black) {
        const uint32_t colour = black ? 0xFF000000u : 0xFFFFFFFFu;
        std::memcpy(base + y * strideBytes + x * 4, &colour, 4);
    });
}

} // namespace pv
