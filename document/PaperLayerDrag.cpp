// Composing while a layer is dragged: what lies below the layer does not move, so it is
// composed once for the part of the paper the window shows, and every drag step starts from
// it instead of from the paper colour and all the layers. When the window shows the paper
// zoomed out by picking one pixel in several, only the picked pixels are composed: the
// window cannot show the others, and the release composes everything again.
#include "document/TPaper.h"

#include "raster/StagedCompose.h"
#include "raster/ViewSamplers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pv {

namespace {

// The number of grid rows each worker handles as one piece.
constexpr int32_t kGridRowsPerPiece = 32;

// Compares every view field the drag cache depends on. Any difference makes ShowLayerDrag prepare
// the cache again.
bool SameView(const PaperView &a, const PaperView &b)
{
    return a.ZoomStepIndex() == b.ZoomStepIndex() && a.originX == b.originX && a.originY == b.originY &&
           a.windowOffsetX == b.windowOffsetX && a.windowOffsetY == b.windowOffsetY && a.Angle() == b.Angle() &&
           a.CentreX() == b.CentreX() && a.CentreY() == b.CentreY() && a.smooth == b.smooth;
}

// The paper rectangle around a window of width x height.
SEdgeRect ShownRect(const PaperView &view, int32_t width, int32_t height)
{
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    // All four window corners are mapped, because a rotated view turns the window into a tilted
    // shape whose bounds may come from any corner.
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {float(width), 0.0f}, {0.0f, float(height)}, {float(width), float(height)}}) {
        view.WindowToPaper(width, height, x, y);
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
    // Clamping first keeps the float-to-int cast in range.
    const auto bound = [](float v) { return int32_t(std::clamp(v, -1e9f, 1e9f)); };
    // For example, corner xs from 10.3 to 50.6 give left 10 and right 52; the +1 widens the
    // exclusive edge past the pixel at the ceiling.
    return {bound(std::floor(left)), bound(std::floor(top)), bound(std::ceil(right)) + 1, bound(std::ceil(bottom)) + 1};
}

// The values shown, each once, in order (-1, shown as the backdrop, left out).
std::vector<int32_t> ShownOnce(std::vector<int32_t> values)
{
    // For example, {3, −1, 3, 1} becomes {1, 3}.
    std::erase(values, -1);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Only layers that are visible, have a nonzero opacity and have an image take part in composing.
bool Composed(const CLayerData &layer) { return layer.visible && layer.opacity != 0 && layer.Image(); }

// The layer's pixels on the grid rows first..first+count-1.
void Pick(const CLayerData &layer, const LayerDragCache &cache, int32_t first, int32_t count, TMTC &into)
{
    // Grid row i is paper row rows[i]. Adding offsetY gives the layer row, and columns are
    // gathered with offsetX in the same way.
    for (int32_t i = first; i < first + count; ++i)
        layer.Image()->GatherRow(cache.rows[size_t(i)] + layer.offsetY, cache.columns, layer.offsetX, into.RowPixels(i));
}

} // namespace

// Fills the drag cache for layer with what lies below it, for a window of clientW x clientH under
// the current view. The layer, the size and the view are stored so ShowLayerDrag can tell when the
// cache is stale. False means there is no usable cache: nothing shown, no such layer, or no
// memory.
bool TPaper::PrepareLayerDrag(int32_t layer, int32_t clientW, int32_t clientH, LayerDragCache &cache) const
{
    cache = LayerDragCache{};
    cache.layer = layer;
    cache.clientW = clientW, cache.clientH = clientH;
    cache.view = view;
    cache.rect = ShownRect(view, clientW, clientH);
    if (!IntersectEdge(cache.rect, {0, 0, width_, height_}) || !layers_->At(layer))
        return false;
    PrepareRegions();
    auto below = std::make_unique<TMTC>();
    const uint32_t background = 0xFF000000 | paperColour_;
    // For rotated, integer-blit or smooth views, the layers below are composed at full resolution
    // over the whole shown rectangle. The range 0..layer excludes the dragged layer. The image is
    // addressed relative to the rectangle's corner, and no grid is built.
    if (view.Rotated() || view.IntegerBlitPossible() || view.SmoothRenderingNeeded()) {
        const SEdgeRect rect = cache.rect;
        if (!below->Resize(rect.right - rect.left, rect.bottom - rect.top))
            return false;
        ComposeThroughStage(host_.Pool(), *below, {0, 0, below->Width(), below->Height()}, background,
                            [&](TMTC &stage, SExtent block) {
                                ComposeLayers(stage, {block.x + rect.left, block.y + rect.top, block.width, block.height}, 0,
                                              layer);
                            });
        cache.below = std::move(below);
        return true;
    }
    // The grid the window's nearest view samples the composite on (see PaintRect).
    int32_t cx = 0, cy = 0;
    view.ViewCentre(clientW, clientH, cx, cy);
    std::vector<int32_t> columns, rows;
    // The reciprocal of the zoom factor is the step between sampled paper pixels.
    NearestViewGrid(clientW, clientH, width_, height_, cx, cy, 1.0 / double(view.ZoomFactor()), columns, rows);
    cache.columns = ShownOnce(std::move(columns));
    cache.rows = ShownOnce(std::move(rows));
    // w and h count the distinct paper columns and rows the window samples. The cache images are
    // that small.
    const int32_t w = int32_t(cache.columns.size()), h = int32_t(cache.rows.size());
    auto moved = std::make_unique<TMTC>(), stage = std::make_unique<TMTC>();
    if (w == 0 || h == 0 || !below->Resize(w, h) || !moved->Resize(w, h) || !stage->Resize(w, h)) {
        // Clearing the columns leaves the cache with no grid after a failure.
        cache.columns.clear();
        return false;
    }
    for (int32_t k = layer + 1; k < layers_->Count(); ++k) {
        // There is one slot for each layer above the dragged one, so slot a stays layer + 1 + a.
        // Layers that do not compose keep a null slot.
        cache.above.push_back(Composed(*layers_->At(k)) ? std::make_unique<TMTC>() : nullptr);
        if (cache.above.back() && !cache.above.back()->Resize(w, h)) {
            cache.columns.clear();
            return false;
        }
    }
    // The rows are split into pieces of 32; for example, h 100 gives four pieces, the last with 4
    // rows.
    host_.Pool().ForEach((h + kGridRowsPerPiece - 1) / kGridRowsPerPiece, [&](int64_t piece) {
        const int32_t top = int32_t(piece) * kGridRowsPerPiece, count = std::min(kGridRowsPerPiece, h - top);
        below->FillRect({0, top, w, count}, background);
        // Touched here, so that the first drag step does not wait for their memory.
        moved->FillRect({0, top, w, count}, 0);
        stage->FillRect({0, top, w, count}, 0);
        // The layers below are composed from the bottom up onto the paper colour, with moved used
        // as scratch for each layer's picked pixels.
        for (int32_t k = 0; k < layer; ++k)
            if (const CLayerData &under = *layers_->At(k); Composed(under)) {
                Pick(under, cache, top, count, *moved);
                under.ComposeIntoView(*moved, *below, {0, top}, false, {0, top, w, count});
            }
        for (size_t a = 0; a < cache.above.size(); ++a)
            if (cache.above[a])
                Pick(*layers_->At(layer + 1 + int32_t(a)), cache, top, count, *cache.above[a]);
    });
    cache.below = std::move(below);
    cache.moved = std::move(moved);
    cache.stage = std::move(stage);
    return true;
}

void TPaper::ShowLayerDrag(int32_t layer, int32_t clientW, int32_t clientH, LayerDragCache &cache)
{
    // A different layer, window size or view rebuilds the cache first. When the rebuild fails, the
    // branches below fall back.
    if (cache.layer != layer || cache.clientW != clientW || cache.clientH != clientH || !SameView(cache.view, view))
        PrepareLayerDrag(layer, clientW, clientH, cache);
    SEdgeRect rect = cache.rect;
    if (!IntersectEdge(rect, {0, 0, width_, height_}) || !composite_.IsValid())
        return;
    const CLayerData *moving = layers_->At(layer);
    if (!cache.below || !moving) {
        // With no cached backdrop, the rectangle is composed from scratch.
        Recompose(rect);
    } else if (!cache.OnGrid()) {
        PrepareRegions();
        const TMTC &below = *cache.below;
        // Full-resolution path: each block starts from the cached backdrop, which is addressed
        // relative to the cache rectangle. The dragged layer and every layer above it are then
        // composed onto it.
        ComposeThroughStage(host_.Pool(), composite_, ToExtent(rect), 0xFF000000 | paperColour_, [&](TMTC &stage, SExtent block) {
            for (int32_t j = 0; j < block.height; ++j)
                std::copy_n(below.RowPixels(block.y + j - rect.top) + (block.x - rect.left), block.width, stage.RowPixels(j));
            ComposeLayers(stage, block, layer, layers_->Count());
        });
        if (gridVisible)
            DrawGrid(rect);
    } else {
        // Grid path: stage is overwritten from the backdrop on each step, and the dragged layer is
        // picked again because its offset changed. The cached layers above are composed over it,
        // and the result goes back into the composite only at the sampled positions.
        const int32_t w = cache.below->Width(), h = cache.below->Height();
        TMTC &stage = *cache.stage;
        host_.Pool().ForEach((h + kGridRowsPerPiece - 1) / kGridRowsPerPiece, [&](int64_t piece) {
            const int32_t top = int32_t(piece) * kGridRowsPerPiece, count = std::min(kGridRowsPerPiece, h - top);
            for (int32_t i = top; i < top + count; ++i)
                std::copy_n(cache.below->RowPixels(i), w, stage.RowPixels(i));
            if (Composed(*moving)) {
                Pick(*moving, cache, top, count, *cache.moved);
                moving->ComposeIntoView(*cache.moved, stage, {0, top}, false, {0, top, w, count});
            }
            for (size_t a = 0; a < cache.above.size(); ++a)
                if (cache.above[a])
                    layers_->At(layer + 1 + int32_t(a))->ComposeIntoView(*cache.above[a], stage, {0, top}, false, {0, top, w, count});
            for (int32_t i = top; i < top + count; ++i) {
                uint32_t *row = composite_.RowPixels(cache.rows[size_t(i)]);
                const uint32_t *composed = stage.RowPixels(i);
                for (int32_t j = 0; j < w; ++j)
                    row[cache.columns[size_t(j)]] = composed[j];
            }
        });
        if (gridVisible)
            DrawGrid(rect);
    }
    // The whole shown rectangle is repainted after either path.
    host_.InvalidateRect(rect);
}

} // namespace pv
