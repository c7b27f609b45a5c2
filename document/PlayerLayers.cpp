// The player's layer and canvas packets: the paper's layer, stack and canvas operations
// repeated with the recorded arguments and without recording.
#include "document/EventPlayer.h"

#include "raster/SLayerParam.h"

#include <cstring>

namespace pv {

using namespace events;

namespace {

// A layer the program would have made: the paper's sides at most.
bool LayerSideOk(int32_t side) { return side >= 1 && side <= EventPlayer::kMaxPaperSide; }

} // namespace

// Handles the five layer attribute packets. A packet other than SetDither is widened into a
// LayerDitherRecord with zero dither fields, so both layouts share one path. Those zeros are never
// read, because the dither setter runs only for SetDither. The call fails when the payload does
// not decode, when the index names no layer, or when any of the three common setters refuses.
bool EventPlayer::ApplyLayerAttributes(const Packet &packet)
{
    // The packet id decides which payload layout is decoded. SetDither carries a dither amount and
    // seed after the common attribute fields.
    const bool dither = packet.Id() == PacketId::SetDither;
    std::optional<LayerDitherRecord> record;
    if (dither) {
        record = DecodePayload<LayerDitherRecord>(packet.payload);
    } else if (const auto attr = DecodePayload<LayerAttrRecord>(packet.payload)) {
        record = LayerDitherRecord{*attr, 0, 0};
    }
    // The layer is looked up before any setter runs, so a packet that names a missing layer fails
    // with nothing changed.
    if (!record || !paper_.LayerAt(record->attr.layer))
        return false;
    const LayerAttrRecord &a = record->attr;
    // Blend mode, opacity and visibility travel in every attribute packet.
    if (!paper_.SetLayerBlendMode(a.layer, a.blendMode & 0x7F, false) || !paper_.SetLayerOpacity(a.layer, a.opacity, false) ||
        !paper_.SetLayerVisible(a.layer, (a.flags & layer_flags::kVisible) != 0, false))
        return false;
    // Protection is taken from the flags only in its own packet. In the other attribute packets
    // the protection bit is ignored. The setter's result is not checked.
    if (packet.Id() == PacketId::SetProtection)
        paper_.SetLayerProtection(a.layer, (a.flags & layer_flags::kProtection) != 0, false);
    // The dither flag comes from the shared flags field, while the amount and the seed come from
    // the dither-only fields.
    if (dither)
        paper_.SetLayerDither(a.layer, (a.flags & layer_flags::kDither) != 0, record->ditherAmount, uint32_t(record->ditherSeed),
                              false);
    // Redraw hints are raised only after every setter has succeeded.
    redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
    return true;
}

// Dispatches the layer packets by id. Each branch decodes its payload, checks it, then repeats the
// paper operation with false as the last argument, so the replay is not recorded again. Each
// branch also raises the redraw hints for what that operation changes. The result is false when
// the payload does not decode, when a check fails, when the paper refuses, or when the id is not a
// layer packet.
bool EventPlayer::ApplyLayer(const Packet &packet)
{
    switch (packet.Id()) {
    case PacketId::SetBlendMode:
    case PacketId::SetOpacity:
    case PacketId::SetVisible:
    case PacketId::SetProtection:
    case PacketId::SetDither:
        return ApplyLayerAttributes(packet);
    // Both sides must lie in 1..kMaxPaperSide before anything is allocated. A width of 0, or one
    // past the maximum, is refused.
    case PacketId::NewLayer: {
        const auto add = DecodePayload<PacketId::NewLayer>(packet.payload);
        if (!add || !LayerSideOk(add->width) || !LayerSideOk(add->height))
            return false;
        // AddLayer returns the index the new layer landed at, or a negative value on failure.
        const int32_t at = paper_.AddLayer(image_, add->index, add->width, add->height, add->blendMode, add->opacity,
                                           (add->flags & layer_flags::kVisible) != 0, false);
        if (at < 0)
            return false;
        // AddLayer takes only the visibility flag, so the protection bit is written straight onto
        // the new layer through the index it returned.
        paper_.LayerAt(at)->protectTransparency = (add->flags & layer_flags::kProtection) != 0;
        redrawHints_ |= redraw_hint::kLayerList;
        return true;
    }
    // The named form also carries a fill colour and a name. Otherwise it is validated and finished
    // exactly like NewLayer.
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
    // These four packets share an IndexPairRecord, and only its first index is used.
    case PacketId::DeleteLayer:
    case PacketId::DuplicateLayer:
    case PacketId::MergeDownOld:
    case PacketId::CutOutside: {
        const auto args = DecodePayload<IndexPairRecord>(packet.payload);
        if (!args)
            return false;
        // The hints are raised before the operation runs, so they are set whether or not it
        // succeeds.
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        switch (packet.Id()) {
        case PacketId::DeleteLayer: return paper_.DeleteLayer(image_, args->first, false);
        case PacketId::DuplicateLayer: return paper_.DuplicateLayer(image_, args->first, false);
        // The old packet always merges with the paper's older merge rule. MergeDown below reads
        // the rule from the stream instead.
        case PacketId::MergeDownOld: return paper_.MergeDown(image_, args->first, TPaper::kOlderMergeRule, false);
        default: return paper_.CutOutside(image_, args->first, false);
        }
    }
    case PacketId::MoveLayerInStack: {
        const auto args = DecodePayload<PacketId::MoveLayerInStack>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        // The layer at the first index moves to the second position in the stack.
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
    // Ten single-layer operations share an IndexPairRecord. The second value is read only by
    // FillLayerMask, as the alpha, and by CutLayer.
    case PacketId::ClearLayer:
    case PacketId::FillLayerMask:
    case PacketId::InvertLayerMask:
    case PacketId::LayerFlipHorizontal:
    case PacketId::LayerFlipVertical:
    case PacketId::LayerRotate180:
    case PacketId::LayerInvert:
    case PacketId::LayerRotateRight:
    case PacketId::LayerRotateLeft:
    case PacketId::CutLayer: {
        const auto args = DecodePayload<IndexPairRecord>(packet.payload);
        if (!args)
            return false;
        redrawHints_ |= redraw_hint::kLayerThumbnails | redraw_hint::kPreview;
        const int32_t layer = args->first;
        switch (packet.Id()) {
        case PacketId::ClearLayer: return paper_.ClearLayer(image_, layer, false);
        // The alpha must fit a byte before it is cast. 255 is accepted, and 256 fails instead of
        // wrapping to 0.
        case PacketId::FillLayerMask: return args->second <= 255 && paper_.FillLayerAlpha(image_, layer, uint8_t(args->second), false);
        case PacketId::InvertLayerMask: return paper_.TransformLayer(image_, layer, UndoKind::InvertAlpha, false);
        case PacketId::LayerFlipHorizontal: return paper_.TransformLayer(image_, layer, UndoKind::FlipHorizontal, false);
        case PacketId::LayerFlipVertical: return paper_.TransformLayer(image_, layer, UndoKind::FlipVertical, false);
        case PacketId::LayerRotate180: return paper_.TransformLayer(image_, layer, UndoKind::HalfTurn, false);
        case PacketId::LayerInvert: return paper_.TransformLayer(image_, layer, UndoKind::Negative, false);
        // The boolean picks the turning direction: true for a right turn, false for a left turn.
        case PacketId::LayerRotateRight: return paper_.RotateLayer90(image_, layer, true, false);
        case PacketId::LayerRotateLeft: return paper_.RotateLayer90(image_, layer, false, false);
        // CutLayer passes the record's second value on to CutSelection.
        default: return paper_.CutSelection(image_, layer, args->second, false);
        }
    }
    case PacketId::LayerRotate:
    case PacketId::LayerScale: {
        const auto args = DecodePayload<IndexPairValuesRecord>(packet.payload);
        if (!args)
            return false;
        redrawHints_ |= redraw_hint::kLayerThumbnails | redraw_hint::kPreview;
        // A rotation reads only value1, as the angle. A scale reads value1 and value2.
        return packet.Id() == PacketId::LayerRotate ? paper_.RotateLayer(image_, args->first, args->value1, false)
                                                     : paper_.ScaleLayer(image_, args->first, args->value1, args->value2, false);
    }
    // Both ids replay as the same MoveLayer call with the layer and the two recorded values.
    case PacketId::MoveLayer:
    case PacketId::TransformLayer: {
        // The rebuild follows from the layer and the distance, as it did when recorded.
        const auto args = DecodePayload<LayerOptionValuesRecord>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerThumbnails | redraw_hint::kPreview;
        return args && paper_.MoveLayer(image_, args->layer, args->value1, args->value2, false);
    }
    case PacketId::MoveLayerWithSelection: {
        const auto args = DecodePayload<PacketId::MoveLayerWithSelection>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerThumbnails | redraw_hint::kPreview | redraw_hint::kSelectionList;
        return args && paper_.MoveLayerWithSelection(image_, args->layer, args->offset.x, args->offset.y, args->selection, false);
    }
    // TransformLayerWithSelection replays through the same call as a move, with its recorded point
    // as the distance and with the recorded selection.
    case PacketId::TransformLayerWithSelection: {
        const auto args = DecodePayload<PacketId::TransformLayerWithSelection>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerThumbnails | redraw_hint::kPreview | redraw_hint::kSelectionList;
        return args && paper_.MoveLayerWithSelection(image_, args->layer, args->point.x, args->point.y, args->selection, false);
    }
    case PacketId::RenameLayer: {
        const auto rename = DecodePayload<PacketId::RenameLayer>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerList;
        return rename && paper_.RenameLayer(rename->index, rename->name, false);
    }
    // Any id not handled above fails the packet.
    default:
        return false;
    }
}

// Replays commands that act on the whole paper rather than on one layer. Each case repeats the
// paper's operation without recording and raises the hints for what it changes. Unknown ids fail.
bool EventPlayer::ApplyPaperCommand(const Packet &packet)
{
    switch (packet.Id()) {
    case PacketId::ShowAllLayers:
    case PacketId::ShowOnlyLayer:
    case PacketId::ToggleLayers: {
        const auto args = DecodePayload<IndexPairRecord>(packet.payload);
        // The named layer must exist. The three visibility commands themselves return nothing that
        // is checked here.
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
        // The packet counts as applied even when the command changed nothing.
        return true;
    }
    case PacketId::ResizeCanvas: {
        const auto resize = DecodePayload<PacketId::ResizeCanvas>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview | redraw_hint::kPaper;
        // The anchor and the layer option are passed through as recorded.
        return resize && paper_.ResizeCanvas(image_, resize->width, resize->height, resize->anchor, resize->layerOption, false);
    }
    // Both packets share ResampleRecord. The boolean tells ResampleImage whether the image is
    // resized (true) or only its resolution changes (false).
    case PacketId::ResizeImage:
    case PacketId::ChangeResolution: {
        const auto resample = DecodePayload<ResampleRecord>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview | redraw_hint::kPaper;
        return resample && paper_.ResampleImage(image_, resample->width, resample->height, resample->option,
                                                packet.Id() == PacketId::ResizeImage, false);
    }
    case PacketId::Crop: {
        const auto crop = DecodePayload<PacketId::Crop>(packet.payload);
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview | redraw_hint::kPaper;
        // The recorded rectangle is copied field by field into the paper's rectangle type.
        return crop && paper_.Crop(image_, {crop->rect.left, crop->rect.top, crop->rect.right, crop->rect.bottom}, false);
    }
    case PacketId::RotateAllRight:
    case PacketId::RotateAllLeft:
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview | redraw_hint::kPaper;
        // The canvas turns right for RotateAllRight and left for RotateAllLeft.
        return paper_.TurnCanvas(image_, packet.Id() == PacketId::RotateAllRight, false);
    case PacketId::VisibleFlipHorizontal:
    case PacketId::VisibleFlipVertical:
    case PacketId::VisibleRotate180:
    case PacketId::VisibleInvert: {
        // Any id that is not one of the first three can only be VisibleInvert here, so it maps to
        // the negative.
        const UndoKind kind = packet.Id() == PacketId::VisibleFlipHorizontal ? UndoKind::FlipVisibleHorizontal
                              : packet.Id() == PacketId::VisibleFlipVertical ? UndoKind::FlipVisibleVertical
                              : packet.Id() == PacketId::VisibleRotate180    ? UndoKind::HalfTurnVisible
                                                                             : UndoKind::NegativeVisible;
        redrawHints_ |= redraw_hint::kLayerThumbnails | redraw_hint::kPreview;
        return paper_.TransformVisible(image_, kind, false);
    }
    case PacketId::MergeVisible:
        redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
        return paper_.MergeVisible(image_, false);
    default:
        return false;
    }
}

// Rebuilds a picture of 4 bytes per pixel from the recorded pixels. It then decodes an optional
// placement and, by packet id, loads the picture into a layer, pastes it into a layer, or pastes
// it as a new layer. The work image is fitted before every paste.
bool EventPlayer::ApplyLayerImage(const Packet &packet)
{
    const auto record = DecodePayload<ImageRecord>(packet.payload);
    // Both sides must be at least 1 before the picture is sized.
    if (!record || record->size.x < 1 || record->size.y < 1)
        return false;
    TMTC picture;
    // Resize can fail, and then the packet is refused before any pixel is copied.
    if (!picture.Resize(record->size.x, record->size.y))
        return false;
    // Each row is copied through RowPixels. For example, a width of 100 gives 400 bytes per row,
    // and row 3 is read from byte offset 1200 of the recorded pixels.
    const size_t rowBytes = size_t(record->size.x) * 4;
    for (int32_t y = 0; y < record->size.y; ++y)
        std::memcpy(picture.RowPixels(y), record->pixels.data() + size_t(y) * rowBytes, rowBytes);
    std::optional<LayerPlacement> placement;
    // Extra bytes that do not decode as a placement fail the packet. With no extra bytes, a null
    // placement is passed on.
    if (record->hasExtra && !(placement = LayerPlacement::Decode(record->extra)))
        return false;
    const LayerPlacement *place = placement ? &*placement : nullptr;
    redrawHints_ |= redraw_hint::kLayerList | redraw_hint::kPreview;
    switch (packet.Id()) {
    case PacketId::LoadImage: {
        // LoadImage needs its target layer to exist and to hold an image.
        const CLayerData *target = paper_.LayerAt(record->layer);
        if (!target || !target->Image())
            return false;
        if (target->Image()->Width() != picture.Width() || target->Image()->Height() != picture.Height()) {
            // The picture brings its own size: a layer of it takes the bottom layer's place.
            if (paper_.AddLayer(image_, 0, picture.Width(), picture.Height(), kNormalMode, 255, true, false) != 0 ||
                !paper_.DeleteLayer(image_, 1, false))
                return false;
        }
        paper_.FitWorkImage(image_, false);
        return paper_.PasteIntoLayer(image_, record->layer, picture, place, record->name, false);
    }
    case PacketId::PasteIntoLayer:
        paper_.FitWorkImage(image_, false);
        return paper_.PasteIntoLayer(image_, record->layer, picture, place, record->name, false);
    // Every other id reaching this function pastes as a new layer. A negative index means the
    // paste failed.
    default:
        paper_.FitWorkImage(image_, false);
        return paper_.PasteAsNewLayer(image_, picture, place, record->name, false) >= 0;
    }
}

} // namespace pv
