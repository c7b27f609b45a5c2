// Images into the paper: a new paper made from an image (recorded as its first operation),
// an image pasted into a layer, and an image pasted as a new layer, each with the layer
// record that may come with it.
#include "document/TPaper.h"

#include "raster/SLayerParam.h"

#include <algorithm>

namespace pv {

using events::PacketId;

namespace {

// Brings outside images into the paper's layers in three ways: a new paper built around an image,
// an image written into an existing layer, and an image made into a new top layer. Each path first
// checks the picture. It then copies the pixels in at the layer origin through CopyImageIn and
// applies the optional LayerPlacement (paper size, offsets, name). Last, it refreshes the
// thumbnail, the work image and the composite. Events go through RecordLayerImage, which writes
// the picture with the encoded placement, or with no placement. Pictures and papers are capped at
// kMaxPictureSide a side, and new layers at kMaxLayerSide.
constexpr int32_t kMaxPictureSide = 10000;

// The image's pixels into the layer at (0, 0), cut to the layer's image.
bool CopyImageIn(CLayerData &layer, const TMTC &picture)
{
    // The block is the smaller of picture and layer in each direction. A 300x200 picture into a
    // 250x400 layer writes a 250x200 block at the top left, so larger pictures are cut at the
    // layer's edge.
    const SExtent rect{0, 0, std::min(picture.Width(), layer.Image()->Width()), std::min(picture.Height(), layer.Image()->Height())};
    // The layer's offset is not used here, which is why callers apply the placement afterwards.
    // The WriteFrom result is what each caller treats as success of the whole operation.
    return layer.Image()->WriteFrom(picture, {0, 0}, 255, rect);
}

} // namespace

// Writes the image event for the layer at index, narrowed to 16 bits. With a placement, its Encode
// bytes are held in a local until the call returns and their pointer is passed; without one, a
// null pointer is passed instead.
bool TPaper::RecordLayerImage(PacketId id, int32_t index, const TMTC &picture, const LayerPlacement *placement,
                              const std::string &layerName)
{
    if (!placement)
        return events_->RecordImage(id, uint16_t(index), picture, nullptr, layerName);
    const auto bytes = placement->Encode();
    return events_->RecordImage(id, uint16_t(index), picture, bytes.data(), layerName);
}

// Layer and paper take the picture's size, each side cut to kMaxPictureSide. A placement sets its
// own paper size, clamped to 1..kMaxPictureSide. For example, a 12000x800 picture with no
// placement gives a 10000x800 paper and layer.
bool TPaper::InitPaperFromImage(const std::string &paperName, TFlowImage &image, const TMTC &picture, int32_t dpi,
                                const LayerPlacement *placement, const std::string &layerName)
{
    if (!picture.IsValid())
        return false;
    const int32_t width = std::min(picture.Width(), kMaxPictureSide), height = std::min(picture.Height(), kMaxPictureSide);
    const int32_t paperWidth = placement ? std::clamp(placement->paperWidth, 1, kMaxPictureSide) : width;
    const int32_t paperHeight = placement ? std::clamp(placement->paperHeight, 1, kMaxPictureSide) : height;
    // The event is handed to SetUpPaper as a callback rather than written here, and it always
    // names layer 0.
    if (!SetUpPaper(paperName, image, dpi, width, height, paperWidth, paperHeight,
                    [&] { RecordLayerImage(PacketId::LoadImage, 0, picture, placement, layerName); }))
        return false;
    // The layer SetUpPaper leaves active is the one that receives the pixels; it is dereferenced
    // without a check.
    CLayerData &layer = *ActiveLayer();
    if (!CopyImageIn(layer, picture))
        return false;
    if (placement)
        ApplyPlacement(layer, *placement, layerName);
    layer.UpdateThumbnail();
    SelectLayer(image, ActiveLayerIndex());
    PrepareWorkImage(image, ActiveLayerIndex(), true);
    RecomposeAll();
    return true;
}

// With record set, the event, a region undo and the modified flag all come before the pixels
// change. The undo region is the same clipped block CopyImageIn writes. Replays pass record false
// and only copy and refresh.
bool TPaper::PasteIntoLayer(TFlowImage &image, int32_t index, const TMTC &picture, const LayerPlacement *placement,
                            const std::string &layerName, bool record)
{
    CLayerData *layer = LayerAt(index);
    if (!layer || !layer->Image() || !picture.IsValid())
        return false;
    if (record) {
        RecordLayerImage(PacketId::PasteIntoLayer, index, picture, placement, layerName);
        PushRegionUndo(index,
                       {0, 0, std::min(picture.Width(), layer->Image()->Width()), std::min(picture.Height(), layer->Image()->Height())},
                       UndoKind::PasteIntoLayer);
        SetModified(true);
    }
    if (!CopyImageIn(*layer, picture))
        return false;
    if (placement)
        ApplyPlacement(*layer, *placement, layerName);
    // Refreshes the thumbnail, work image, composite and layer window for this index.
    LayerPixelsChanged(image, index);
    return true;
}

// Returns the new layer's stack index, or -1 when the picture is invalid, the layer cannot be made
// or the copy fails.
int32_t TPaper::PasteAsNewLayer(TFlowImage &image, const TMTC &picture, const LayerPlacement *placement,
                                const std::string &layerName, bool record)
{
    if (!picture.IsValid())
        return -1;
    // Wide enough for the paper where the record places it.
    const int32_t offsetX = placement ? std::max(placement->offsetX, 0) : 0;
    const int32_t offsetY = placement ? std::max(placement->offsetY, 0) : 0;
    // Negative offsets count as 0. Each side is the larger of picture and paper-plus-offset, then
    // capped at kMaxLayerSide. A 500x300 picture on an 800x600 paper with offset (100, 0) gives a
    // 900x600 layer.
    const int32_t width = std::min(std::max(picture.Width(), width_ + offsetX), kMaxLayerSide);
    const int32_t height = std::min(std::max(picture.Height(), height_ + offsetY), kMaxLayerSide);
    // Made for the top of the stack, in normal mode, at full opacity, visible.
    std::unique_ptr<CLayerData> layer = MakeNewLayer(LayerCount(), width, height, kNormalMode, 255, true);
    if (!layer)
        return -1;
    // Nothing has been recorded yet, so dropping the unfinished layer is all a failure needs.
    if (!CopyImageIn(*layer, picture)) {
        Messages().Warning("ﾒﾓﾘ不足により正常に実行できませんでした！");
        return -1;
    }
    // The name is left empty here because InsertNewLayer gives the layer its name.
    if (placement)
        ApplyPlacement(*layer, *placement, {});
    layer->UpdateThumbnail();
    // The lambda runs inside InsertNewLayer before the insert, while LayerCount() still equals the
    // index the new layer will take.
    return InsertNewLayer(image, LayerCount(), std::move(layer), layerName, RecordIf(record, [&] {
        RecordLayerImage(PacketId::PasteAsNewLayer, LayerCount(), picture, placement, layerName);
    }));
}

} // namespace pv
