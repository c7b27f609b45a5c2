// Fills of a layer through the pen: the bucket's seed-fill channel, the shape fill tool's
// rectangles, ellipses and polygons, and channels a recording carries. Each is painted into
// the work image through the pen's pixel pipeline (selection, tone, gradation, density, final
// operation), then, with record, the event is written and the old pixels pushed for undo
// before the work image's rectangle goes into the layer.
#include "document/PaperSeedFill.h"
#include "document/TPaper.h"

#include "tools/PipelineRowOutput.h"
#include "tools/PixelPipeline.h"
#include "tools/StrokeDabState.h"

#include "raster/MixTables.h"
#include "raster/PixelMath.h"

namespace pv {

using events::PacketId;

namespace {

// Cuts a box to an image of width x height; false when nothing is left.
bool ClipBox(SEdgeRect &box, int32_t width, int32_t height) { return IntersectEdge(box, {0, 0, width, height}); }

// The pen's pipeline on the work image of a layer.
struct LayerPipeline {
    StrokeDabState dab;
    PixelPipeline pipeline;
};

} // namespace

// Loads the layer into the work image, then checks that the work image really holds that layer and
// has a valid colour plane. False means nothing may be painted.
bool TPaper::WorkImageFor(TFlowImage &image, int32_t layerIndex)
{
    PrepareWorkImage(image, layerIndex, false);
    return image.loadedLayer == layerIndex && image.colour.IsValid();
}

// Shared ending of every fill. The order is: the event, then the undo record of the rectangle,
// then the modified flag, then the commit of the work image's rectangle into the layer, then the
// repaint. The undo push comes before CommitRect, while the layer still holds the old pixels.
bool TPaper::FinishLayerFill(TFlowImage &image, int32_t layerIndex, SExtent rect, const std::function<void()> &recordEvent,
                             UndoKind kind)
{
    CLayerData *layer = LayerAt(layerIndex);
    // An empty rectangle returns false before anything is recorded, so a fill that touched nothing
    // leaves no event and no undo step.
    if (!layer || rect.width <= 0 || rect.height <= 0)
        return false;
    if (recordEvent) {
        recordEvent();
        PushRegionUndo(layerIndex, rect, kind);
        SetModified(true);
    }
    // Only a rectangle that was committed is shown again.
    if (!image.CommitRect(*layer, rect))
        return false;
    // The rectangle is in layer-image coordinates; subtracting the offset gives the rectangle
    // passed to ShowLayerRect. For example, offsetX 10 and rect.x 30 give a left edge of 20.
    ShowLayerRect(layerIndex, {rect.x - layer->offsetX, rect.y - layer->offsetY, rect.x + rect.width - layer->offsetX,
                               rect.y + rect.height - layer->offsetY});
    return true;
}

// Paints a coverage channel into the active work image through the pen's pipeline. The channel and
// the work image share coordinates: the point {box.left, box.top} where painting starts is the
// same box corner read from the coverage. FinishLayerFill then records the fill and commits the
// box to the layer.
bool TPaper::PaintChannel(TFlowImage &image, const TStroke &pen, int32_t layerIndex, const TChannel &coverage, SEdgeRect box,
                          const std::function<void()> &recordEvent, UndoKind kind)
{
    const CLayerData *layer = LayerAt(layerIndex);
    if (!layer || !WorkImageFor(image, layerIndex))
        return false;
    // The box is clipped to the smaller of the channel and the work image, so neither is read or
    // written outside its size. For example, a 800x600 coverage with a 640x480 work image limits
    // the box to 640x480. A box with nothing left returns false before any pipeline is built.
    if (!ClipBox(box, std::min(coverage.Width(), image.colour.Width()), std::min(coverage.Height(), image.colour.Height())))
        return false;
    LayerPipeline stages;
    stages.pipeline.Build(SurfaceFor(layerIndex), image, pen, stages.dab, layer->protectTransparency, false);
    PaintCoverageRows(stages.pipeline, image.colour, {box.left, box.top}, coverage, box, pen.color(),
                      pen.EffectiveDensityByte(!UsesCurrentEngine()));
    // ToExtent turns the edge box into x, y, width, height for the commit, the undo and the
    // repaint.
    return FinishLayerFill(image, layerIndex, ToExtent(box), recordEvent, kind);
}

// The bucket fill of the active layer. FillFromSeed finds the region and its box. When the region
// comes from the displayed image, it is first moved into the layer's coordinates. Then it is
// painted and, with record, recorded as a BucketFill channel event carrying the region.
bool TPaper::BucketFill(TFlowImage &image, const TStroke &pen, SPoint seed, const SeedFillOptions &options, bool record)
{
    const int32_t index = ActiveLayerIndex();
    const CLayerData *layer = ActiveLayer();
    if (!layer || !layer->Image())
        return false;
    std::optional<SeedFillRegion> fill = FillFromSeed(*this, *layer, seed, options, true);
    if (!fill)
        return false;
    // A region found on the displayed image is copied into a zero channel of the layer's size,
    // shifted by the layer offset. Layer pixel (x, y) takes region pixel (x − offsetX, y −
    // offsetY). With offset (5, −3), layer pixel (15, 7) reads displayed pixel (10, 10).
    if (options.displayedImage) {
        // The region of the displayed image, moved onto the layer it paints.
        std::unique_ptr<TChannel> onLayer = ZeroChannel(layer->Image()->Width(), layer->Image()->Height());
        if (!onLayer)
            return false;
        SEdgeRect box{fill->box.left + layer->offsetX, fill->box.top + layer->offsetY, fill->box.right + layer->offsetX,
                      fill->box.bottom + layer->offsetY};
        // Parts of the region that fall outside the layer image are dropped by this clip.
        if (!ClipBox(box, onLayer->Width(), onLayer->Height()))
            return false;
        bool reaches = false;
        for (int32_t y = box.top; y < box.bottom; ++y)
            for (int32_t x = box.left; x < box.right; ++x)
                reaches |= (onLayer->At(x, y) = fill->region->At(x - layer->offsetX, y - layer->offsetY)) != 0;
        if (!reaches)
            return false; // the region lies where the layer has no pixels
        // From here on, the region, its box and its origin are all in layer coordinates. The
        // origin holds the negated offset, the shift between the two systems.
        fill->region = std::move(onLayer);
        fill->box = box;
        fill->origin = {-layer->offsetX, -layer->offsetY};
    }
    // The arguments are built after the region has been moved, so the event describes the region
    // actually painted.
    const events::ChannelFillArgs args = SeedFillArgs(*fill, uint16_t(index), seed, options, MaskMode::Replace);
    // The recording lambda captures fill and args by reference. It runs inside PaintChannel,
    // through FinishLayerFill, while both are still alive. FinishLayerFill calls it, and pushes
    // the undo record, only when the function RecordIf returns is non-empty.
    return PaintChannel(image, pen, index, *fill->region, fill->box, RecordIf(record, [&] {
        events_->RecordChannelFill(events::CodeOf(PacketId::BucketFill), args, *fill->region);
    }));
}

namespace {

// Runs a figure's filler through the pen into the work image; the figure's box in layer
// coordinates, or nothing when it produced no row.
std::optional<SExtent> FillFigureRows(CFillMngr &filler, const PixelPipeline &pipeline, TFlowImage &image, uint32_t colour,
                                      uint32_t density, SExtent layerRect)
{
    // The density byte becomes a 0..1 factor; for example, 128 gives about 0.502.
    filler.SetDensity(float(density) / 255.0f);
    SEdgeRect bounds;
    // A figure with no integer bounds fills nothing, so there is no box to commit.
    if (!filler.IntBounds(bounds))
        return std::nullopt;
    PipelineRowOutput output(pipeline, image.colour, colour);
    // Rows are written only inside the smaller of the layer and the work image.
    const SEdgeRect clip{0, 0, std::min(layerRect.width, image.colour.Width()), std::min(layerRect.height, image.colour.Height())};
    // Two cases give nothing, so nothing is recorded or committed: the filler wrote no row, or its
    // bounds lie wholly outside the clip. Otherwise the bounds are cut to the same clip the rows
    // were written in.
    if (filler.Fill(clip, output) == 0 || !ClipBox(bounds, clip.right, clip.bottom))
        return std::nullopt;
    // The edge box {10, 20, 110, 70} becomes the extent {10, 20, 100, 50}.
    return SExtent{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

} // namespace

// Common path of the shape, polygon, whole-layer and gradation fills on the active layer. It
// builds the pen pipeline on the layer's surface, marked as a gradation fill when asked, and runs
// the filler's rows through it. The result is committed only when the filler produced a box.
bool TPaper::FillWithPen(TFlowImage &image, const TStroke &pen, CFillMngr &filler, const std::function<void()> &recordEvent,
                         bool gradationFill)
{
    const int32_t index = ActiveLayerIndex();
    const CLayerData *layer = ActiveLayer();
    if (!layer || !layer->Image() || !WorkImageFor(image, index))
        return false;
    StrokeSurface surface = SurfaceFor(index);
    surface.gradationFill = gradationFill;
    LayerPipeline stages;
    stages.pipeline.Build(surface, image, pen, stages.dab, layer->protectTransparency, false);
    const std::optional<SExtent> rect =
        FillFigureRows(filler, stages.pipeline, image, pen.color(), pen.EffectiveDensityByte(!UsesCurrentEngine()),
                       {0, 0, layer->Image()->Width(), layer->Image()->Height()});
    // When no box is produced, the && skips FinishLayerFill, so no event or undo is written.
    return rect && FinishLayerFill(image, index, *rect, recordEvent);
}

bool TPaper::FillShape(TFlowImage &image, const TStroke &pen, Figure figure, SFillPoint a, SFillPoint b, bool record)
{
    const CLayerData *layer = ActiveLayer();
    if (!layer)
        return false;
    // The event keeps the figure's two defining points as geometry values. Rectangle records
    // FillRect, and every other figure records FillEllipse.
    const events::SelectionImageRecord event{uint16_t(ActiveLayerIndex()), 0, events::GeometryValue::FromFloats(a.x, a.y),
                                             events::GeometryValue::FromFloats(b.x, b.y)};
    return FillWithPen(image, pen, *FigureFiller(figure, a, b, *layer), RecordIf(record, [&] {
        if (figure == Figure::Rectangle)
            events_->RecordPenCommand<PacketId::FillRect>(event);
        else
            events_->RecordPenCommand<PacketId::FillEllipse>(event);
    }));
}

// A missing layer, or a PolygonFiller that yields nothing, returns false before any event is
// built.
bool TPaper::FillPolygon(TFlowImage &image, const TStroke &pen, std::span<const SPoint> points, bool record)
{
    const CLayerData *layer = ActiveLayer();
    const std::unique_ptr<CFillMngr> filler = layer ? PolygonFiller(points, *layer) : nullptr;
    if (!filler)
        return false;
    events::FillPolygonRecord event{uint16_t(ActiveLayerIndex()), {}};
    // The points are copied into the event so a replay can rebuild the same polygon.
    for (const SPoint p : points)
        event.points.push_back({p.x, p.y});
    return FillWithPen(image, pen, *filler,
                       RecordIf(record, [&] { events_->RecordPenCommand<PacketId::FillPolygon>(event); }));
}

bool TPaper::FillLayer(TFlowImage &image, const TStroke &pen, uint32_t colour, bool record)
{
    const CLayerData *layer = ActiveLayer();
    if (!layer || !layer->Image())
        return false;
    // The pen paints the colour for this fill only.
    TStroke filling = pen;
    filling.SetColor(colour);
    CFillMngr filler;
    // The filler covers the whole layer image. Where the paint actually lands is left to the pen's
    // pipeline.
    filler.SetRect({0, 0}, {float(layer->Image()->Width()), float(layer->Image()->Height())});
    return FillWithPen(image, filling, filler, RecordIf(record, [&] {
        // The colour is written into the event as an int32_t.
        events_->RecordPenCommand<PacketId::FillSelectionColor>({uint16_t(ActiveLayerIndex()), int32_t(colour), {}, {}});
    }));
}

bool TPaper::FillGradation(TFlowImage &image, const TStroke &pen, SFillPoint start, SFillPoint end, bool record)
{
    const CLayerData *layer = ActiveLayer();
    if (!layer || !layer->Image())
        return false;
    // The geometry is stored in the paper's gradation member before the ramp is checked. It stays
    // set even when the call returns false.
    gradation.SetGeometryPixels(start.x, start.y, end.x, end.y);
    // An invalid ramp returns before anything is painted or recorded.
    if (!gradation.Ramp().Valid())
        return false;
    CFillMngr filler;
    filler.SetRect({0, 0}, {float(layer->Image()->Width()), float(layer->Image()->Height())});
    const events::SelectionImageRecord event{uint16_t(ActiveLayerIndex()), 0,
                                             events::GeometryValue::FromFloats(start.x, start.y),
                                             events::GeometryValue::FromFloats(end.x, end.y)};
    // The final true marks the surface as a gradation fill for the pipeline.
    return FillWithPen(
        image, pen, filler, RecordIf(record, [&] { events_->RecordPenCommand<PacketId::FillGradation>(event); }), true);
}

namespace {

// The erase operation of a fill through the selection: weight m = selection × coverage / 255;
// the pixel is painted with the paper colour by the pen's final operation with that weight,
// then keeps a · (255 − m) / 255 of the alpha it had.
class EraseRows final : public ShapeRowOutput {
public:
    // product_ comes from ProductTable and is indexed by selection × 256 + coverage.
    EraseRows(const PixelPipeline &pipeline, TMTC &image, const CMaskData &mask, const CLayerData &layer, uint32_t paperColour)
        : pipeline_(pipeline), image_(image), mask_(mask), layer_(layer), paperColour_(paperColour), product_(ProductTable())
    {
    }
    // factors holds one coverage factor in 0..1 for each of count pixels, starting at column x of
    // row y in layer coordinates.
    void Row(int32_t y, int32_t x, int32_t count, const float *factors) override
    {
        uint32_t *pixels = image_.RowPixels(y);
        for (int32_t i = 0; i < count; ++i) {
            // Truncation keeps coverage in 0..255; for example, 0.5 gives 127.
            const uint32_t coverage = uint32_t(factors[i] * 255.0f);
            // The selection mask is read in paper coordinates, that is, the layer pixel less the
            // layer offset.
            const uint32_t selected = mask_.ValueAt(x + i - layer_.offsetX, y - layer_.offsetY);
            // The table gives the weight m. With selection 255 and coverage 128, m is 128.
            const uint32_t m = product_[selected * 256 + coverage];
            // Pixels with no weight are left exactly as they were.
            if (m == 0)
                continue;
            uint32_t &pixel = pixels[x + i];
            // The alpha is saved before Final so the new alpha is based on the pixel's old alpha,
            // not on what Final writes.
            const uint32_t alpha = AlphaOf(pixel);
            pipeline_.Final(pixel, m, paperColour_);
            // Final's colour bits are kept, and the alpha is scaled. For example, alpha 200 with m
            // 128 gives 200·127/255 = 99 in integer division.
            pixel = (pixel & 0xFFFFFF) | ((alpha * (255 - m) / 255) << 24);
        }
    }

private:
    // Every member is a reference or pointer into objects owned by the caller. An EraseRows must
    // not outlive the pipeline, image, mask and layer it was built with.
    const PixelPipeline &pipeline_;
    TMTC &image_;
    const CMaskData &mask_;
    const CLayerData &layer_;
    uint32_t paperColour_;
    const uint8_t *product_;
};

} // namespace

// Erases the active layer within the current selection mask, with the paper colour and the pen's
// density. It runs a whole-layer filler through EraseRows instead of PipelineRowOutput, then
// commits and records the whole clipped layer rectangle. There must be a selection mask that is
// present.
bool TPaper::EraseSelection(TFlowImage &image, const TStroke &pen, bool record)
{
    const int32_t index = ActiveLayerIndex();
    const CLayerData *layer = ActiveLayer();
    const CMaskData *mask = masks_->Current();
    if (!layer || !layer->Image() || !mask || !mask->IsPresent() || !WorkImageFor(image, index))
        return false;
    // No tone screens the erasing; the selection weighs it in the erase operation itself.
    TStroke erasing = pen;
    erasing.SetUseTone(false, false);
    LayerPipeline stages;
    // A default StrokeSurface is used here rather than SurfaceFor, with the tone already turned
    // off on the copied pen.
    stages.pipeline.Build(StrokeSurface{}, image, erasing, stages.dab, layer->protectTransparency, false);
    CFillMngr filler;
    filler.SetRect({0, 0}, {float(layer->Image()->Width()), float(layer->Image()->Height())});
    // The density is set here directly, because this path does not use FillFigureRows.
    filler.SetDensity(float(erasing.EffectiveDensityByte(!UsesCurrentEngine())) / 255.0f);
    EraseRows output(stages.pipeline, image.colour, *mask, *layer, paperColour_);
    const SEdgeRect clip{0, 0, std::min(layer->Image()->Width(), image.colour.Width()),
                         std::min(layer->Image()->Height(), image.colour.Height())};
    // When no row was produced, the call returns false with nothing recorded or committed.
    if (filler.Fill(clip, output) == 0)
        return false;
    // The commit and the undo cover the whole clipped layer rectangle, not just the pixels that
    // changed.
    return FinishLayerFill(image, index, {0, 0, clip.right, clip.bottom}, RecordIf(record, [&] {
        events_->RecordPenCommand<PacketId::DeleteSelectionImage>({uint16_t(index), 0, {}, {}});
    }));
}

} // namespace pv
