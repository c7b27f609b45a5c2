// The layer attribute operations of the paper: visibility, opacity, blend mode, dither,
// transparency protection and name of one layer, and the visibility of all of them. Each,
// when recorded, writes its event, then pushes the value it replaces, then changes the layer.
#include "document/TPaper.h"

#include "raster/SLayerParam.h"
#include "raster/SRandomRecord.h"

namespace pv {

using events::PacketId;

namespace {


} // namespace

// Builds the current attributes of a layer as an event record. index must name an existing layer,
// since the pointer is dereferenced unchecked. The visible, protection and dither states are
// packed into flags.
events::LayerAttrRecord TPaper::AttributesOf(int32_t index) const
{
    const CLayerData &layer = *LayerAt(index);
    events::LayerAttrRecord record;
    record.layer = uint16_t(index);
    record.blendMode = layer.blendMode;
    record.opacity = layer.opacity;
    record.flags = uint16_t((layer.visible ? events::layer_flags::kVisible : 0) |
                            (layer.protectTransparency ? events::layer_flags::kProtection : 0) |
                            (layer.dither ? events::layer_flags::kDither : 0));
    return record;
}

// With no undo manager, nothing is pushed.
void TPaper::PushAttributeUndo(const CLayerData *layer, UndoKind kind, UndoValues values, std::string newName)
{
    if (undo_)
        Pushed(undo_->PushAttributeRecord(layer, kind, values, std::move(newName)));
}

// Repaints the layer's tiles and refreshes the layer window after a change that alters how the
// layer looks.
void TPaper::LayerAttributesChanged(int32_t index)
{
    ShowLayerTiles(index, nullptr, false);
    host_.RefreshLayerWindow();
}

// Each setter below records the full current attributes with one field changed. The undo record is
// pushed while the layer still holds the old value, and only then is the layer changed.
bool TPaper::SetLayerVisible(int32_t index, bool value, bool record)
{
    CLayerData *layer = LayerAt(index);
    if (!layer)
        return false;
    if (record) {
        events::LayerAttrRecord event = AttributesOf(index);
        // Only the visible bit is replaced. For example, flags kVisible|kDither with value false
        // leave kDither.
        event.flags = uint16_t((event.flags & ~events::layer_flags::kVisible) | (value ? events::layer_flags::kVisible : 0));
        events_->RecordDocumentCommand<PacketId::SetVisible>(event);
        PushAttributeUndo(layer, UndoKind::Visibility);
        SetModified(true);
    }
    layer->SetVisible(value);
    LayerAttributesChanged(index);
    return true;
}

bool TPaper::SetLayerOpacity(int32_t index, uint8_t value, bool record)
{
    CLayerData *layer = LayerAt(index);
    if (!layer)
        return false;
    if (record) {
        events::LayerAttrRecord event = AttributesOf(index);
        event.opacity = value;
        events_->RecordDocumentCommand<PacketId::SetOpacity>(event);
        PushAttributeUndo(layer, UndoKind::Opacity);
        SetModified(true);
    }
    layer->SetOpacity(value);
    LayerAttributesChanged(index);
    return true;
}

bool TPaper::SetLayerBlendMode(int32_t index, int mode, bool record)
{
    CLayerData *layer = LayerAt(index);
    // A mode outside 0..kLayerModeCount−1 is refused before anything is recorded.
    if (!layer || mode < 0 || mode >= kLayerModeCount)
        return false;
    if (record) {
        events::LayerAttrRecord event = AttributesOf(index);
        event.blendMode = uint8_t(mode);
        events_->RecordDocumentCommand<PacketId::SetBlendMode>(event);
        PushAttributeUndo(layer, UndoKind::BlendMode);
        SetModified(true);
    }
    layer->SetBlendMode(uint8_t(mode));
    LayerAttributesChanged(index);
    return true;
}

bool TPaper::SetLayerDither(int32_t index, bool on, uint8_t amount, uint32_t seed, bool record)
{
    CLayerData *layer = LayerAt(index);
    if (!layer)
        return false;
    if (record) {
        // The event carries the amount, the seed as an int32_t and the dither flag. The layer
        // receives a random record built from the same seed.
        events::LayerDitherRecord event{AttributesOf(index), amount, int32_t(seed)};
        event.attr.flags = uint16_t((event.attr.flags & ~events::layer_flags::kDither) | (on ? events::layer_flags::kDither : 0));
        events_->RecordDocumentCommand<PacketId::SetDither>(event);
        PushAttributeUndo(layer, UndoKind::Dither);
        SetModified(true);
    }
    layer->SetDither(on, amount, SeededRandomRecord(seed));
    LayerAttributesChanged(index);
    return true;
}

bool TPaper::SetLayerProtection(int32_t index, int value, bool record)
{
    // A negative index means the active layer.
    if (index < 0)
        index = ActiveLayerIndex();
    CLayerData *layer = LayerAt(index);
    if (!layer)
        return false;
    // A negative value toggles the current state, 0 turns protection off, and any other value
    // turns it on. For example, −1 on a protected layer turns protection off.
    const bool protect = value < 0 ? !layer->protectTransparency : value != 0;
    if (record) {
        events::LayerAttrRecord event = AttributesOf(index);
        event.flags = uint16_t((event.flags & ~events::layer_flags::kProtection) |
                               (protect ? events::layer_flags::kProtection : 0));
        events_->RecordDocumentCommand<PacketId::SetProtection>(event);
        PushAttributeUndo(layer, UndoKind::Protection);
        SetModified(true);
    }
    layer->protectTransparency = protect;
    // Only the layer window is refreshed; no tiles are shown again here.
    host_.RefreshLayerWindow();
    return true;
}

bool TPaper::RenameLayer(int32_t index, const std::string &newName, bool record)
{
    CLayerData *layer = LayerAt(index);
    if (!layer)
        return false;
    if (record) {
        events_->RecordDocumentCommand<PacketId::RenameLayer>({uint16_t(index), newName});
        // The undo record gets the new name along with the layer.
        PushAttributeUndo(layer, UndoKind::LayerName, {}, newName);
        SetModified(true);
    }
    layer->name = newName;
    host_.RefreshLayerWindow();
    return true;
}

// Shared by show-only, show-all and toggle-all. Any id other than the first two is recorded as
// ToggleLayers. The undo record holds a visibility snapshot of all layers, taken before change
// runs. Afterwards the whole paper is recomposed.
bool TPaper::ChangeAllVisibility(PacketId id, int32_t index, uint16_t value, UndoKind kind, bool record,
                                 const std::function<void()> &change)
{
    if (record) {
        const events::IndexPairRecord event{uint16_t(index), value};
        switch (id) {
        case PacketId::ShowOnlyLayer: events_->RecordDocumentCommand<PacketId::ShowOnlyLayer>(event); break;
        case PacketId::ShowAllLayers: events_->RecordDocumentCommand<PacketId::ShowAllLayers>(event); break;
        default: events_->RecordDocumentCommand<PacketId::ToggleLayers>(event); break;
        }
        if (undo_)
            Pushed(undo_->PushStructureRecord(kind, layers_->SerialAt(index), {}, {}, layers_->VisibilitySnapshot()));
        SetModified(true);
    }
    change();
    RecomposeAll();
    host_.RefreshLayerWindow();
    return true;
}

bool TPaper::ShowOnlyLayer(int32_t index, bool record)
{
    // Refused when the layer is already the only visible one, since nothing would change.
    if (!LayerAt(index) || (layers_->VisibleCount() == 1 && LayerAt(index)->visible))
        return false;
    return ChangeAllVisibility(PacketId::ShowOnlyLayer, index, 0, UndoKind::ShowOnlyLayer, record,
                               [&] { layers_->ShowOnly(index); });
}

bool TPaper::ShowAllLayers(int32_t index, bool show, bool record)
{
    const int32_t visible = layers_->VisibleCount();
    // Showing when every layer is visible, or hiding when none is, changes nothing and returns
    // false.
    if (!LayerAt(index) || (show ? visible == LayerCount() : visible == 0))
        return false;
    return ChangeAllVisibility(PacketId::ShowAllLayers, index, show ? 1 : 0, UndoKind::ShowAllLayers, record,
                               [&] { layers_->SetAll(show); });
}

bool TPaper::ToggleAllLayers(int32_t index, bool record)
{
    // Toggling always proceeds for an existing layer.
    if (!LayerAt(index))
        return false;
    return ChangeAllVisibility(PacketId::ToggleLayers, index, 0, UndoKind::ToggleAllLayers, record,
                               [&] { layers_->ToggleAll(); });
}

} // namespace pv
