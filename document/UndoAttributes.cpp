// Attribute records: a stored value swapped with the picture's current one.
#include "document/CLayerData.h"
#include "document/CLayerMngr.h"
#include "document/CUndoMngrEx.h"
#include "document/UndoRecords.h"
#include "selection/CMaskMngr.h"

#include <cstring>
#include <new>

namespace pv {
namespace {

// Builds an extent from the origin to the layer image's width and height, or an empty extent when
// the layer has no image, so a record of such a layer still gets a rect.
SExtent WholeImage(const CLayerData &layer)
{
    return layer.Image() ? SExtent{0, 0, layer.Image()->Width(), layer.Image()->Height()} : SExtent{};
}

// Searches the paper's mask list by serial rather than by index, so the mask is found even after
// its place in the list changed; returns null when no mask carries that serial.
CMaskData *MaskOfSerial(CMaskMngr &masks, int32_t serial)
{
    for (int32_t i = 0; i < masks.Count(); ++i)
        if (masks.At(i)->serial == serial)
            return masks.At(i);
    return nullptr;
}

} // namespace

std::unique_ptr<CUndoData> MakeAttributeRecord(CUndoMngrEx &mngr, const CLayerData *layer, UndoKind kind, UndoValues values,
                                               std::string newName)
{
    if (UndoTypeOf(int(kind)) != UndoType::Attribute)
        return nullptr;
    // PaperColour belongs to the paper, so it needs the paper to exist and may have no layer;
    // every other kind needs a layer.
    const bool ofPaper = kind == UndoKind::PaperColour;
    if (ofPaper ? !mngr.Paper() : !layer)
        return nullptr;
    try {
        // A paper record stores -1 as layer index and serial, because it names no layer.
        auto record = std::make_unique<CUndoData>(kind, ofPaper ? -1 : layer->index, ofPaper ? -1 : layer->serial);
        if (layer)
            record->rect = WholeImage(*layer);
        // Each case stores the value current now, before the change; applying the record later
        // swaps it with whatever is current then.
        switch (kind) {
        case UndoKind::PaperColour: record->values[0] = int32_t(mngr.Paper()->PaperColour()); break;
        case UndoKind::Opacity: record->values[0] = layer->opacity; break;
        case UndoKind::Dither:
            // The random state too: the dither's pattern follows it.
            record->values = {layer->dither, layer->ditherAmount, 0, 0};
            // raw holds a byte copy of the random state, and ApplyAttributeRecord refuses the
            // record unless raw has exactly this size.
            record->raw.resize(sizeof(SRandomRecord));
            std::memcpy(record->raw.data(), &layer->random, sizeof(SRandomRecord));
            break;
        case UndoKind::BlendMode: record->values[0] = layer->blendMode; break;
        case UndoKind::Visibility: record->values[0] = layer->visible; break;
        case UndoKind::Protection: record->values[0] = layer->protectTransparency; break;
        // Offsets store the caller's values as given; for LayerAndMaskOffset, apply reads
        // values[0] and values[1] as the distance moved and values[2] as the mask's serial.
        case UndoKind::LayerOffset:
        case UndoKind::LayerAndMaskOffset: record->values = values; break;
        case UndoKind::LayerName:
            record->oldName = layer->name;
            record->newName = std::move(newName);
            break;
        default: return nullptr;
        }
        return record;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Most kinds swap the stored value with the picture's, so successive calls alternate between the
// two states whatever undoing says; only LayerAndMaskOffset and LayerName read undoing.
bool ApplyAttributeRecord(CUndoMngrEx &mngr, CUndoData &record, CLayerData *layer, bool undoing, SEdgeRect &rect)
{
    if (record.kind == UndoKind::PaperColour) {
        if (!mngr.Paper())
            return false;
        const uint32_t current = mngr.Paper()->PaperColour();
        mngr.Paper()->SetPaperColour(uint32_t(record.values[0]));
        record.values[0] = int32_t(current);
        // rect becomes the whole paper only when a layer manager exists; otherwise it is left as
        // the caller passed it.
        if (const CLayerMngr *stack = mngr.LayerManager())
            rect = {0, 0, stack->PaperWidth(), stack->PaperHeight()};
        return true;
    }
    // The serial check makes sure the layer passed in is the one recorded, since an index alone
    // could now name another layer.
    if (!layer || layer->serial != record.layerSerial)
        return false;
    int32_t &v0 = record.values[0], &v1 = record.values[1];
    int32_t old = 0;
    switch (record.kind) {
    case UndoKind::Opacity:
        old = layer->opacity;
        layer->SetOpacity(uint8_t(v0));
        v0 = old;
        break;
    case UndoKind::Dither: {
        // A raw block of another size would make the copies below read or write past it, so the
        // record is refused before anything changes.
        if (record.raw.size() != sizeof(SRandomRecord))
            return false;
        const int32_t oldOn = layer->dither, oldAmount = layer->ditherAmount;
        const SRandomRecord oldRandom = layer->random;
        SRandomRecord random;
        std::memcpy(&random, record.raw.data(), sizeof random);
        layer->SetDither(v0 != 0, uint8_t(v1), random);
        std::memcpy(record.raw.data(), &oldRandom, sizeof oldRandom);
        v0 = oldOn;
        v1 = oldAmount;
        break;
    }
    case UndoKind::BlendMode:
        old = layer->blendMode;
        layer->SetBlendMode(uint8_t(v0));
        v0 = old;
        break;
    case UndoKind::Visibility:
        old = layer->visible;
        layer->SetVisible(v0 != 0);
        v0 = old;
        break;
    case UndoKind::Protection:
        old = layer->protectTransparency;
        layer->protectTransparency = v0 != 0;
        v0 = old;
        break;
    case UndoKind::LayerOffset:
        // Swap example: offsetX 10 and v0 4 give offsetX 4 and v0 10, and the next apply puts 10
        // back.
        std::swap(layer->offsetX, v0);
        std::swap(layer->offsetY, v1);
        break;
    case UndoKind::LayerAndMaskOffset: {
        // Both must still be the ones that moved, or neither moves.
        CMaskData *mask = mngr.Paper() ? MaskOfSerial(mngr.Paper()->Masks(), record.values[2]) : nullptr;
        // Checked before the layer is touched, so a missing mask leaves the layer where it is.
        if (!mask)
            return false;
        // The values never change here, so the direction comes from undoing: with v0 5, redo
        // subtracts 5 from offsetX and ox, and undo adds 5 back to both.
        const int32_t dx = undoing ? -v0 : v0, dy = undoing ? -v1 : v1;
        layer->offsetX -= dx;
        layer->offsetY -= dy;
        mask->ox -= dx;
        mask->oy -= dy;
        mngr.Paper()->MasksChanged();
        break;
    }
    case UndoKind::LayerName:
        layer->name = undoing ? record.oldName : record.newName;
        break;
    default:
        return false;
    }
    rect = ToEdge(WholeImage(*layer));
    return true;
}

} // namespace pv
