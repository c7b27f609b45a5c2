// The layer stack.
#include "document/CLayerMngr.h"

#include "document/CUndoMngrEx.h"
#include "platform/Messages.h"
#include "raster/MergePairs.h"
#include "raster/SLayerParam.h"

#include <algorithm>
#include <new>

namespace pv {
namespace {

// Warning texts shared by the index checks and the undo step.
constexpr char kBadIndex[] = "不正なﾚｲﾔｲﾝﾃﾞｯｸｽです!";
constexpr char kUndoFailed[] = "ｱﾝﾄﾞｩに失敗しました!\rすべてのｱﾝﾄﾞｩはｸﾘｱされます!";

} // namespace

CLayerMngr::CLayerMngr()
{
    // Only pre-allocates room; the limit kMaxLayers is checked through CanAdd, not here.
    layers_.reserve(24);
}

void CLayerMngr::SetMessageHost(MessageHost &messages)
{
    // Every layer already in the stack is re-pointed; MakeLayer, InsertExisting, Replace and
    // SwapWith point incoming layers as they arrive.
    messages_ = &messages;
    for (const auto &layer : layers_)
        layer->SetMessageHost(messages);
}

void CLayerMngr::SetPaperSize(int32_t width, int32_t height)
{
    paperWidth_ = width;
    paperHeight_ = height;
}

std::string CLayerMngr::DefaultName(int32_t n) const
{
    // With the counter at 5, DefaultName(1), as NextDefaultName asks, gives the suffix 6.
    return "ﾚｲﾔ" + std::to_string(nameCounter_ + n);
}

void CLayerMngr::NameFromCounter(int32_t index, int32_t step)
{
    // The counter moves first and the name then uses it unchanged, so NameFromCounter(i, 1) gives
    // what NextDefaultName promised; an invalid index still advances the counter.
    nameCounter_ += step;
    if (CLayerData *layer = At(index))
        layer->name = DefaultName(0);
}

void CLayerMngr::CopyName(int32_t to, int32_t from)
{
    if (IsValidIndex(to) && IsValidIndex(from))
        layers_[size_t(to)]->name = layers_[size_t(from)]->name;
}

int32_t CLayerMngr::SetActive(int32_t i)
{
    // An invalid index leaves the active layer unchanged; the return value tells which layer is
    // active.
    if (IsValidIndex(i))
        active_ = i;
    return active_;
}

void CLayerMngr::Renumber()
{
    // Each structural change ends here so that every layer's index equals its position.
    for (size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->index = int32_t(i);
}

void CLayerMngr::ClampActive()
{
    // Only lowers the index: with 3 layers an active index of 5 becomes 2, and an empty stack
    // gives -1.
    if (active_ >= Count())
        active_ = Count() - 1;
}

std::unique_ptr<CLayerData> CLayerMngr::MakeLayer(int32_t index, int32_t width, int32_t height, int mode, bool withUndo,
                                                  uint8_t opacity, bool visible) const
{
    // make_unique can throw bad_alloc, which is turned into a warning and null; CreateImage
    // reports its failure by returning false instead.
    try {
        auto layer = std::make_unique<CLayerData>(index, withUndo);
        layer->SetMessageHost(*messages_);
        if (!layer->CreateImage(width, height, mode, kThumbnailBox, kThumbnailBox)) {
            messages_->Warning("ﾚｲﾔの初期化に失敗しました!");
            return nullptr;
        }
        layer->opacity = opacity;
        layer->visible = visible;
        // The layer's paper size is the stack's, set after CreateImage made it the image size.
        layer->paperWidth = paperWidth_;
        layer->paperHeight = paperHeight_;
        return layer;
    } catch (const std::bad_alloc &) {
        messages_->Warning("ﾚｲﾔの追加に失敗しました!");
        return nullptr;
    }
}

int32_t CLayerMngr::AddLayer(int32_t index, int32_t width, int32_t height, int mode, bool withUndo, uint8_t opacity,
                             bool visible)
{
    if (index < 0) {
        messages_->Warning(kBadIndex);
        return -1;
    }
    std::unique_ptr<CLayerData> layer = MakeLayer(index, width, height, mode, withUndo, opacity, visible);
    if (!layer)
        return -1;
    try {
        // An index past the end appends: with 3 layers, index 7 places the layer at 3 and returns
        // 3.
        const int32_t at = IsValidIndex(index) ? index : Count();
        layers_.insert(layers_.begin() + at, std::move(layer));
        // The first layer added to an empty stack becomes active.
        if (active_ < 0)
            active_ = 0;
        Renumber();
        return at;
    } catch (const std::bad_alloc &) {
        messages_->Warning("ﾚｲﾔの追加に失敗しました!");
        return -1;
    }
}

int32_t CLayerMngr::AppendLayer(int32_t width, int32_t height, int mode, bool withUndo, uint8_t opacity, bool visible)
{
    return AddLayer(Count(), width, height, mode, withUndo, opacity, visible);
}

int32_t CLayerMngr::InsertExisting(int32_t index, std::unique_ptr<CLayerData> layer)
{
    if (index < 0 || !layer) {
        messages_->Warning(kBadIndex);
        return -1;
    }
    layer->SetMessageHost(*messages_);
    const int32_t at = IsValidIndex(index) ? index : Count();
    layers_.insert(layers_.begin() + at, std::move(layer));
    // ClampActive only lowers the active index; it never sets one.
    ClampActive();
    Renumber();
    return at;
}

std::unique_ptr<CLayerData> CLayerMngr::Replace(int32_t index, std::unique_ptr<CLayerData> layer)
{
    // On a bad index or a null layer the argument comes straight back, so the caller keeps
    // ownership.
    if (!IsValidIndex(index) || !layer)
        return layer;
    layer->SetMessageHost(*messages_);
    // The swap leaves the old layer in the local variable, which is returned for undo or freeing.
    std::swap(layers_[size_t(index)], layer);
    Renumber();
    return layer;
}

std::unique_ptr<CLayerData> CLayerMngr::Detach(int32_t index)
{
    if (!IsValidIndex(index))
        return nullptr;
    // The layer is moved out before the erase, so the erase only removes an empty slot.
    auto layer = std::move(layers_[size_t(index)]);
    layers_.erase(layers_.begin() + index);
    ClampActive();
    Renumber();
    return layer;
}

void CLayerMngr::Delete(int32_t index)
{
    // The detached layer is destroyed on return.
    Detach(index);
}

void CLayerMngr::DeleteAll()
{
    // ClampActive turns the active index into -1 on the now empty stack.
    layers_.clear();
    ClampActive();
}

int32_t CLayerMngr::Move(int32_t to, int32_t from)
{
    if (to == from || !IsValidIndex(from))
        return -1;
    // to is clamped against the count before removal, which after the erase is at most the new
    // size and so a valid insert position: with 4 layers, Move(9, 1) removes index 1 and inserts
    // at 3, the end.
    to = std::clamp(to, 0, Count() - 1);
    auto layer = std::move(layers_[size_t(from)]);
    layers_.erase(layers_.begin() + from);
    layers_.insert(layers_.begin() + to, std::move(layer));
    Renumber();
    return to;
}

void CLayerMngr::SwapWith(int32_t index, CLayerMngr &other, int32_t otherIndex, bool renumberOther)
{
    if (!IsValidIndex(index) || !other.IsValidIndex(otherIndex))
        return;
    std::swap(layers_[size_t(index)], other.layers_[size_t(otherIndex)]);
    // Each layer takes the message host of the stack it now belongs to.
    layers_[size_t(index)]->SetMessageHost(*messages_);
    other.layers_[size_t(otherIndex)]->SetMessageHost(*other.messages_);
    // renumberOther lets a caller skip renumbering the other stack.
    Renumber();
    if (renumberOther)
        other.Renumber();
}

bool CLayerMngr::CopyLayerContent(int32_t to, int32_t from)
{
    // Both indices must be valid, and CopyFrom needs both images.
    return IsValidIndex(to) && IsValidIndex(from) && layers_[size_t(to)]->CopyFrom(*layers_[size_t(from)]);
}

void CLayerMngr::FitThumbnail(int32_t index, int32_t width, int32_t height)
{
    if (CLayerData *layer = At(index))
        layer->FitThumbnail(width, height);
}

int32_t CLayerMngr::VisibleCount() const
{
    return int32_t(std::count_if(layers_.begin(), layers_.end(), [](const auto &l) { return l->visible; }));
}

int32_t CLayerMngr::FirstVisible() const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (layers_[size_t(i)]->visible)
            return i;
    return -1;
}

std::vector<uint8_t> CLayerMngr::VisibilitySnapshot() const
{
    std::vector<uint8_t> snapshot;
    for (const auto &layer : layers_)
        snapshot.push_back(layer->visible ? 1 : 0);
    return snapshot;
}

void CLayerMngr::ToggleAll()
{
    // Visibility goes through SetVisible, so changed layers mark their tiles for repaint and
    // unchanged ones mark nothing.
    for (const auto &layer : layers_)
        layer->SetVisible(!layer->visible);
}

void CLayerMngr::SetAll(bool visible)
{
    for (const auto &layer : layers_)
        layer->SetVisible(visible);
}

bool CLayerMngr::ShowOnly(int32_t index)
{
    if (!IsValidIndex(index))
        return false;
    for (int32_t i = 0; i < Count(); ++i)
        layers_[size_t(i)]->SetVisible(i == index);
    return true;
}

CLayerData *CLayerMngr::LayerOfSerial(int32_t serial, int32_t *index) const
{
    // Linear search; on a miss, index gets -1 and null is returned.
    for (int32_t i = 0; i < Count(); ++i)
        if (layers_[size_t(i)]->serial == serial) {
            if (index)
                *index = i;
            return layers_[size_t(i)].get();
        }
    if (index)
        *index = -1;
    return nullptr;
}

int32_t CLayerMngr::IndexOfSerial(int32_t serial) const
{
    int32_t index = -1;
    LayerOfSerial(serial, &index);
    return index;
}

int32_t CLayerMngr::SerialAt(int32_t index) const
{
    const CLayerData *layer = At(index);
    return layer ? layer->serial : -1;
}

void CLayerMngr::DropUndoHistories()
{
    for (const auto &layer : layers_)
        layer->DropUndo();
}

bool CLayerMngr::Step(CUndoMngrEx &undo, bool undoing, int32_t &layerIndex, UndoKind &kind, SEdgeRect &rect)
{
    // undoing picks the newest undo record, otherwise the newest redo record; with none, nothing
    // is touched.
    const CUndoData *record = undoing ? undo.PeekUndo() : undo.PeekRedo();
    if (!record)
        return false;
    // kind is reported even when applying the record fails.
    kind = record->kind;
    int32_t index = -1;
    // A negative serial marks a record tied to no layer.
    CLayerData *layer = record->layerSerial >= 0 ? LayerOfSerial(record->layerSerial, &index) : nullptr;
    bool ok;
    // Structure records are applied even when their layer is missing, with a null layer.
    if (!layer && record->layerSerial >= 0 && record->type != UndoType::Structure) {
        // The layer it belongs to is gone: the record can never apply again.
        undoing ? undo.DropUndo() : undo.DropRedo();
        ok = false;
    } else {
        // When no layer was found, layerIndex keeps the caller's value.
        layerIndex = layer ? index : layerIndex;
        ok = undoing ? undo.Undo(layerIndex, layer, rect) : undo.Redo(layerIndex, layer, rect);
    }
    // A dropped record counts as a failure too, so it also clears the history or the redo list.
    if (!ok && undoing) {
        messages_->Warning(kUndoFailed);
        undo.ClearAll();
    } else if (!ok) {
        undo.ClearRedoList(); // what was left to redo builds on the step that failed
    }
    return ok;
}

bool CLayerMngr::UndoStep(CUndoMngrEx &undo, int32_t &layerIndex, UndoKind &kind, SEdgeRect &rect)
{
    return Step(undo, true, layerIndex, kind, rect);
}

bool CLayerMngr::RedoStep(CUndoMngrEx &undo, int32_t &layerIndex, UndoKind &kind, SEdgeRect &rect)
{
    return Step(undo, false, layerIndex, kind, rect);
}

int64_t CLayerMngr::UndoMemory() const
{
    int64_t sum = 0;
    for (const auto &layer : layers_)
        sum += layer->UndoMemory();
    return sum;
}

int64_t CLayerMngr::MemoryUse() const
{
    int64_t sum = 0;
    for (const auto &layer : layers_)
        sum += layer->MemoryUse();
    return sum;
}

// Merge of upper layer b into lower layer a:
// 1. the merged image covers the union U of both image rectangles on the paper;
// 2. a resized copy of the lower layer holds the lower pixels at their place in U;
// 3. the upper image is merged in at its place — variant 0 with the upper mode's merge
//    routine, variants 1-3 with a pair routine where the pair table has the two modes, else
//    with the generic two-mode merge; the lower opacity is folded into the lower pixels, and
//    where the upper image covers nothing that is all that changes;
// 4. only when all of that succeeded does the copy (opacity 255, lower serial and name,
//    compacted, thumbnail updated) replace the lower layer.
bool CLayerMngr::Merge(int32_t a, int32_t b, bool keepOld, int variant, std::unique_ptr<CLayerData> *oldLower)
{
    if (variant < 0 || variant > 3 || !IsValidIndex(a) || !IsValidIndex(b) || !At(a)->Image() || !At(b)->Image())
        return false;
    const CLayerData &lower = *At(a), &upper = *At(b);
    // Lower 400x300 at offsets 0 gives {0,0,400,300}; upper 500x400 at offsets 50,50 gives
    // {-50,-50,450,350}. The union is {-50,-50,450,350}, so the copy is 500x400 with the lower
    // pixels at shift 50,50 and offsets 50,50, and the upper image goes in at 0,0.
    const SEdgeRect l = lower.ImageRectOnPaper(), u = upper.ImageRectOnPaper();
    const SEdgeRect all{std::min(l.left, u.left), std::min(l.top, u.top), std::max(l.right, u.right),
                        std::max(l.bottom, u.bottom)};
    std::unique_ptr<CLayerData> merged =
        lower.ResizedCopy(all.right - all.left, all.bottom - all.top, {l.left - all.left, l.top - all.top});
    if (!merged) {
        messages_->Warning("ﾚｲﾔのｻｲｽﾞ変更失敗により、ﾚｲﾔ結合ができませんでした！");
        return false;
    }
    // The copy's thumbnail was fitted to the merged image size before its paper size was set;
    // refitting uses the paper's aspect ratio.
    merged->FitThumbnail(kThumbnailBox, kThumbnailBox);
    // Keeping the lower serial lets history records that name the lower layer find the merged one.
    merged->serial = lower.serial;
    merged->name = lower.name;
    CBlockVMTC &image = *merged->Image();
    const CBlockVMTC &top = *upper.Image();
    const SPoint at{u.left - all.left, u.top - all.top};
    const SExtent whole{0, 0, top.Width(), top.Height()};
    const MergeRoutine routine = variant == 0 ? LayerParam(upper.Mode()).merge : FindMergePair(variant, lower.Mode(), upper.Mode());
    const bool ok = routine ? image.Merge(top, at, routine, upper.opacity, lower.opacity, whole)
                            : image.GenericMerge(top, at, TwoModeMergeParam(lower.Mode(), upper.Mode()), upper.opacity,
                                                 lower.opacity, whole);
    // Returning here drops merged; nothing in the stack has been touched yet.
    if (!ok)
        return false;
    merged->opacity = 255;
    merged->visible = true;
    merged->protectTransparency = false;
    merged->dither = false;
    image.Compact();
    merged->UpdateThumbnail();
    std::unique_ptr<CLayerData> old = Replace(a, std::move(merged));
    // Without keepOld or a place to put it, the old lower layer is destroyed here.
    if (keepOld && oldLower)
        *oldLower = std::move(old);
    // Merge does not remove the upper layer b.
    Renumber();
    return true;
}

} // namespace pv
