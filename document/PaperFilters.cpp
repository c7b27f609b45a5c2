// Filters on a layer of the paper: the kernel from a copy of the layer into the layer within
// the selection, then the event, the undo record holding the copy, and the window shown again.
#include "document/TPaper.h"

namespace pv {

using events::PacketId;

namespace {

// The warning shown when the copy of the layer cannot be allocated.
constexpr const char *kNoMemory = "メモリ不足のため実行できませんでした！";

// Copies the first count arguments of the call into a fixed-size record and writes it as packet
// id. For example, count 0 copies none and count 6 copies six.
template <PacketId id, size_t count>
bool Record(events::CEventMngr &events, int32_t layer, int32_t selection, const filters::FilterCall &call)
{
    events::FilterArgsRecord<count> record{uint16_t(layer), uint16_t(selection), {}};
    std::copy_n(call.args.begin(), count, record.args.begin());
    return events.RecordPenCommand<id>(record);
}

// Maps each filter code to its packet and its number of recorded arguments; for example, ZoomBlur
// has four and Levels has six. A code not listed records nothing and gives false. ApplyFilter
// ignores the result.
bool RecordFilter(events::CEventMngr &events, int32_t layer, int32_t selection, const filters::FilterCall &call)
{
    using C = filters::FilterCode;
    switch (call.code) {
    case C::Blur: return Record<PacketId::FilterBlur, 0>(events, layer, selection, call);
    case C::StrongBlur: return Record<PacketId::FilterStrongBlur, 0>(events, layer, selection, call);
    case C::Sharpen: return Record<PacketId::FilterSharpen, 0>(events, layer, selection, call);
    case C::StrongSharpen: return Record<PacketId::FilterStrongSharpen, 0>(events, layer, selection, call);
    case C::Monochrome: return Record<PacketId::FilterMonochrome, 0>(events, layer, selection, call);
    case C::MotionBlur: return Record<PacketId::FilterMotionBlur, 2>(events, layer, selection, call);
    case C::BrightnessContrast: return Record<PacketId::FilterBrightnessContrast, 2>(events, layer, selection, call);
    case C::Posterize: return Record<PacketId::FilterPosterize, 2>(events, layer, selection, call);
    case C::Noise: return Record<PacketId::FilterNoise, 2>(events, layer, selection, call);
    case C::Mosaic: return Record<PacketId::FilterMosaic, 2>(events, layer, selection, call);
    case C::GaussianBlur: return Record<PacketId::FilterGaussianBlur, 2>(events, layer, selection, call);
    case C::ZoomBlur: return Record<PacketId::FilterZoomBlur, 4>(events, layer, selection, call);
    case C::Gamma: return Record<PacketId::FilterGamma, 4>(events, layer, selection, call);
    case C::HueLightnessSaturation: return Record<PacketId::FilterColorAdjust, 4>(events, layer, selection, call);
    case C::Levels: return Record<PacketId::FilterLevels, 6>(events, layer, selection, call);
    }
    return false;
}

// The filter from source into the layer, compacted where it helps; on failure the layer is the
// source again (no change without its event and undo).
bool FilterLayer(TPaper &paper, CLayerData &layer, const filters::FilterCall &call, const CBlockVMTC &source)
{
    // The filter reads from source and writes into the layer's own pixels.
    CBlockVMTC &pixels = *layer.Image();
    const CMaskData *mask = paper.CurrentMask();
    // The mask is passed only when it is present; without it the target gets nullptr. The layer
    // offsets and transparency protection go with it.
    const filters::FilterTarget target{source,         pixels, mask && mask->IsPresent() ? mask : nullptr, layer.offsetX,
                                       layer.offsetY, layer.protectTransparency, paper.Pool()};
    // When FilterRegion gives false, the function returns before the filter runs.
    if (!filters::FilterRegion(target))
        return false;
    if (!filters::RunFilter(target, call)) {
        // A failed run restores the whole layer from source, so an unrecorded failure leaves no
        // trace.
        pixels.CopyFrom(source, {0, 0}, {0, 0, pixels.Width(), pixels.Height()});
        return false;
    }
    // Compacting happens only for the codes CompactsAfter names.
    if (filters::CompactsAfter(call.code))
        pixels.Compact();
    return true;
}

bool SameSize(const CBlockVMTC &a, const CBlockVMTC &b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

} // namespace

// Filters layer index from a copy of it and, with record, writes the event and an undo record that
// takes ownership of the copy. A negative ArgumentCount marks a code that is not accepted. A copy
// from the caller is reused only when its size matches the layer's; otherwise a fresh copy is
// made.
bool TPaper::ApplyFilter(TFlowImage &image, int32_t index, const filters::FilterCall &call, bool record,
                         std::unique_ptr<CBlockVMTC> copy)
{
    CLayerData *layer = LayerAt(index);
    if (!layer || !layer->Image() || filters::ArgumentCount(call.code) < 0)
        return false;
    if (!copy || !SameSize(*copy, *layer->Image())) {
        copy = std::make_unique<CBlockVMTC>();
        if (!copy->CreateAsCopy(*layer->Image())) {
            Messages().Warning(kNoMemory);
            return false;
        }
    }
    {
        // The wait cursor is scoped to the filtering alone and ends before recording.
        const WaitCursor wait(host_);
        if (!FilterLayer(*this, *layer, call, *copy))
            return false;
    }
    // With record, the order is: the event with the current selection index, then the undo record
    // that receives the copy, then the modified flag. Without undo_, the copy is released when the
    // function returns.
    if (record) {
        RecordFilter(*events_, index, masks_->CurrentIndex(), call);
        if (undo_)
            Pushed(undo_->PushFilterRecord(*layer, std::move(copy), UndoKind::Filter));
        SetModified(true);
    }
    // The changed pixels are shown whether or not the change was recorded.
    LayerPixelsChanged(image, index);
    return true;
}

// Puts the saved copy back into the layer, with nothing recorded. A copy of a different size
// returns false, and so does a failed CopyFrom.
bool TPaper::RestoreLayerImage(TFlowImage &image, int32_t index, const CBlockVMTC &copy)
{
    CLayerData *layer = LayerAt(index);
    if (!layer || !layer->Image() || !SameSize(copy, *layer->Image()) ||
        !layer->Image()->CopyFrom(copy, {0, 0}, {0, 0, copy.Width(), copy.Height()}))
        return false;
    LayerPixelsChanged(image, index);
    return true;
}

// Shows a filter without recording it. The layer is reset from copy first, so each preview starts
// from the unfiltered pixels rather than from the last preview. The pixels are shown even when
// filtering fails, because FilterLayer has then restored them from copy.
bool TPaper::PreviewFilter(TFlowImage &image, int32_t index, const filters::FilterCall &call, const CBlockVMTC &copy)
{
    CLayerData *layer = LayerAt(index);
    if (!layer || !layer->Image() || !SameSize(copy, *layer->Image()) || filters::ArgumentCount(call.code) < 0 ||
        !layer->Image()->CopyFrom(copy, {0, 0}, {0, 0, copy.Width(), copy.Height()}))
        return false;
    const bool filtered = FilterLayer(*this, *layer, call, copy);
    LayerPixelsChanged(image, index);
    return filtered;
}

} // namespace pv
