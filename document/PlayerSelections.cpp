// The player's selection, selection-image and channel packets: the shape selections and the
// shape fills repeat the paper's operations with the recorded geometry; the bucket and the
// wand take the channel the recording captured and never fill again.
#include "document/EventPlayer.h"
#include "document/PaperSeedFill.h"
#include "tools/CGradObj.h"

#include "pixkit.h"

#include <utility>

namespace pv {

using namespace events;

namespace {

// Reads a recorded geometry value as two floats and makes them the point's x and y.
SFillPoint PointOf(const GeometryValue &value)
{
    const std::array<float, 2> f = value.AsFloats();
    return {f[0], f[1]};
}

// Converts recorded points to paper points, keeping their order and count.
std::vector<SPoint> PointsOf(const std::vector<Point> &points)
{
    std::vector<SPoint> out;
    out.reserve(points.size());
    for (const Point &p : points)
        out.push_back({p.x, p.y});
    return out;
}

// Option values up to Intersect map to the mode with the same number. Any larger value falls back
// to Replace.
MaskMode ModeOf(uint8_t option) { return option <= uint8_t(MaskMode::Intersect) ? MaskMode(option) : MaskMode::Replace; }

// A recorded channel expanded into a zeroed channel of width x height at its area's place.
// The area must lie inside, its byte count match, and the bytes decompress.
std::unique_ptr<TChannel> ExpandChannel(int32_t width, int32_t height, const Rect &area, uint32_t uncompressedSize,
                                        const std::vector<uint8_t> &compressed)
{
    // The area must be non-empty and lie within the channel. For a 100 by 50 channel, the area
    // (10, 5)-(30, 15) passes.
    if (width <= 0 || height <= 0 || width > EventPlayer::kMaxPaperSide || height > EventPlayer::kMaxPaperSide ||
        area.left < 0 || area.top < 0 || area.right > width || area.bottom > height || area.left >= area.right ||
        area.top >= area.bottom)
        return nullptr;
    const int64_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    // The byte count must equal the area's size. For the example area that is 20 × 10 = 200 bytes,
    // compared in 64 bits.
    if (int64_t(uncompressedSize) != areaWidth * areaHeight)
        return nullptr;
    std::vector<uint8_t> bytes(uncompressedSize);
    if (pixkitDecompress(compressed.data(), compressed.size(), bytes.data(), bytes.size()) != PIXKIT_DECODE_OK)
        return nullptr;
    // ZeroChannel can fail, and then nothing is returned.
    std::unique_ptr<TChannel> channel = ZeroChannel(width, height);
    if (!channel)
        return nullptr;
    // Row y of the decompressed bytes goes to channel row area.top + y, starting at column
    // area.left. Everything outside the area stays zero.
    for (int64_t y = 0; y < areaHeight; ++y)
        std::copy_n(bytes.data() + y * areaWidth, areaWidth, channel->Row(int32_t(area.top + y)) + area.left);
    return channel;
}

// Copies the area's four edges unchanged into the edge rectangle the paper takes.
SEdgeRect BoxOf(const Rect &area) { return {area.left, area.top, area.right, area.bottom}; }

} // namespace

// Replays the selection packets. A branch that succeeds breaks to the shared end, which raises the
// selection-list hint. SelectionToLayerDone returns early with its own hints.
bool EventPlayer::ApplySelection(const Packet &packet)
{
    switch (packet.Id()) {
    case PacketId::SelectionToLayerDone: {
        // The command's first packet named the same layer and selection.
        const auto done = DecodePayload<PacketId::SelectionToLayerDone>(packet.payload);
        // The stored first packet is cleared whatever happens next, so each one can complete at
        // most one Done packet. A Done without a matching first packet fails.
        const std::optional<IndexPairRecord> first = std::exchange(selectionToLayer_, std::nullopt);
        if (!done || !first || first->first != done->first || first->second != done->second ||
            !paper_.SelectionToNewLayer(image_, done->first, done->second, done->value1 != 0, false))
            return false;
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        return true;
    }
    case PacketId::SelectRect:
    case PacketId::SelectEllipse: {
        const auto shape = DecodePayload<SelectShapeRecord>(packet.payload);
        if (!shape)
            return false;
        const Figure kind = packet.Id() == PacketId::SelectRect ? Figure::Rectangle : Figure::Ellipse;
        // The shape's result is not checked, so a decoded packet is counted as applied.
        paper_.SelectShape(kind, PointOf(shape->a), PointOf(shape->b), ModeOf(shape->option), false);
        break;
    }
    case PacketId::SelectPolygon: {
        const auto polygon = DecodePayload<PacketId::SelectPolygon>(packet.payload);
        if (!polygon)
            return false;
        paper_.SelectPolygon(PointsOf(polygon->points), ModeOf(polygon->option), false);
        break;
    }
    case PacketId::RenameSelection: {
        const auto rename = DecodePayload<PacketId::RenameSelection>(packet.payload);
        if (!rename)
            return false;
        paper_.RenameSelection(rename->index, rename->name, false);
        break;
    }
    // The pair is widened to the four-value form MaskCommand takes, with the last two values zero.
    case PacketId::NewSelection:
    case PacketId::Deselect:
    case PacketId::DeleteSelection:
    case PacketId::InvertSelection:
    case PacketId::DuplicateSelection:
    case PacketId::SetCurrentSelection:
    case PacketId::SelectionCutOutside:
    case PacketId::SelectAll: {
        const auto pair = DecodePayload<IndexPairRecord>(packet.payload);
        if (!pair)
            return false;
        paper_.MaskCommand(packet.Id(), {pair->first, pair->second, 0, 0}, false);
        break;
    }
    // This changes a layer's alpha, so the layer thumbnails are redrawn as well.
    case PacketId::SelectionToLayerMask: {
        const auto pair = DecodePayload<IndexPairRecord>(packet.payload);
        if (!pair || !paper_.SelectionToLayerAlpha(image_, pair->first, pair->second, false))
            return false;
        redrawHints_ |= redraw_hint::kLayerThumbnails;
        break;
    }
    case PacketId::SelectionFromLayer:
    case PacketId::MoveSelectionInList:
    case PacketId::SelectionOffset:
    case PacketId::CombineSelections:
    case PacketId::InflateSelection:
    case PacketId::ShowSelection:
    case PacketId::EnableSelection:
    case PacketId::InflateSelectionBy:
    case PacketId::DeflateSelectionBy: {
        const auto values = DecodePayload<IndexPairValuesRecord>(packet.payload);
        if (!values)
            return false;
        // The decoded record is passed whole, and MaskCommand reads it according to the id.
        paper_.MaskCommand(packet.Id(), *values, false);
        break;
    }
    default:
        return false;
    }
    redrawHints_ |= redraw_hint::kSelectionList;
    return true;
}

// Replays the fills that paint a layer with the private pen, using the recorded geometry. A branch
// that succeeds breaks to the shared end, which raises the thumbnail hint. Undecodable payloads
// and unknown ids fail.
bool EventPlayer::ApplySelectionImage(const Packet &packet)
{
    switch (packet.Id()) {
    case PacketId::FillRect:
    case PacketId::FillEllipse: {
        const auto fill = DecodePayload<SelectionImageRecord>(packet.payload);
        if (!fill)
            return false;
        const Figure figure = packet.Id() == PacketId::FillRect ? Figure::Rectangle : Figure::Ellipse;
        paper_.FillShape(image_, pen_, figure, PointOf(fill->a), PointOf(fill->b), false);
        break;
    }
    case PacketId::FillPolygon: {
        const auto fill = DecodePayload<PacketId::FillPolygon>(packet.payload);
        if (!fill)
            return false;
        paper_.FillPolygon(image_, pen_, PointsOf(fill->points), false);
        break;
    }
    case PacketId::FillGradation: {
        const auto fill = DecodePayload<SelectionImageRecord>(packet.payload);
        if (!fill)
            return false;
        // These writers left the colours out of the stream: the fill took the pen's two.
        if (version_ < 282 || version_ == 298 || version_ == 299)
            paper_.gradation.SetRamp(CGradObj::TwoColour(SwapRedBlue(pen_.subColor()), "", SwapRedBlue(pen_.color())).slots);
        paper_.FillGradation(image_, pen_, PointOf(fill->a), PointOf(fill->b), false);
        break;
    }
    case PacketId::FillSelectionColor:
    case PacketId::DeleteSelectionImage: {
        const auto fill = DecodePayload<SelectionImageRecord>(packet.payload);
        if (!fill)
            return false;
        if (packet.Id() == PacketId::FillSelectionColor)
            paper_.FillLayer(image_, pen_, uint32_t(fill->value), false);
        else
            paper_.EraseSelection(image_, pen_, false);
        break;
    }
    default:
        return false;
    }
    redrawHints_ |= redraw_hint::kLayerThumbnails;
    return true;
}

// Makes the current selection from a recorded channel, using the colour range that the previous
// packet stored. The channel is sized to the paper or to the layer, depending on the range's
// target. The range always replaces the selection.
bool EventPlayer::ApplyColorRangeSelect(const Packet &packet)
{
    // The colour range comes with the packet before; it serves this packet only.
    const std::vector<uint8_t> rangeBytes = std::move(colourRange_);
    // A moved-from vector is only valid, not guaranteed empty, so it is cleared. That way the next
    // select cannot reuse these bytes.
    colourRange_.clear();
    const auto range = DecodePayload<PacketId::ColorRange>(rangeBytes);
    const auto record = DecodePayload<PacketId::ColorRangeSelect>(packet.payload);
    const CLayerData *layer = record ? paper_.LayerAt(record->layer) : nullptr;
    if (!range || !record || !layer || !layer->Image())
        return false;
    // A target of 1 takes the displayed image, sized to the paper. Any other target uses the
    // layer's own size.
    const bool displayed = range->target == 1;
    const int32_t width = displayed ? paper_.Width() : layer->Image()->Width();
    const int32_t height = displayed ? paper_.Height() : layer->Image()->Height();
    // The recorded size must equal the current one, or the channel would not line up with the
    // picture.
    if (record->layerSize.x != width || record->layerSize.y != height)
        return false;
    const std::unique_ptr<TChannel> channel =
        ExpandChannel(width, height, record->area, record->uncompressedSize, record->compressed);
    if (!channel)
        return false;
    // A channel on the layer is placed at the negated layer offset. For example, an offset of (20,
    // -5) gives the origin (-20, 5).
    paper_.CombineSelection(*channel, displayed ? SPoint{0, 0} : SPoint{-layer->offsetX, -layer->offsetY}, MaskMode::Replace);
    redrawHints_ |= redraw_hint::kSelectionList;
    return true;
}

// Replays the bucket, wand, text and colour-range packets from the channel the recording captured.
// It reads either of two record layouts into common arguments, checks the channel's size against
// the paper or the layer, expands it, and then combines it into the selection, draws text coverage
// or paints it.
bool EventPlayer::ApplyChannelFill(const Packet &packet)
{
    const PacketId id = packet.Id();
    if (id == PacketId::ColorRangeSelect)
        return ApplyColorRangeSelect(packet);
    const bool wand = id == PacketId::WandSelect || id == PacketId::WandSelectEx;
    const bool text = id == PacketId::TextFill || id == PacketId::TextFillAlt;
    if (id != PacketId::BucketFill && id != PacketId::BucketFillEx && !wand && !text)
        return false;
    ChannelFillArgs args;
    Rect area;
    uint32_t uncompressedSize = 0;
    std::vector<uint8_t> compressed;
    const CLayerData *layer = nullptr;
    // These forms carry the image size and the seed position themselves.
    if (id == PacketId::BucketFill || id == PacketId::WandSelect || text) {
        auto record = DecodePayload<ChannelRecord>(packet.payload);
        if (!record)
            return false;
        args = {record->layer, record->layerSize, record->position, {}, record->setting1, record->setting2,
                record->setting3, record->setting4};
        area = record->area, uncompressedSize = record->uncompressedSize, compressed = std::move(record->compressed);
        layer = paper_.LayerAt(record->layer);
    } else {
        // The second form names no image size: its channel lies on the layer.
        auto record = DecodePayload<ChannelRecordEx>(packet.payload);
        if (!record)
            return false;
        layer = paper_.LayerAt(record->layer);
        if (!layer || !layer->Image())
            return false;
        // The Ex form takes its size from the layer, leaves the position empty and sets the first
        // setting to 0.
        args = {record->layer, {layer->Image()->Width(), layer->Image()->Height()}, {}, {}, 0, record->setting2,
                record->setting3, record->setting4};
        area = record->area, uncompressedSize = record->uncompressedSize, compressed = std::move(record->compressed);
    }
    // This check is the one for the first form, whose layer was looked up without it.
    if (!layer || !layer->Image())
        return false;
    const SeedFillOptions options = SeedFillOptionsOf(args);
    // A wand on the displayed image made a region of the paper; everything else lies on the layer.
    const bool onPaper = wand && options.displayedImage;
    const int32_t width = onPaper ? paper_.Width() : layer->Image()->Width();
    const int32_t height = onPaper ? paper_.Height() : layer->Image()->Height();
    // An Ex-form wand on the displayed image passes only when the layer's size equals the paper's.
    if (args.layerSize.x != width || args.layerSize.y != height)
        return false;
    const std::unique_ptr<TChannel> channel = ExpandChannel(width, height, area, uncompressedSize, compressed);
    if (!channel)
        return false;
    if (wand) {
        const SPoint origin = onPaper ? SPoint{0, 0} : SPoint{-layer->offsetX, -layer->offsetY};
        // The wand combines the channel with the selection mode derived from the recorded
        // arguments.
        paper_.CombineSelection(*channel, origin, SeedFillModeOf(args));
        redrawHints_ |= redraw_hint::kSelectionList;
        return true;
    }
    if (text) {
        // The text's coverage was kept: no font is needed to draw it again.
        const bool intoSelection = id == PacketId::TextFillAlt;
        // TextFillAlt draws into the selection, and TextFill draws onto the layer.
        redrawHints_ |= intoSelection ? redraw_hint::kSelectionList : redraw_hint::kLayerThumbnails;
        return paper_.ApplyTextCoverage(image_, pen_, args.layer, *channel, BoxOf(area),
                                        intoSelection ? TextMode::Selection : TextMode::Layer, SeedFillModeOf(args));
    }
    // What remains are the two bucket fills, which paint the channel's coverage onto the layer
    // within the area's box.
    redrawHints_ |= redraw_hint::kLayerThumbnails;
    return paper_.PaintChannel(image_, pen_, args.layer, *channel, BoxOf(area));
}

} // namespace pv
