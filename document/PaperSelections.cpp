// The paper's selection tools: a rectangle, an ellipse or a polygon scan-converted on the
// active layer's image, the magic wand's seed fill on that image or on the visible layers at
// paper size, and the colour range; and the outline that follows the current mask. Each
// region is combined into the current mask by the mode; once the mask has changed, with
// record, the event is written (the shapes as given, the wand's region itself with its
// settings) and then the replaced mask is pushed for undo.
#include "document/PaperSeedFill.h"
#include "document/TPaper.h"

#include "selection/ColorRangeCoverage.h"

#include <cmath>
#include <functional>
#include <memory>

namespace pv {

using events::PacketId;

namespace {

SPoint LayerOrigin(const CLayerData &layer) { return {-layer.offsetX, -layer.offsetY}; }

// A zeroed channel of the active layer's image size; null when there is none or no memory.
std::unique_ptr<TChannel> LayerRegion(const CLayerData *layer)
{
    if (!layer || !layer->Image())
        return nullptr;
    return ZeroChannel(layer->Image()->Width(), layer->Image()->Height());
}

} // namespace

bool TPaper::CombineSelection(const TChannel &region, SPoint origin, MaskMode mode,
                              const std::function<void()> &recordEvent)
{
    const CLayerData *layer = ActiveLayer();
    const int32_t current = masks_->CurrentIndex();
    std::unique_ptr<CMaskData> replaced = masks_->CombineRegion(current, region, origin, mode);
    if (!replaced)
        return false; // nothing to subtract from or intersect with, or no memory
    if (!recordEvent)
        return Changed();
    recordEvent();
    SetModified(true);
    if (undo_ && layer) {
        UndoKeep keep;
        keep.mask = std::move(replaced);
        Pushed(undo_->PushMaskRecord(UndoKind::MaskPixels, *layer, current, std::move(keep)));
    }
    return Changed();
}

bool TPaper::SelectShape(Figure figure, SFillPoint a, SFillPoint b, MaskMode mode, bool record)
{
    const CLayerData *layer = ActiveLayer();
    std::unique_ptr<TChannel> region = LayerRegion(layer);
    if (!region || FigureFiller(figure, a, b, *layer)->FillChannel(*region, 255) == 0)
        return false;
    const events::SelectShapeRecord event{uint16_t(ActiveLayerIndex()), uint16_t(masks_->CurrentIndex()), uint8_t(mode),
                                          events::GeometryValue::FromFloats(a.x, a.y),
                                          events::GeometryValue::FromFloats(b.x, b.y)};
    return CombineSelection(*region, LayerOrigin(*layer), mode, RecordIf(record, [&] {
        if (figure == Figure::Rectangle)
            events_->RecordDocumentCommand<PacketId::SelectRect>(event);
        else
            events_->RecordDocumentCommand<PacketId::SelectEllipse>(event);
    }));
}

bool TPaper::SelectPolygon(std::span<const SPoint> points, MaskMode mode, bool record)
{
    const CLayerData *layer = ActiveLayer();
    std::unique_ptr<TChannel> region = LayerRegion(layer);
    const std::unique_ptr<CFillMngr> filler = region ? PolygonFiller(points, *layer) : nullptr;
    if (!filler || filler->FillChannel(*region, 255) == 0)
        return false;
    events::SelectPolygonRecord event{uint16_t(ActiveLayerIndex()), uint16_t(masks_->CurrentIndex()), uint8_t(mode), {}};
    for (const SPoint p : points)
        event.points.push_back({p.x, p.y});
    return CombineSelection(*region, LayerOrigin(*layer), mode,
                            RecordIf(record, [&] { events_->RecordDocumentCommand<PacketId::SelectPolygon>(event); }));
}

bool TPaper::SelectByWand(SPoint seed, const SeedFillOptions &options, MaskMode mode, bool record)
{
    const CLayerData *layer = ActiveLayer();
    if (!layer)
        return false;
    const std::optional<SeedFillRegion> fill = FillFromSeed(*this, *layer, seed, options, false);
    if (!fill)
        return false;
    const events::ChannelFillArgs args = SeedFillArgs(*fill, uint16_t(ActiveLayerIndex()), seed, options, mode);
    return CombineSelection(*fill->region, fill->origin, mode, RecordIf(record, [&] {
        events_->RecordChannelFill(events::CodeOf(PacketId::WandSelect), args, *fill->region);
    }));
}

void TPaper::MasksChanged()
{
    // An empty mask, or one whose outline cannot be stored, leaves no outline.
    if (const CMaskData *mask = masks_->Current())
        ants_.TraceMaskAtPaperSize(*mask, width_, height_);
    else
        ants_.Clear();
    host_.RefreshSelectionWindow();
}

std::vector<SAntPixel> TPaper::AntPixels(int32_t clientW, int32_t clientH, SEdgeRect clip, SPoint shift) const
{
    const double zoom = view.ZoomFactor();
    const SAntView antView = view.Rotated()
                                 ? MakeAntView(zoom, std::cos(view.Angle()), std::sin(view.Angle()), view.CentreX(),
                                               view.CentreY(), clientW / 2 + shift.x, clientH / 2 + shift.y)
                                 : MakeAntView(zoom, 1, 0, view.originX, view.originY, view.windowOffsetX + shift.x,
                                               view.windowOffsetY + shift.y);
    return pv::AntPixels(ants_, antView, clip);
}

bool TPaper::ColorRangeSelect(std::span<const SColorRangeEntry> entries, ColorRangeTarget target, bool record)
{
    const CLayerData *layer = ActiveLayer();
    if (!layer || !layer->Image() || entries.empty() || entries.size() > SColorRangeEntry::kMaxEntries)
        return false;
    const bool displayed = target == ColorRangeTarget::DisplayedImage;
    const CMaskData *selection = masks_->Current() && masks_->Current()->IsPresent() ? masks_->Current() : nullptr;
    const SPoint origin = displayed ? SPoint{0, 0} : LayerOrigin(*layer);
    const int32_t width = displayed ? width_ : layer->Image()->Width();
    const int32_t height = displayed ? height_ : layer->Image()->Height();
    if (!displayed && selection && ColorRangeSourceRect(width, height, origin, selection).width <= 0)
        return false; // the selection does not meet the layer
    std::unique_ptr<TChannel> region = ZeroChannel(width, height);
    if (!region)
        return false;
    const SColorRangeArea area{{0, 0, width, height}, origin, selection};
    if (displayed) {
        TMTC composite;
        if (!ComposeVisible(composite) || !ApplyColorRange(composite, area, entries, *region))
            return false;
    } else if (!ApplyColorRange(*layer->Image(), area, entries, *region)) {
        return false;
    }
    if (!HasColorRangeCoverage(*region))
        return false;
    events::ColorRangeRecord range;
    range.target = displayed ? 1 : 0;
    for (const SColorRangeEntry &entry : entries)
        range.entries.push_back({entry.colour, uint8_t(entry.add ? 1 : 0), entry.range});
    events::ChannelFillArgs args;
    args.layer = uint16_t(ActiveLayerIndex());
    args.layerSize = {width, height};
    return CombineSelection(*region, origin, MaskMode::Replace,
                            RecordIf(record, [&] { events_->RecordColorRange(range, args, *region); }));
}

} // namespace pv
