// The text tool on the paper: the text laid out into the work image's coverage channel on the
// active layer, then painted into the layer with the pen or combined into the selection, and
// recorded with its font and text so that playback needs neither; and the preview that shows
// the same coverage painted over the composite without touching the layer.
#include "document/PaperSeedFill.h"
#include "document/TPaper.h"

#include "platform/TextCodec.h"
#include "tools/PipelineRowOutput.h"
#include "tools/StrokeDabState.h"

#include <algorithm>
#include <limits>

namespace pv {

using events::PacketId;

namespace {

// The Text packet counts its bytes in 16 bits; the code page 932 form with at least one NUL
// must fit.
bool FitsTextPacket(const std::string &text) { return events::TextFieldSize(Utf8ToCp932(text).size()) <= 0xFFFF; }

SEdgeRect WholeImage(const CLayerData &layer) { return {0, 0, layer.Image()->Width(), layer.Image()->Height()}; }

// Glyphs without ink still land, yet leave nothing to paint or select; the recorder keeps no
// empty text, so such a text must change nothing either.
bool HasInk(const TChannel &coverage, SEdgeRect rect)
{
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const uint8_t *row = coverage.Row(y);
        if (std::any_of(row + rect.left, row + rect.right, [](uint8_t v) { return v != 0; }))
            return true;
    }
    return false;
}

} // namespace

bool TPaper::ApplyTextCoverage(TFlowImage &image, const TStroke &pen, int32_t layerIndex, const TChannel &coverage,
                               SEdgeRect box, TextMode mode, MaskMode combine, const std::function<void()> &recordEvent)
{
    const CLayerData *layer = LayerAt(layerIndex);
    if (!layer || !layer->Image())
        return false;
    if (mode == TextMode::Layer)
        return PaintChannel(image, pen, layerIndex, coverage, box, recordEvent, UndoKind::Text);
    // The region is the layer's image, whatever the size of the channel it was drawn in.
    std::unique_ptr<TChannel> region = ZeroChannel(layer->Image()->Width(), layer->Image()->Height());
    if (!region || !IntersectEdge(box, WholeImage(*layer)) ||
        !CopyChannelRect(*region, coverage, {box.left, box.top}, ToExtent(box)) ||
        !CombineSelection(*region, {-layer->offsetX, -layer->offsetY}, combine, recordEvent))
        return false;
    SetSelectionFlags(kSelectionVisible | kSelectionEnabled);
    return true;
}

bool TPaper::DrawText(TFlowImage &image, TStroke &pen, const GlyphSource &font, const events::FontRecord &fontRecord,
                      const TextLayoutInput &input, TextMode mode, MaskMode combine, bool record, GlyphErrors &errors)
{
    errors = {};
    if (!FitsTextPacket(input.text)) {
        Messages().Warning(kTextTooLong);
        return false;
    }
    const int32_t index = ActiveLayerIndex();
    const CLayerData *layer = ActiveLayer();
    if (!layer || !layer->Image() || !WorkImageFor(image, index))
        return false;
    pen.SetLayerIndex(index);
    const TextLayoutResult laid = LayoutText(font, input, image.coverage, WholeImage(*layer));
    errors = laid.errors;
    if (laid.glyphs <= 0 || !HasInk(image.coverage, laid.rect))
        return false;
    events::ChannelFillArgs args;
    args.layer = uint16_t(index);
    args.layerSize = {layer->Image()->Width(), layer->Image()->Height()};
    args.position = {input.start.x, input.start.y};
    args.setting3 = mode == TextMode::Selection ? uint8_t(combine) : 0;
    const PacketId id = mode == TextMode::Layer ? PacketId::TextFill : PacketId::TextFillAlt;
    const bool done = ApplyTextCoverage(image, pen, index, image.coverage, laid.rect, mode, combine, RecordIf(record, [&] {
        events_->RecordText(events::CodeOf(id), fontRecord, input.text, args, image.coverage);
    }));
    image.ClearCoverage(ToExtent(laid.rect));
    return done;
}

std::optional<TextPreview> TPaper::PreviewText(TFlowImage &image, const TStroke &pen, const GlyphSource &font,
                                               const TextLayoutInput &input, GlyphErrors &errors)
{
    errors = {};
    const int32_t index = ActiveLayerIndex();
    const CLayerData *layer = ActiveLayer();
    if (!layer || !layer->Image() || !WorkImageFor(image, index))
        return std::nullopt;
    const TextLayoutResult laid = LayoutText(font, input, image.coverage, WholeImage(*layer));
    errors = laid.errors;
    // Layer image x = paper x + the layer's offset.
    SEdgeRect onPaper{laid.rect.left - layer->offsetX, laid.rect.top - layer->offsetY, laid.rect.right - layer->offsetX,
                      laid.rect.bottom - layer->offsetY};
    std::optional<TextPreview> preview;
    auto pixels = std::make_unique<TMTC>();
    if (laid.glyphs > 0 && IntersectEdge(onPaper, {0, 0, std::min(width_, composite_.Width()), std::min(height_, composite_.Height())}) &&
        pixels->Resize(onPaper.right - onPaper.left, onPaper.bottom - onPaper.top)) {
        for (int32_t y = 0; y < pixels->Height(); ++y)
            std::copy_n(composite_.RowPixels(onPaper.top + y) + onPaper.left, pixels->Width(), pixels->RowPixels(y));
        // The patch stands for a work image whose pixel (0, 0) lies at the rectangle's corner, so
        // that the selection, the tone and the gradation are looked up where they lie.
        FlowPixels patch;
        patch.offsetX = -onPaper.left;
        patch.offsetY = -onPaper.top;
        StrokeDabState dab;
        PixelPipeline pipeline;
        pipeline.Build(SurfaceFor(index), patch, pen, dab, false, true);
        const SEdgeRect onLayer{onPaper.left + layer->offsetX, onPaper.top + layer->offsetY, onPaper.right + layer->offsetX,
                                onPaper.bottom + layer->offsetY};
        PaintCoverageRows(pipeline, *pixels, {0, 0}, image.coverage, onLayer, pen.color(),
                          pen.EffectiveDensityByte(!UsesCurrentEngine()));
        preview = TextPreview{onPaper, std::move(pixels)};
    }
    image.ClearCoverage(ToExtent(laid.rect));
    return preview;
}

} // namespace pv
