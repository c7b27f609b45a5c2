// The picture commands as a table: each action with the one operation of the paper it runs.
#include "canvas/PictureCommands.h"

#include "raster/SLayerParam.h"

#include <algorithm>
#include <iterator>

namespace pv {

using events::PacketId;

namespace {

// The context each table entry's run function gets. RunPictureCommand builds it once, so every
// command sees the same active layer index and that layer's data.
struct Target {
    TPaper &paper;
    TFlowImage &image;
    const TStroke &pen;
    int32_t layer;
    const CLayerData &active;
};

// A mask-list command on the current mask, as its event carries it.
bool OnCurrentMask(TPaper &paper, PacketId id, int32_t value = 0)
{
    // The current mask's index is cast into the event's first field, and value goes into its
    // third. Callers use that value as the command's parameter, for example 0 to inflate and 1 to
    // deflate.
    return paper.MaskCommand(id, {uint16_t(paper.Masks().CurrentIndex()), 0, value, 0}, true);
}

bool ToggleSelectionFlag(TPaper &paper, PacketId id, uint8_t bit)
{
    // Sends 0 when the bit is set in the selection flags and 1 when it is clear, so each call
    // turns that switch the other way.
    return OnCurrentMask(paper, id, (paper.SelectionFlags() & bit) ? 0 : 1);
}

bool NewLayerOfMode(const Target &t, int mode)
{
    // The new layer goes at layer + 1, just above the active one. It has the paper's size and
    // opacity 255, and a negative index from AddLayer counts as failure.
    return t.paper.AddLayer(t.image, t.layer + 1, t.paper.Width(), t.paper.Height(), mode, 255, true, true) >= 0;
}

struct Command {
    ActionId id;
    bool needsSelectionImage; // grows, shrinks, cuts or copies the selection's image
    // Gets the gathered Target. Its bool comes back from RunPictureCommand unchanged, and false
    // means nothing was done.
    bool (*run)(const Target &);
};

// Searched linearly by id. If an id appeared twice, only its first entry would ever run, so each
// action should have one entry.
const Command kCommands[] = {
    {ActionId::EditChgPaperColor, false,
     [](const Target &t) {
         // The colours are compared on their low 24 bits only. A pen colour that differs only in
         // its high byte counts as the same, and the command returns false without recording.
         if ((t.pen.color() & 0xFFFFFF) == t.paper.PaperColour())
             return false;
         // The masked pen colour is stored, so the paper colour never carries the pen's high byte.
         t.paper.SetPaperColour(t.pen.color() & 0xFFFFFF, true);
         // Reached only when the colour really changes.
         return true;
     }},
    {ActionId::VisFlipLR, false, [](const Target &t) { return t.paper.TransformVisible(t.image, UndoKind::FlipVisibleHorizontal, true); }},
    {ActionId::VisFlipTB, false, [](const Target &t) { return t.paper.TransformVisible(t.image, UndoKind::FlipVisibleVertical, true); }},
    {ActionId::VisRot180, false, [](const Target &t) { return t.paper.TransformVisible(t.image, UndoKind::HalfTurnVisible, true); }},
    {ActionId::VisNeg, false, [](const Target &t) { return t.paper.TransformVisible(t.image, UndoKind::NegativeVisible, true); }},
    {ActionId::AllRot90, false, [](const Target &t) { return t.paper.TurnCanvas(t.image, true, true); }},
    {ActionId::AllRot270, false, [](const Target &t) { return t.paper.TurnCanvas(t.image, false, true); }},
    {ActionId::SelectAll, false, [](const Target &t) { return OnCurrentMask(t.paper, PacketId::SelectAll); }},
    {ActionId::SelectDelete, false, [](const Target &t) { return OnCurrentMask(t.paper, PacketId::Deselect); }},
    {ActionId::SelectInvert, false, [](const Target &t) { return OnCurrentMask(t.paper, PacketId::InvertSelection); }},
    {ActionId::SelectImgFill, false, [](const Target &t) { return t.paper.FillLayer(t.image, t.pen, t.pen.color(), true); }},
    {ActionId::SelectImgDelete, false, [](const Target &t) { return t.paper.EraseSelection(t.image, t.pen, true); }},
    {ActionId::SelectSplitLayer, true, [](const Target &t) { return t.paper.SelectionToNewLayer(t.image, t.layer, -1, true, true); }},
    {ActionId::SelectNewLayer, true, [](const Target &t) { return t.paper.SelectionToNewLayer(t.image, t.layer, -1, false, true); }},
    {ActionId::SelectInflate, true, [](const Target &t) { return OnCurrentMask(t.paper, PacketId::InflateSelection, 0); }},
    {ActionId::SelectDeflate, true, [](const Target &t) { return OnCurrentMask(t.paper, PacketId::InflateSelection, 1); }},
    {ActionId::SelectEnable, false,
     [](const Target &t) { return ToggleSelectionFlag(t.paper, PacketId::EnableSelection, UndoPaper::kSelectionEnabled); }},
    {ActionId::SelectVisible, false,
     [](const Target &t) { return ToggleSelectionFlag(t.paper, PacketId::ShowSelection, UndoPaper::kSelectionVisible); }},
    {ActionId::SelectInsert, false,
     [](const Target &t) {
         // Unlike the other mask commands, this passes the index one past the current mask rather
         // than the current mask's own index.
         return t.paper.MaskCommand(PacketId::NewSelection, {uint16_t(t.paper.Masks().CurrentIndex() + 1), 0, 0, 0}, true);
     }},
    {ActionId::SelectRemove, false, [](const Target &t) { return OnCurrentMask(t.paper, PacketId::DeleteSelection); }},
    {ActionId::SelectDuplicate, false, [](const Target &t) { return OnCurrentMask(t.paper, PacketId::DuplicateSelection); }},
    {ActionId::SelectFromLayerValue, false,
     [](const Target &t) { return t.paper.MaskCommand(PacketId::SelectionFromLayer, {uint16_t(t.layer), 0, 0, 0}, true); }},
    {ActionId::SelectFromLayerMask, false,
     [](const Target &t) { return t.paper.MaskCommand(PacketId::SelectionFromLayer, {uint16_t(t.layer), 0, 1, 0}, true); }},
    {ActionId::SelectCopyLayerMask, true, [](const Target &t) { return t.paper.SelectionToLayerAlpha(t.image, t.layer, -1, true); }},
    {ActionId::SelectCutOutside, true, [](const Target &t) { return OnCurrentMask(t.paper, PacketId::SelectionCutOutside); }},
    {ActionId::CreateLayerStd, false, [](const Target &t) { return NewLayerOfMode(t, kNormalMode); }},
    {ActionId::CreateLayerMul, false, [](const Target &t) { return NewLayerOfMode(t, kMultiplyMode); }},
    {ActionId::CreateLayerAdd, false, [](const Target &t) { return NewLayerOfMode(t, kAddMode); }},
    {ActionId::CreateLayerSub, false, [](const Target &t) { return NewLayerOfMode(t, kSubtractMode); }},
    {ActionId::DeleteCurLayer, false,
     [](const Target &t) {
         // Without a history the deletion cannot be taken back: the painter says whether to go on.
         if (!t.paper.UndoEnabled() && t.paper.Messages().Ask(kDeleteWithoutUndo, MessageButtons::YesNo) != MessageAnswer::Yes)
             return false;
         // Reached only when a history exists or the painter answered Yes to the question.
         return t.paper.DeleteLayer(t.image, t.layer, true);
     }},
    {ActionId::LayerDuplicate, false, [](const Target &t) { return t.paper.DuplicateLayer(t.image, t.layer, true); }},
    {ActionId::LayerBindLower, false, [](const Target &t) { return t.paper.MergeDown(t.image, t.layer, TPaper::kOlderMergeRule, true); }},
    {ActionId::LayerBindBelow, false, [](const Target &t) { return t.paper.MergeDown(t.image, t.layer, TPaper::kMergeRule, true); }},
    {ActionId::LayerBindAll, false, [](const Target &t) { return t.paper.MergeVisible(t.image, true); }},
    {ActionId::LayerCutOutside, false, [](const Target &t) { return t.paper.CutOutside(t.image, t.layer, true); }},
    {ActionId::LayerVisAll, false, [](const Target &t) { return t.paper.ShowAllLayers(t.layer, true, true); }},
    {ActionId::LayerHideAll, false, [](const Target &t) { return t.paper.ShowAllLayers(t.layer, false, true); }},
    {ActionId::LayerVisOnly, false, [](const Target &t) { return t.paper.ShowOnlyLayer(t.layer, true); }},
    {ActionId::LayerVisFlip, false, [](const Target &t) { return t.paper.ToggleAllLayers(t.layer, true); }},
    {ActionId::LayerRot90, false, [](const Target &t) { return t.paper.RotateLayer90(t.image, t.layer, true, true); }},
    {ActionId::LayerRot270, false, [](const Target &t) { return t.paper.RotateLayer90(t.image, t.layer, false, true); }},
    {ActionId::ProtectLayerMask, false,
     [](const Target &t) { return t.paper.SetLayerProtection(t.layer, t.active.protectTransparency ? 0 : 1, true); }},
    {ActionId::LayerMaskNega, false, [](const Target &t) { return t.paper.TransformLayer(t.image, t.layer, UndoKind::InvertAlpha, true); }},
    {ActionId::LayerMaskFill, false, [](const Target &t) { return t.paper.FillLayerAlpha(t.image, t.layer, 255, true); }},
    {ActionId::LayerMaskClear, false, [](const Target &t) { return t.paper.FillLayerAlpha(t.image, t.layer, 0, true); }},
    {ActionId::FilterFlipLR, false, [](const Target &t) { return t.paper.TransformLayer(t.image, t.layer, UndoKind::FlipHorizontal, true); }},
    {ActionId::FilterFlipTB, false, [](const Target &t) { return t.paper.TransformLayer(t.image, t.layer, UndoKind::FlipVertical, true); }},
    {ActionId::FilterRot180, false, [](const Target &t) { return t.paper.TransformLayer(t.image, t.layer, UndoKind::HalfTurn, true); }},
    {ActionId::FilterNega, false, [](const Target &t) { return t.paper.TransformLayer(t.image, t.layer, UndoKind::Negative, true); }},
};

// Returns a pointer into the static table, or null for an id that is not in it. Both public
// functions tell these commands from the others this way.
const Command *CommandOf(ActionId id)
{
    // A linear search; the table is short and searched once per command run.
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const Command &c) { return c.id == id; });
    return found == std::end(kCommands) ? nullptr : &*found;
}

} // namespace

// A table lookup only; it does not check whether the command could run now.
bool IsPictureCommand(ActionId id) { return CommandOf(id) != nullptr; }

bool RunPictureCommand(ActionId id, TPaper &paper, TFlowImage &image, const TStroke &pen)
{
    const Command *command = CommandOf(id);
    // Read before the check below, so no run function ever gets a missing active layer.
    const CLayerData *active = paper.ActiveLayer();
    const CMaskData *mask = paper.CurrentMask();
    // Refuses in this order: an unknown id, no active layer, then, for commands flagged
    // needsSelectionImage, a missing mask or a mask without an image. Each case returns false
    // before run is reached.
    if (!command || !active || (command->needsSelectionImage && !(mask && mask->Image())))
        return false;
    // The Target holds references to the paper, image, pen and active layer data, which stay valid
    // for the length of this call.
    return command->run({paper, image, pen, paper.ActiveLayerIndex(), *active});
}

} // namespace pv
