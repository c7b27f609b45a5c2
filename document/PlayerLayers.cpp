// The player's layer and canvas packets: the paper's layer, stack and canvas operations
// repeated with the recorded arguments and without recording.
#include "document/EventPlayer.h"

namespace pv {

using namespace events;

namespace {

// A layer the program would have made: the paper's sides at most.
bool LayerSideOk(int32_t side) { return side >= 1 && side <= EventPlayer::kMaxPaperSide; }

} // namespace

bool EventPlayer::ApplyLayerAttributes(const Packet &packet)
{
    const bool dither = packet.Id() == PacketId::SetDither;
    std::optional<LayerDitherRecord> record;
    if (dither) {
        record = DecodePayload<LayerDitherRecord>(packet.payload);
    } else if (const auto attr = DecodePayload<LayerAttrRecord>(packet.payload)) {
        record = LayerDitherRecord{*attr, 0, 0};
    }
    if (!record || !paper_.LayerAt(record->attr.layer))
        return false;
    const LayerAttrRecord &a = record->attr;
    // Blend mode, opacity and visibility travel in every attribute packet.
    if (!paper_.SetLayerBlendMode(a.layer, a.blendMode & 0x7F, false) || !paper_.SetLayerOpacity(a.layer, a.opacity, false) ||
        !paper_.SetLayerVisible(a.layer, (a.flags & layer_flags::kVisible) != 0, false))
        return false;
    if (packet.Id() == PacketId::SetProtection)
        paper_.SetLayerProtection(a.layer, (a.flags & layer_flags::kProtection) != 0, false);
    if (dither)
        paper_.SetLayerDither(a.layer, (a.flags & layer_flags::kDither) != 0, record->ditherAmount, uint32_t(record->ditherSeed),
                              false);
    redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
    return true;
}

bool EventPlayer::ApplyLayer(const Packet &packet)
{
    switch (packet.Id()) {
    case PacketId::SetBlendMode:
    case PacketId::SetOpacity:
    case PacketId::SetVisible:
    case PacketId::SetProtection:
    case PacketId::SetDither:
        return ApplyLayerAttributes(packet);
    case PacketId::NewLayer: {
        const auto add = DecodePayload<PacketId::NewLayer>(packet.payload);
        if (!add || !LayerSideOk(add->width) || !LayerSideOk(add->height))
            return false;
        const int32_t at = paper_.AddLayer(image_, add->index, add->width, add->height, add->blendMode, add->opacity,
                                           (add->flags & layer_flags::kVisible) != 0, false);
        if (at < 0)
            return false;
        paper_.LayerAt(at)->protectTransparency = (add->flags & layer_flags::kProtection) != 0;
        redrawHints_ |= redraw_hint::kLayerList;
        return true;
    }
    case PacketId::NewLayerNamed: {
        const auto add = DecodePayload<PacketId::NewLayerNamed>(packet.payload);
        if (!add || !LayerSideOk(add->width) || !LayerSideOk(add->height))
            return false;
        const int32_t at = paper_.AddLayerNamed(image_, add->index, add->width, add->height, add->blendMode, add->opacity,
                                                add->fillColour, add->name, (add->flags & layer_flags::kVisible) != 0, false);
        if (at < 0)
            return false;
        paper_.LayerAt(at)->protectTransparency = (add->flags & layer_flags::kProtection) != 0;
        redrawHints_ |= redraw_hint::kLayerList;
        return true;
    }
    case PacketId::DeleteLayer:
    case PacketId::DuplicateLayer:
    case PacketId::MergeDownOld:
    case PacketId::CutOutside: {
        const auto args = DecodePayload<IndexPairRecord>(packet.payload);
        if (!args)
            return false;
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        switch (packet.Id()) {
        case PacketId::DeleteLayer: return paper_.DeleteLayer(image_, args->first, false);
        case PacketId::DuplicateLayer: return paper_.DuplicateLayer(image_, args->first, false);
        case PacketId::MergeDownOld: return paper_.MergeDown(image_, args->first, TPaper::kOlderMergeRule, false);
        default: return paper_.CutOutside(image_, args->first, false);
        }
    }
    case PacketId::MoveLayerInStack: {
        const auto args = DecodePayload<PacketId::MoveLayerInStack>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        return args && paper_.MoveLayerInStack(image_, args->first, args->second, false);
    }
    case PacketId::MergeDown: {
        const auto args = DecodePayload<PacketId::MergeDown>(packet.payload);
        // The layer below is named as well; a stream that names another one is damaged.
        if (!args || args->second + 1 != args->first)
            return false;
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        return paper_.MergeDown(image_, args->first, args->value1, false);
    }
    case PacketId::RenameLayer: {
        const auto rename = DecodePayload<PacketId::RenameLayer>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerList;
        return rename && paper_.RenameLayer(rename->index, rename->name, false);
    }
    default:
        return false;
    }
}

bool EventPlayer::ApplyPaperCommand(const Packet &packet)
{
    switch (packet.Id()) {
    case PacketId::ShowAllLayers:
    case PacketId::ShowOnlyLayer:
    case PacketId::ToggleLayers: {
        const auto args = DecodePayload<IndexPairRecord>(packet.payload);
        if (!args || !paper_.LayerAt(args->first))
            return false;
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        // A command that changes nothing was refused when it was recorded too.
        if (packet.Id() == PacketId::ShowAllLayers)
            paper_.ShowAllLayers(args->first, args->second != 0, false);
        else if (packet.Id() == PacketId::ShowOnlyLayer)
            paper_.ShowOnlyLayer(args->first, false);
        else
            paper_.ToggleAllLayers(args->first, false);
        return true;
    }
    case PacketId::MergeVisible:
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        return paper_.MergeVisible(image_, false);
    default:
        return false;
    }
}

} // namespace pv
