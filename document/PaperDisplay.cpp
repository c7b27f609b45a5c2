// How the paper shows itself: the composite rebuilt in changed rectangles (with the live
// stroke and the grid), the view image for scaled and rotated views, thumbnails, the title.
#include "document/TPaper.h"

#include "raster/BoxReduce.h"
#include "raster/PaintRoutines.h"
#include "raster/StagedCompose.h"
#include "raster/ImageDrivers.h"
#include "raster/ViewSamplers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pv {
namespace {

SExtent Extent(const SEdgeRect &r) { return ToExtent(r); }

// Clips r in place to the paper and returns false when nothing is left.
bool ClipToPaper(SEdgeRect &r, int32_t width, int32_t height) { return IntersectEdge(r, {0, 0, width, height}); }

// A paper rectangle on a thumbnail of tw x th for a paper of pw x ph, computed in floating
// point and clipped so it never reaches past the thumbnail.
SExtent ThumbnailPart(const SEdgeRect &r, int32_t tw, int32_t th, int32_t pw, int32_t ph)
{
    // A paper with no area would divide by zero below, so it gets an empty part.
    if (pw <= 0 || ph <= 0)
        return {};
    const double rx = double(tw) / pw, ry = double(th) / ph;
    // One pixel is added to each size so truncation never drops an edge. For example, a 1000-wide
    // paper on a 100-wide thumbnail maps left 15, right 27 to x 1 and width int(1.2) + 1 = 2.
    SExtent part{int32_t(r.left * rx), int32_t(r.top * ry), int32_t((r.right - r.left) * rx) + 1,
                 int32_t((r.bottom - r.top) * ry) + 1};
    // An empty extent has width 0, which is what callers test for.
    return ClipToImage(part, tw, th) ? part : SExtent{};
}

} // namespace

// Fills the clipped rectangle of composite_ with the paper colour, forced to full alpha, then
// composes every layer over it bottom first. The work is split into blocks on the host pool by
// ComposeThroughStage.
void TPaper::Recompose(SEdgeRect rect, bool withGrid)
{
    if (!ClipToPaper(rect, width_, height_) || !composite_.IsValid())
        return;
    // This must finish before the workers start, since they only read the region lists.
    PrepareRegions();
    ComposeThroughStage(host_.Pool(), composite_, Extent(rect), 0xFF000000 | paperColour_,
                        [this](TMTC &stage, SExtent block) { ComposeLayers(stage, block, 0, layers_->Count()); });
    if (withGrid && gridVisible)
        DrawGrid(rect);
}

void TPaper::PrepareRegions() const
{
    // The region lists are rebuilt on first use; bring them up to date here, so the workers
    // composing only read them.
    for (int32_t i = 0; i < layers_->Count(); ++i)
        if (const CBlockVMTC *image = layers_->At(i)->Image())
            image->Regions();
}

// Layers from first up to end (exclusive), clamped to the stack, are drawn into stage, whose (0,
// 0) stands for the block's corner on the paper. A layer's offset shifts where its image is read:
// with offsetX 5, paper x 0 reads image x 5.
void TPaper::ComposeLayers(TMTC &stage, SExtent block, int32_t first, int32_t end) const
{
    for (int32_t i = std::max(first, 0); i < std::min(end, layers_->Count()); ++i) {
        const CLayerData &layer = *layers_->At(i);
        // A hidden layer, a layer with zero opacity and a layer without an image add nothing.
        if (!layer.visible || layer.opacity == 0 || !layer.Image())
            continue;
        const SExtent source{block.x + layer.offsetX, block.y + layer.offsetY, block.width, block.height};
        // Documents from the older engine draw through each layer's operator. Current ones compose
        // instead, using the live stroke colour for the layer the stroke is loaded into.
        if (!UsesCurrentEngine())
            layer.DrawWithOperator(stage, {0, 0}, source);
        else if (strokeImage_ && strokeImage_->loadedLayer == i)
            layer.ComposeIntoView(strokeImage_->colour, stage, {0, 0}, false, source); // the stroke not yet committed
        else
            layer.ComposeIntoView(stage, {0, 0}, false, source);
    }
}

// Composes the whole picture into the caller's image, resizing it to the paper first. It returns
// false only when that resize fails. Unlike Recompose, it uses no pool and draws no grid.
bool TPaper::ComposeVisible(TMTC &into) const
{
    if (into.Width() != width_ || into.Height() != height_) {
        into.Resize(width_, height_);
        if (!into.IsValid())
            return false;
    }
    into.Fill(0xFF000000 | paperColour_);
    ComposeLayers(into, {0, 0, width_, height_}, 0, layers_->Count());
    return true;
}

void TPaper::DrawGrid(SEdgeRect rect)
{
    if (!ClipToPaper(rect, width_, height_))
        return;
    // Gives the smallest multiple of spacing that is at least from. For example, from 10 with
    // spacing 16 gives (10 + 15) / 16 * 16 = 16. Clipping to the paper keeps from non-negative.
    const auto first = [](int32_t from, int32_t spacing) { return (from + spacing - 1) / spacing * spacing; };
    // The lines are multiplied by light grey, which darkens the pixels under them rather than
    // covering them.
    for (int32_t x = first(rect.left, gridX); x < rect.right; x += gridX)
        ApplyWithOperator(composite_, {x, rect.top, 1, rect.bottom - rect.top}, PaintMultiply, 0xD0D0D0, 255);
    for (int32_t y = first(rect.top, gridY); y < rect.bottom; y += gridY)
        ApplyWithOperator(composite_, {rect.left, y, rect.right - rect.left, 1}, PaintMultiply, 0xD0D0D0, 255);
}

void TPaper::RecomposeAll(bool withGrid)
{
    Recompose({0, 0, width_, height_}, withGrid);
    host_.InvalidateAll();
}

void TPaper::RedrawGrid()
{
    DrawGrid({0, 0, width_, height_});
    host_.InvalidateAll();
}

void TPaper::SetGrid(bool visible, int32_t spacingX, bool redraw, int32_t spacingY)
{
    gridVisible = visible;
    // Spacings below 2 are raised to 2, so the loops in DrawGrid always advance.
    gridX = std::max(spacingX, 2);
    gridY = std::max(spacingY, 2);
    if (redraw)
        RecomposeAll();
    host_.InvalidateAll();
}

// With withLayerThumbnail false, only the paper's thumbnail is updated.
void TPaper::ShowLayerRect(int32_t layer, SEdgeRect rect, bool withLayerThumbnail)
{
    if (!ClipToPaper(rect, width_, height_))
        return;
    Recompose(rect);
    host_.InvalidateRect(rect);
    UpdateThumbnails(!withLayerThumbnail, layer, rect);
}

void TPaper::ShowLayerTiles(int32_t layerIndex, const SEdgeRect *clip, bool updateThumbnails)
{
    CLayerData *layer = layers_->At(layerIndex);
    if (!layer || !layer->Image())
        return;
    CBlockVMTC &image = *layer->Image();
    // Each changed tile is moved from image to paper coordinates by subtracting the layer offset.
    // For example, a tile at x 256 with offsetX 64 covers paper x from 192. Tiles outside the
    // paper or the optional clip are skipped; each remaining tile is recomposed and invalidated
    // separately.
    for (int32_t tile : image.TakeChangedTiles()) {
        const SExtent t = image.TileRect(tile);
        SEdgeRect rect{t.x - layer->offsetX, t.y - layer->offsetY, t.x + t.width - layer->offsetX, t.y + t.height - layer->offsetY};
        if (!ClipToPaper(rect, width_, height_) || (clip && !IntersectEdge(rect, *clip)))
            continue;
        Recompose(rect);
        host_.InvalidateRect(rect);
        if (updateThumbnails)
            UpdateThumbnails(false, layerIndex, rect);
    }
}

void TPaper::UpdateThumbnails(bool onlyPaper, int32_t layerIndex, SEdgeRect rect)
{
    CLayerData *layer = layers_->At(layerIndex);
    if (!onlyPaper && layer && layer->Thumbnail().IsValid()) {
        // The layer thumbnail is mapped against the paper size, and the paper thumbnail against
        // the composite size.
        const SExtent part = ThumbnailPart(rect, layer->Thumbnail().Width(), layer->Thumbnail().Height(), width_, height_);
        if (part.width > 0) {
            layer->UpdateThumbnail(part, rect);
            host_.RefreshLayerWindow();
        }
    }
    if (thumbnail_.IsValid()) {
        const SExtent part = ThumbnailPart(rect, thumbnail_.Width(), thumbnail_.Height(), composite_.Width(), composite_.Height());
        if (part.width > 0)
            ReduceBox(composite_, thumbnail_, part);
    }
}

// Fills square of viewImage_ from the composite around the view centre. Area sampling is used when
// smooth rendering is needed; otherwise nearest sampling steps by the inverse zoom. Both take the
// view angle.
void TPaper::RenderSquare(SEdgeRect square, int32_t clientW, int32_t clientH)
{
    int32_t cx = 0, cy = 0;
    view.ViewCentre(clientW, clientH, cx, cy);
    const double z = view.ZoomFactor();
    if (view.SmoothRenderingNeeded())
        RotatedAreaView(host_.Pool(), viewImage_, composite_, scaler_, view.backdrop, z, view.Angle(), Extent(square), cx, cy);
    else
        RotatedNearestView(host_.Pool(), composite_, viewImage_, view.backdrop, Extent(square), cx, cy, 1.0 / z, view.Angle());
}

bool TPaper::RefreshViewImage(int32_t clientW, int32_t clientH)
{
    // An integer, unrotated zoom paints straight from the composite, so no view image is made. It
    // returns false in that case, as for a failed resize.
    if (view.IntegerBlitPossible() && !view.Rotated())
        return false;
    if ((viewImage_.Width() != clientW || viewImage_.Height() != clientH) && !viewImage_.Resize(clientW, clientH))
        return false;
    if (view.SmoothRenderingNeeded() && !view.Rotated()) {
        int32_t x0 = 0, y0 = 0, x1 = width_, y1 = height_;
        // Maps the paper's corners to window coordinates. The resampler writes the whole paper
        // into the rectangle between them.
        view.PaperToWindowInt(clientW, clientH, x0, y0);
        view.PaperToWindowInt(clientW, clientH, x1, y1);
        // Only the window around the paper takes the backdrop; the paper's part is resampled.
        SEdgeRect paper{x0, y0, x1, y1};
        if (!IntersectEdge(paper, {0, 0, clientW, clientH}))
            paper = {0, 0, 0, 0};
        for (const SEdgeRect &margin : {SEdgeRect{0, 0, clientW, paper.top}, SEdgeRect{0, paper.bottom, clientW, clientH},
                                        SEdgeRect{0, paper.top, paper.left, paper.bottom},
                                        SEdgeRect{paper.right, paper.top, clientW, paper.bottom}})
            if (margin.right > margin.left && margin.bottom > margin.top)
                viewImage_.FillRect(Extent(margin), view.backdrop);
        scaler_.Resample({0, 0, width_, height_}, {x0, y0, x1 - x0, y1 - y0}, host_.Pool());
    } else {
        RenderSquare({0, 0, clientW, clientH}, clientW, clientH);
    }
    return true;
}

// Works out where a paper rectangle lands in the window and which image to copy from. The default
// job, with no source set, means nothing to paint.
PaintJob TPaper::PaintRect(SEdgeRect rect, int32_t clientW, int32_t clientH)
{
    PaintJob job;
    if (!ClipToPaper(rect, width_, height_))
        return job;
    job.paper = rect;
    const float z = view.ZoomFactor();
    if (view.IntegerBlitPossible() && !view.Rotated()) {
        // Whole destination pixels: the left and top edges rounded down, the others up.
        const ZoomStep &s = PaperView::Step(view.ZoomStepIndex());
        const auto down = [&](int32_t p, int32_t origin, int32_t offset) {
            return offset + int32_t(std::floor(double(p - origin) * s.numerator / s.denominator));
        };
        const auto up = [&](int32_t p, int32_t origin, int32_t offset) {
            return offset + int32_t(std::ceil(double(p - origin) * s.numerator / s.denominator));
        };
        job.source = PaintJob::Source::Composite;
        job.window = {down(rect.left, view.originX, view.windowOffsetX), down(rect.top, view.originY, view.windowOffsetY),
                      up(rect.right, view.originX, view.windowOffsetX), up(rect.bottom, view.originY, view.windowOffsetY)};
        return job;
    }
    // When the client size has changed, the view image is rebuilt first.
    if ((viewImage_.Width() != clientW || viewImage_.Height() != clientH) && !RefreshViewImage(clientW, clientH))
        return job;
    const SEdgeRect client{0, 0, clientW, clientH};
    SEdgeRect window;
    if (!view.Rotated() && view.SmoothRenderingNeeded()) {
        if (z <= 1) {
            // The last included pixels are mapped rather than the exclusive edges, and one is
            // added back afterwards.
            int32_t x0 = rect.left, y0 = rect.top, x1 = rect.right - 1, y1 = rect.bottom - 1;
            view.PaperToWindowInt(clientW, clientH, x0, y0);
            view.PaperToWindowInt(clientW, clientH, x1, y1);
            window = {x0, y0, x1 + 1, y1 + 1};
            if (!IntersectEdge(window, client))
                return job;
            scaler_.Resample(Extent(rect), {x0, y0, x1 + 1 - x0, y1 + 1 - y0}, host_.Pool());
        } else {
            // Small rectangles aligned outward to 8, larger ones in 32 x 32 blocks aligned to 32,
            // so every scaled render stays small.
            const bool small = rect.right - rect.left <= 64 && rect.bottom - rect.top <= 64;
            const int32_t a = small ? 8 : 32;
            // For example, rect (10, 10, 50, 40) is small, so a = 8. That gives aligned (8, 8, 56,
            // 40), step max(48, 32) = 48, and one block.
            const SEdgeRect aligned{rect.left / a * a, rect.top / a * a, (rect.right + a - 1) / a * a, (rect.bottom + a - 1) / a * a};
            const int32_t step = small ? std::max(aligned.right - aligned.left, aligned.bottom - aligned.top) : 32;
            // window starts inverted, so the min and max below take their values from the rendered
            // blocks.
            window = {clientW, clientH, 0, 0};
            for (int32_t by = aligned.top; by < aligned.bottom; by += step)
                for (int32_t bx = aligned.left; bx < aligned.right; bx += step) {
                    // Outward alignment can pass the paper's right or bottom edge, so each block
                    // is clipped back to the paper.
                    SEdgeRect block{bx, by, std::min(bx + step, width_), std::min(by + step, height_)};
                    if (block.right <= block.left || block.bottom <= block.top)
                        continue;
                    int32_t x0 = block.left, y0 = block.top, x1 = block.right, y1 = block.bottom;
                    view.PaperToWindowInt(clientW, clientH, x0, y0);
                    view.PaperToWindowInt(clientW, clientH, x1, y1);
                    scaler_.Resample(Extent(block), {x0, y0, x1 - x0, y1 - y0});
                    window = {std::min(window.left, x0), std::min(window.top, y0), std::max(window.right, x1),
                              std::max(window.bottom, y1)};
                }
            if (!IntersectEdge(window, client))
                return job;
        }
    } else {
        float cx = float(rect.left + rect.right) / 2, cy = float(rect.top + rect.bottom) / 2;
        view.PaperToWindow(clientW, clientH, cx, cy);
        // The half-side of the square is the longest side times zoom times half the square root of
        // 2, plus 1. That covers the rectangle at any angle: 100 wide at zoom 2 gives int(141.42)
        // + 1 = 142.
        const int32_t d = int32_t(float(std::max(rect.right - rect.left, rect.bottom - rect.top)) * z * std::sqrt(2.0f) / 2) + 1;
        window = {int32_t(cx) - d, int32_t(cy) - d, int32_t(cx) + d, int32_t(cy) + d};
        if (!IntersectEdge(window, client))
            return job;
        RenderSquare(window, clientW, clientH);
    }
    job.source = PaintJob::Source::ViewImage;
    job.window = window;
    return job;
}

void TPaper::ShowChanges(int32_t clientW, int32_t clientH, bool reRender)
{
    if (reRender)
        RefreshViewImage(clientW, clientH);
    host_.InvalidateAll();
}

PaintJob TPaper::PaintWindow(int32_t clientW, int32_t clientH)
{
    if (view.IntegerBlitPossible() && !view.Rotated())
        return PaintRect({0, 0, width_, height_}, clientW, clientH);
    PaintJob job;
    // Reuses the view image when its size matches; otherwise it is rebuilt. A failed rebuild
    // returns an empty job.
    if ((viewImage_.Width() == clientW && viewImage_.Height() == clientH) || RefreshViewImage(clientW, clientH)) {
        job.source = PaintJob::Source::ViewImage;
        job.paper = {0, 0, width_, height_};
        job.window = {0, 0, clientW, clientH};
    }
    return job;
}

std::string TPaper::Title() const
{
    char text[64];
    const std::string prefix = locked ? "<LOCKED>" : "";
    // snprintf into 64 bytes cuts the text short rather than overrunning. The zoom percentage is
    // truncated, so 0.667 shows as 66%.
    std::snprintf(text, sizeof text, " w%d x h%d : %d%%", width_, height_, int32_t(view.ZoomFactor() * 100));
    return prefix + " \"" + name + "\"" + text;
}

} // namespace pv
