// The player's state, information and paper packets: the settings the following operation
// depends on go into the private pen, the paper's gradation and the player's own lists; the
// paper packets build the empty paper and its colour.
#include "document/EventPlayer.h"

#include "events/ToneDefinition.h"
#include "pixkit.h"
#include "platform/Messages.h"

namespace pv {

using namespace events;

// Applies packets that set state for later operations rather than change the picture. Info packets
// are accepted unchanged. AppStatus fixes the version that later packets consult. Any id not
// handled here falls through to the pen settings.
bool EventPlayer::ApplyState(const Packet &packet)
{
    const std::span<const uint8_t> payload = packet.payload;
    if (PacketGroup(packet.group) == PacketGroup::Info)
        return true; // RecordTime and the rest describe the recording, not the picture
    switch (packet.Id()) {
    case PacketId::AppStatus: {
        const auto status = DecodePayload<PacketId::AppStatus>(payload);
        if (!status)
            return false;
        // A recording that sets any extension flag is warned about and refused.
        if (status->extensionFlags != 0) {
            paper_.Messages().Warning(kExtensionFlags);
            return false;
        }
        // The stored version is later read by PaperFlags, which acts on recordings below 206, and
        // by FillGradation.
        version_ = status->Version();
        return true;
    }
    case PacketId::PaperColor: {
        const auto colour = DecodePayload<PacketId::PaperColor>(payload);
        if (!colour)
            return false;
        // The colour is set, and a paper redraw is asked for, only when it differs from the
        // current colour. This differs from SetPaperColor in ApplyPaper, which masks the value and
        // always sets it.
        if (colour->colour != paper_.PaperColour()) {
            paper_.SetPaperColour(colour->colour, false);
            redrawHints_ |= redraw_hint::kPaper;
        }
        return true;
    }
    case PacketId::GradationPoints: {
        const auto points = DecodePayload<PacketId::GradationPoints>(payload);
        if (!points)
            return false;
        // The gradation runs from the recorded start point to the recorded end point.
        paper_.gradation.SetGeometry(points->start.x, points->start.y, points->end.x, points->end.y);
        return true;
    }
    case PacketId::GradationForm: {
        const auto form = DecodePayload<PacketId::GradationForm>(payload);
        // SetSettings can refuse a form, and then the packet fails.
        return form && paper_.gradation.SetSettings(form->shape, form->mirror, form->repeat, form->wrap);
    }
    case PacketId::Current: {
        const auto current = DecodePayload<PacketId::Current>(payload);
        return current && ApplyCurrent(*current);
    }
    case PacketId::PaperFlags: {
        const auto flags = DecodePayload<PacketId::PaperFlags>(payload);
        if (!flags)
            return false;
        // The selection switch, the tone switch and the gradation switch each come from their own
        // bit of the same flags word.
        paper_.selectionEnabled = (flags->flags & paper_flags::kSelectionEnabled) != 0;
        pen_.SetUseTone((flags->flags & paper_flags::kUseTone) != 0, true);
        pen_.SetUseGradation((flags->flags & paper_flags::kUseGradation) != 0, true);
        // In recordings below version 206, layer protection travels in this packet and applies to
        // the active layer only. With no active layer, it is skipped.
        if (version_ < 206) {
            if (CLayerData *layer = paper_.ActiveLayer())
                layer->protectTransparency = (flags->flags & paper_flags::kLayerProtection) != 0;
        }
        return true;
    }
    case PacketId::Font: {
        const auto font = DecodePayload<PacketId::Font>(payload);
        // The font and text are only stored. Later packets read them.
        if (font)
            font_ = *font;
        return font.has_value();
    }
    case PacketId::Text: {
        const auto text = DecodePayload<PacketId::Text>(payload);
        if (text)
            text_ = text->text;
        return text.has_value();
    }
    case PacketId::GradationColors: {
        const auto colours = DecodePayload<PacketId::GradationColors>(payload);
        // The ramp is built from the recorded stop bytes. A payload that does not decode, or stop
        // bytes that do not convert, fail the packet.
        const std::optional<CColorSlotGroup> ramp = colours ? CColorSlotGroup::FromStopBytes(colours->slots) : std::nullopt;
        if (!ramp)
            return false;
        paper_.gradation.SetRamp(*ramp);
        return true;
    }
    case PacketId::ImageA:
    case PacketId::ImageB: {
        auto image = DecodePayload<ImageRecord>(payload);
        if (!image)
            return false;
        // ImageA is kept in slot 0 and ImageB in slot 1. Neither is applied to the paper here.
        floorImages_[packet.code == CodeOf(PacketId::ImageA) ? 0 : 1] = std::move(*image);
        return true;
    }
    case PacketId::ColorRange:
        // The raw bytes are kept undecoded. ApplyColorRangeSelect decodes them and uses them up
        // with the packet that follows.
        colourRange_.assign(payload.begin(), payload.end());
        return true;
    case PacketId::ToneDefine:
    case PacketId::ToneAttr:
        return ApplyTone(packet);
    default:
        // Every remaining id is tried as a pen setting.
        return ApplyPenState(packet);
    }
}

// Sets the private pen from the pen packets. Each case decodes its payload and calls the pen's
// setters. Ids this player does not know fail.
bool EventPlayer::ApplyPenState(const Packet &packet)
{
    const std::span<const uint8_t> payload = packet.payload;
    switch (packet.Id()) {
    case PacketId::SubColor: {
        const auto colour = DecodePayload<PacketId::SubColor>(payload);
        if (colour)
            pen_.SetSubColor(colour->colour);
        return colour.has_value();
    }
    case PacketId::PenFlags: {
        const auto flags = DecodePayload<PacketId::PenFlags>(payload);
        if (!flags)
            return false;
        // Each pressure and edge setting is its own independent bit of the flags word.
        pen_.SetSizeByPressure((flags->flags & pen_flags::kSizeByPressure) != 0);
        pen_.SetOpacityByPressure((flags->flags & pen_flags::kOpacityByPressure) != 0);
        pen_.SetSmoothEdge((flags->flags & pen_flags::kSmoothEdge) != 0);
        return true;
    }
    case PacketId::PenColor: {
        const auto colour = DecodePayload<PacketId::PenColor>(payload);
        // An unknown pen kind fails the packet before the colour and the density are touched.
        if (!colour || !pen_.SetKind(colour->kind))
            return false;
        pen_.SetColor(colour->color);
        pen_.SetDensity(colour->density);
        return true;
    }
    case PacketId::PenSize: {
        const auto size = DecodePayload<PacketId::PenSize>(payload);
        if (!size)
            return false;
        pen_.SetMaxRadius(size->maxRadius);
        pen_.SetMinSize(size->minSize);
        return true;
    }
    case PacketId::PenParams: {
        const auto params = DecodePayload<PacketId::PenParams>(payload);
        if (!params)
            return false;
        // All six parameters are set together from one record. The air map goes in with false as
        // the second argument.
        pen_.SetEffect(params->effect);
        pen_.SetEnv(params->env);
        pen_.SetSpeed(params->speed);
        pen_.SetGamma(params->gamma);
        pen_.SetSpacing(params->spacing);
        pen_.SetAirMap(params->airMap, false);
        return true;
    }
    default:
        return false; // a state packet this player does not know
    }
}

// ToneDefine adds a pattern to tones_, maps the recorded pattern id to the pattern's index and
// selects it. ToneAttr looks up an id mapped earlier, applies its attributes to that pattern and
// selects it. A ToneAttr whose id was never defined fails.
bool EventPlayer::ApplyTone(const Packet &packet)
{
    uint32_t index = 0;
    if (packet.code == CodeOf(PacketId::ToneAttr)) {
        const auto attr = DecodePayload<PacketId::ToneAttr>(packet.payload);
        return attr && definedTones_.Lookup(attr->patternId, index) &&
               ApplyToneAttributes(tones_, int32_t(index), *attr) && tones_.Select(int32_t(index));
    }
    const auto define = DecodePayload<PacketId::ToneDefine>(packet.payload);
    // Only patterns of 8 bits per pixel with non-negative sides are accepted.
    if (!define || define->bitsPerPixel != 8 || define->width < 0 || define->height < 0)
        return false;
    std::vector<uint8_t> pixels;
    // Only pattern type 0 carries pixels. Other types are added with an empty pixel vector.
    if (define->patternType == 0) {
        // The size is computed in 64 bits. For example, 100 by 200 gives 20000 bytes. The recorded
        // uncompressed size must be at least that, and the size must not exceed 1 << 28, which is
        // 268435456 bytes.
        const uint64_t size = uint64_t(uint32_t(define->width)) * uint64_t(uint32_t(define->height));
        if (size == 0 || define->uncompressedSize < size || size > (uint64_t(1) << 28))
            return false;
        // The output buffer holds exactly width times height bytes, and decompression must report
        // success.
        pixels.resize(size_t(size));
        if (pixkitDecompress(define->compressed.data(), define->compressed.size(), pixels.data(), pixels.size()) !=
            PIXKIT_DECODE_OK)
            return false;
    }
    // A recording continued after it was loaded counts its patterns afresh, so an identifier
    // defined again names the new pattern from here on.
    const int32_t added = AddDefinition(tones_, *define, pixels);
    return added >= 0 && definedTones_.Set(define->patternId, uint32_t(added)) && tones_.Select(added);
}

// Moves the active layer and the current selection to the recorded ones. A field set to kKeep is
// left as it is, and nothing is changed or redrawn when the value already matches.
bool EventPlayer::ApplyCurrent(const CurrentRecord &current)
{
    // Applied wherever it differs from the paper: an operation may have moved the active layer
    // or the current selection since the same values were last read.
    if (current.layer != CurrentRecord::kKeep && current.layer != paper_.ActiveLayerIndex()) {
        // A layer index the paper cannot select fails the packet, and the selection is then not
        // touched.
        if (!paper_.SelectLayer(image_, current.layer))
            return false;
        redrawHints_ |= redraw_hint::kLayerList;
    }
    if (current.selection != CurrentRecord::kKeep && current.selection != paper_.Masks().CurrentIndex()) {
        if (!paper_.Masks().Select(current.selection))
            return false;
        redrawHints_ |= redraw_hint::kSelectionList;
    }
    return true;
}

// Handles the paper packets: the two forms of new paper, the paper colour and the session marker.
// Any other id goes on to the whole-paper commands.
bool EventPlayer::ApplyPaper(const Packet &packet)
{
    switch (packet.Id()) {
    case PacketId::NewPaper: {
        const auto paper = DecodePayload<PacketId::NewPaper>(packet.payload);
        // The record's layer height is passed before its layer width, matching the parameter order
        // of ApplyNewPaper.
        return paper &&
               ApplyNewPaper(paper->paperWidth, paper->paperHeight, paper->resolution, paper->layerHeight, paper->layerWidth);
    }
    case PacketId::NewPaperV2: {
        // This form has no layer width: the layer takes the paper's.
        const auto paper = DecodePayload<PacketId::NewPaperV2>(packet.payload);
        return paper && ApplyNewPaper(paper->paperWidth, paper->paperHeight, paper->resolution, paper->layerHeight, 0);
    }
    case PacketId::SetPaperColor: {
        const auto colour = DecodePayload<PacketId::SetPaperColor>(packet.payload);
        if (!colour)
            return false;
        // Only the low 24 bits of the recorded colour are kept, and the colour is set even when it
        // is unchanged.
        paper_.SetPaperColour(colour->colour & 0x00FFFFFF, false);
        redrawHints_ |= redraw_hint::kPaper | redraw_hint::kPreview;
        return true;
    }
    case PacketId::RecordStart:
        return true; // marks where a recording session began
    default:
        return ApplyPaperCommand(packet);
    }
}

// Makes the empty paper. Both paper sides must lie in 1..kMaxPaperSide. A layer side of zero or
// less takes the paper's side. For example, an 800 by 600 paper with layer width 0 gets layers 800
// wide. The layer sides are then checked against the same range. The resolution is passed on
// without a check here.
bool EventPlayer::ApplyNewPaper(int32_t paperWidth, int32_t paperHeight, int32_t dpi, int32_t layerHeight,
                                int32_t layerWidth)
{
    const auto side = [](int32_t v) { return v >= 1 && v <= kMaxPaperSide; };
    if (!side(paperWidth) || !side(paperHeight))
        return false;
    if (layerWidth <= 0)
        layerWidth = paperWidth;
    if (layerHeight <= 0)
        layerHeight = paperHeight;
    if (!side(layerWidth) || !side(layerHeight))
        return false;
    if (!paper_.InitPaper(name_, image_, dpi, layerWidth, layerHeight, paperWidth, paperHeight))
        return false;
    // A new paper changes everything on screen, so all four redraw hints are raised.
    redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview | redraw_hint::kPaper | redraw_hint::kLayerThumbnails;
    return true;
}

} // namespace pv
