// The canvas operations of the paper: a new canvas size placed by an anchor, resampling the
// whole picture, cropping, turning the canvas a quarter, and the resolution. The first three
// build a complete new layer stack and swap it in, keeping the old one for undo.
#include "document/TPaper.h"

#include "document/CanvasAnchor.h"
#include "document/LayerResample.h"

#include <string>

namespace pv {

using events::PacketId;

namespace {

constexpr const char *kNoMemoryForUndo = "ﾒﾓﾘ不足のため%sは実行できませんがよろしいですか?";
constexpr const char *kSaveFirst = "*実行前にﾌｧｲﾙを保存しておくことをおすすめします*";
constexpr const char *kUndoWord = "ｱﾝﾄﾞｩ";
constexpr const char *kCropFailed = "ﾒﾓﾘ不足により%sの実行に失敗しました！";
constexpr const char *kCropWord = "切り抜き";
constexpr const char *kOutOfMemory = "ﾒﾓﾘ不足により正常に実行できませんでした！";

// Puts word in place of the first %s in format by plain string replacement, not printf formatting,
// so the word goes in exactly as given. Both formats passed to it here contain one %s.
std::string WithWord(const char *format, const char *word)
{
    std::string text = format;
    text.replace(text.find("%s"), 2, word);
    return text;
}

// The bounds are inclusive: 1 and kMaxCanvasSide are accepted, while 0 or kMaxCanvasSide + 1 are
// rejected.
bool SideOk(int32_t side) { return side >= 1 && side <= TPaper::kMaxCanvasSide; }

} // namespace

// Builds the new stack, and masks when asked, through the change's callbacks. On failure it tries
// once more after dropping the history, whose kept pictures hold memory. On success the old stack
// either becomes a structure undo entry or the history is forgotten, the masks are shifted by
// maskMove, and the whole paper is refreshed.
bool TPaper::ReplaceWholeStack(TFlowImage &image, const StackChange &change)
{
    std::unique_ptr<CLayerMngr> stack;
    std::unique_ptr<CMaskMngr> masks;
    // Both or neither: the stack, and the masks when the change makes new ones and there are any.
    const auto build = [&] {
        stack = change.buildStack();
        // Masks are built only after the stack succeeds, and a failed mask build drops the stack,
        // so the two are never swapped in half.
        if (stack && change.buildMasks && masks_->Count() > 0 && !(masks = change.buildMasks()))
            stack.reset();
        return stack != nullptr;
    };
    if (!build()) {
        // A change that brings its own failure message gives up at once, without offering to drop
        // the history.
        if (!change.failure.empty()) {
            Messages().Warning(change.failure);
            return false;
        }
        // The user is asked only when the change would have been undoable; otherwise the history
        // is dropped without a question.
        if (change.recordEvent && UndoEnabled()) {
            // Without room for both pictures the change can still be made without its undo.
            std::string question = WithWord(kNoMemoryForUndo, kUndoWord);
            // With unsaved changes, the advice to save first is appended after a carriage return.
            if (host_.Modified())
                question += std::string("\r") + kSaveFirst;
            if (Messages().Ask(question, MessageButtons::OkCancel) != MessageAnswer::Ok)
                return false;
        }
        ForgetHistory();
        if (!build()) {
            Messages().Warning(kOutOfMemory);
            return false;
        }
    }
    // The command is recorded only once the new stack exists, so a failed build leaves no event
    // behind.
    if (change.recordEvent)
        change.recordEvent();
    // ExchangeLayerStack hands back the previous stack. It lives in old until it moves into the
    // undo entry or is freed when this function returns.
    std::unique_ptr<CLayerMngr> old = ExchangeLayerStack(std::move(stack));
    // Without newly built masks the existing ones stay and are only shifted below.
    std::unique_ptr<CMaskMngr> oldMasks = masks ? ExchangeMasks(std::move(masks)) : nullptr;
    // Each mask origin moves by minus maskMove. For example, a crop at left 10, top 20 has
    // maskMove (-10, -20), so ox grows by 10 and oy by 20.
    for (int32_t i = 0; i < masks_->Count(); ++i) {
        masks_->At(i)->ox -= change.maskMove.x;
        masks_->At(i)->oy -= change.maskMove.y;
    }
    MasksChanged();
    if (!change.recordEvent || !UndoEnabled()) {
        // Changed without a record of the old picture: no history can lead back across it.
        ForgetHistory();
    } else {
        UndoKeep keep;
        keep.stack = std::move(old);
        keep.masks = std::move(oldMasks);
        // The undo entry owns the old stack and masks, and carries maskMove as its first two
        // values.
        PushStructureUndo(change.kind, 0, std::move(keep), {change.maskMove.x, change.maskMove.y, 0, 0});
    }
    // A change made without recording leaves the modified flag as it was.
    if (change.recordEvent)
        SetModified(true);
    events_->ForgetCurrent();
    RefreshAfterStep(image, change.kind, ActiveLayerIndex(), {0, 0, width_, height_});
    return true;
}

// AnchorOffset places the old picture inside the new size. The same offset moves the masks. A
// nonzero layerOption is passed on as copyAttributes.
bool TPaper::ResizeCanvas(TFlowImage &image, int32_t newWidth, int32_t newHeight, int anchor, int layerOption, bool record)
{
    if (!SideOk(newWidth) || !SideOk(newHeight) || LayerCount() == 0)
        return false;
    const SPoint at = AnchorOffset(anchor, width_, height_, newWidth, newHeight);
    StackChange change;
    change.kind = UndoKind::CanvasSize;
    change.maskMove = at;
    // These lambdas capture locals by reference. That holds because they run only inside
    // ReplaceWholeStack, before this function returns.
    change.buildStack = [&] {
        return MakeResizedLayersWithOffset(*layers_, at, {newWidth, newHeight}, layerOption != 0);
    };
    change.recordEvent = RecordIf(record, [&] {
        // anchor and layerOption travel as one byte each.
        events_->RecordDocumentCommand<PacketId::ResizeCanvas>({uint8_t(anchor), uint8_t(layerOption), newWidth, newHeight});
    });
    return ReplaceWholeStack(image, change);
}

bool TPaper::ResampleImage(TFlowImage &image, int32_t newWidth, int32_t newHeight, int option, bool olderForm, bool record)
{
    // option goes to MakeZoomedLayers as its kind, which accepts only 1 or 2.
    if (!SideOk(newWidth) || !SideOk(newHeight) || LayerCount() == 0 || option < 1 || option > 2)
        return false;
    StackChange change;
    change.kind = UndoKind::ResamplePicture;
    // The older form reduces by samples; the current one averages areas.
    change.buildStack = [&] { return MakeZoomedLayers(*layers_, {newWidth, newHeight}, option, olderForm ? 1 : 2); };
    // The masks are scaled to the same size. The last argument is true for the current form.
    change.buildMasks = [&] { return masks_->ScaledTo(newWidth, newHeight, !olderForm); };
    change.recordEvent = RecordIf(record, [&] {
        // The two forms are recorded as different packets, so the recorded command tells which
        // algorithm was used.
        if (olderForm)
            events_->RecordDocumentCommand<PacketId::ResizeImage>({uint16_t(option), newWidth, newHeight});
        else
            events_->RecordDocumentCommand<PacketId::ChangeResolution>({uint16_t(option), newWidth, newHeight});
    });
    return ReplaceWholeStack(image, change);
}

bool TPaper::Crop(TFlowImage &image, SEdgeRect rect, bool record)
{
    // Edges are exclusive, so left 10 and right 110 give width 100. The subtraction is done in 64
    // bits, so extreme coordinates cannot overflow it.
    const int64_t width = int64_t(rect.right) - rect.left, height = int64_t(rect.bottom) - rect.top;
    if (width < 1 || height < 1 || width > kMaxCanvasSide || height > kMaxCanvasSide || LayerCount() == 0)
        return false;
    StackChange change;
    change.kind = UndoKind::Crop;
    change.maskMove = {-rect.left, -rect.top};
    // Because a failure message is set, a crop that cannot be built only warns and never drops the
    // history.
    change.failure = WithWord(kCropFailed, kCropWord);
    change.buildStack = [&] {
        return MakeResizedLayers(*layers_, {rect.left, rect.top, int32_t(width), int32_t(height)},
                                 {int32_t(width), int32_t(height)});
    };
    change.recordEvent = RecordIf(record, [&] {
        events_->RecordDocumentCommand<PacketId::Crop>(
            {uint16_t(ActiveLayerIndex()), {rect.left, rect.top, rect.right, rect.bottom}});
    });
    if (!ReplaceWholeStack(image, change))
        return false;
    // The title shows the paper size, which the crop changed.
    host_.UpdateTitle();
    return true;
}

// Unlike the other operations, this one turns the stack in place through RotateCanvas. Its undo
// entry keeps no pictures, only the direction and the size before the turn.
bool TPaper::TurnCanvas(TFlowImage &image, bool clockwise, bool record)
{
    if (LayerCount() == 0)
        return false;
    // These values are taken before RotateCanvas, so they hold the size the paper had.
    const UndoValues values{clockwise ? 1 : 0, width_, height_, 0};
    if (!RotateCanvas(clockwise)) {
        Messages().Warning(kOutOfMemory);
        return false;
    }
    // Only a recorded turn gets an undo entry and marks the document modified.
    if (record) {
        if (clockwise)
            events_->RecordDocumentCommand<PacketId::RotateAllRight>({});
        else
            events_->RecordDocumentCommand<PacketId::RotateAllLeft>({});
        PushStructureUndo(UndoKind::RotateCanvas, 0, {}, values);
        SetModified(true);
    }
    events_->ForgetCurrent();
    RefreshAfterStep(image, UndoKind::RotateCanvas, ActiveLayerIndex(), {0, 0, width_, height_});
    return true;
}

bool TPaper::SetResolution(int32_t dpi)
{
    // The bounds are inclusive. A value out of range leaves resolution unchanged.
    if (dpi < kMinResolution || dpi > kMaxResolution)
        return false;
    resolution = dpi;
    return true;
}

} // namespace pv
