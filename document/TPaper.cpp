// The paper: construction, setting up a new picture, the paper size, the active layer and
// its work image, the history entry points and the refresh after an undo or redo.
#include "document/TPaper.h"

#include "document/LayerTransforms.h"
#include "events/RecordClock.h"
#include "platform/Messages.h"
#include "tools/DabEngines.h"
#include "raster/SLayerParam.h"

#include <algorithm>
#include <new>
#include <vector>

namespace pv {

TPaper::TPaper(PaperHost &host, int32_t undoCount, events::RecorderOptions recorder)
    : host_(host), renderer_(CurrentEngine), undoCount_(undoCount), layers_(std::make_unique<CLayerMngr>()), masks_(std::make_unique<CMaskMngr>(0, 0)),
      undo_(std::make_unique<CUndoMngrEx>()), events_(std::make_unique<events::CEventMngr>(recorderView_, recorder))
{
    // Starts at 1x1; SetPaperSize later sizes the composite to the paper, never below 1x1 on a
    // side.
    composite_.Resize(1, 1);
    layers_->SetMessageHost(host.Messages());
    masks_->SetMessageHost(host.Messages());
    undo_->SetMessageHost(host.Messages());
    // The shared manager holds the history from here on. The layers' own histories are dropped,
    // because CanUndo, CanRedo and PushRegionUndo use them only when no shared manager exists.
    undo_->Create(this, CUndoMngrEx::kSlack, undoCount, undoCount, layers_.get());
    layers_->DropUndoHistories();
}

TPaper::~TPaper() = default;

// Returns null when an allocation throws bad_alloc or the recorder cannot start with a ring sized
// for undoCount.
std::unique_ptr<TPaper> TPaper::CreatePaper(PaperHost &host, int32_t undoCount, const TStroke &pen,
                                            events::RecorderOptions recorder)
{
    try {
        auto paper = std::unique_ptr<TPaper>(new TPaper(host, undoCount, recorder));
        if (!paper->events_->StartRecording(pen, events::CEventMngr::RingSizeFor(undoCount)))
            return nullptr;
        return paper;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Passes ok through unchanged. A successful push starts a new branch, so recorded redo steps go. A
// failed push that left the history empty, or happened with no manager, empties the recorder's
// undo too, so the recorder keeps no steps the history lacks.
bool TPaper::Pushed(bool ok)
{
    if (!Recording())
        return ok;
    if (ok)
        events_->DiscardRedo();
    else if (!undo_ || (!undo_->CanUndo() && !undo_->CanRedo()))
        events_->ClearUndo();
    return ok;
}

bool TPaper::SetPaperSize(TFlowImage *image, int32_t width, int32_t height)
{
    // The sizes are stored before the managers and selection are resized. The work image is fitted
    // but not to exact size, so it never shrinks here.
    width_ = width;
    height_ = height;
    layers_->SetPaperSize(width, height);
    masks_->SetPaperSize(width, height);
    if (selection_)
        selection_->Resize(width, height);
    MasksChanged(); // the outline is cut at the new paper edges
    if (image)
        FitWorkImage(*image, false);
    // Only the composite's resize decides the result.
    const bool ok = composite_.Resize(std::max(width, 1), std::max(height, 1));
    host_.UpdateScrollRanges();
    return ok;
}

bool TPaper::InitPaper(const std::string &paperName, TFlowImage &image, int32_t dpi, int32_t layerWidth, int32_t layerHeight,
                       int32_t paperWidth, int32_t paperHeight)
{
    return SetUpPaper(paperName, image, dpi, layerWidth, layerHeight, paperWidth, paperHeight, {});
}

bool TPaper::SetUpPaper(const std::string &paperName, TFlowImage &image, int32_t dpi, int32_t layerWidth, int32_t layerHeight,
                        int32_t paperWidth, int32_t paperHeight, const std::function<void()> &afterNewPaper)
{
    // The paper size comes first, so the first layer is added to a stack already sized. Any
    // failure returns false before initialised is set.
    WaitCursor wait(host_);
    name = paperName;
    resolution = dpi;
    if (!SetPaperSize(&image, paperWidth, paperHeight))
        return false;
    const bool current = UsesCurrentEngine();
    const int mode = current ? kNormalMode : 0;
    // The current engine gets a layer of the given layer size in normal mode; the legacy engine
    // gets a paper-sized layer in mode 0. The new layer must land at index 0.
    if (layers_->AddLayer(0, current ? layerWidth : paperWidth, current ? layerHeight : paperHeight, mode, !current, 255, true) != 0)
        return false;
    layers_->NameFromCounter(0, 1);
    // Cleared: the mode's new-layer colour, transparent with the current engine.
    const uint32_t fill = LayerParam(mode).fillColour & 0x00FFFFFF;
    layers_->At(0)->Image()->SetEveryTile(current ? fill : fill | 0xFF000000);
    // The setup fails when the work image cannot be made to hold layer 0.
    if (!SelectLayer(image, 0))
        return false;
    gradation.SetGeometryPixels(0, 0, float(paperWidth), 0);
    // The new-paper packet is recorded before afterNewPaper runs and the session start after it,
    // so whatever the callback records falls between them.
    events_->RecordNewPaper({paperWidth, paperHeight, dpi, layerHeight, layerWidth});
    if (afterNewPaper)
        afterNewPaper();
    events_->RecordSessionStart(events::CurrentUtcTime());
    initialised = true;
    RecomposeAll();
    return true;
}

bool TPaper::InitPaperWithSelection(const std::string &paperName, TFlowImage &image, int32_t width, int32_t height)
{
    // The selection exists before InitPaper, whose SetPaperSize resizes it. A failed creation
    // returns false before the paper is touched; the resolution passed is 0.
    selection_ = TSelectMng::Create(width, height);
    return selection_ && InitPaper(paperName, image, 0, width, height, width, height);
}

bool TPaper::PrepareWorkImage(TFlowImage &image, int32_t index, bool force)
{
    const CLayerData *layer = layers_->At(index);
    // False both when the index has no layer and when nothing was reloaded.
    return layer && image.Prepare(*layer, index, force);
}

bool TPaper::SelectLayer(TFlowImage &image, int32_t index)
{
    CLayerData *layer = layers_->At(index);
    if (!layer)
        return false;
    // The active index is set and the windows refreshed before the work image is loaded. When
    // PrepareWorkImage reloads nothing (the layer is already loaded, or a resize failed), Reload
    // copies the pixels in anyway. The result checks that the work image ended up holding this
    // layer.
    layers_->SetActive(index);
    host_.RefreshLayerWindow();
    host_.RefreshSelectionWindow();
    // Afterwards the work image always holds the active layer.
    if (!PrepareWorkImage(image, index, false))
        image.Reload(*layer, index);
    return image.loadedLayer == index;
}

void TPaper::SetPaperColour(uint32_t colour, bool record)
{
    // The command is recorded and the attribute record pushed before the colour changes. Only the
    // colour bits are kept, so alpha never reaches the record or paperColour_.
    if (record) {
        events_->RecordDocumentCommand<events::PacketId::SetPaperColor>({colour & 0x00FFFFFF});
        if (undo_)
            Pushed(undo_->PushAttributeRecord(nullptr, UndoKind::PaperColour));
    }
    SetPaperColour(colour);
    if (record)
        SetModified(true);
}

void TPaper::SetPaperColour(uint32_t colour)
{
    paperColour_ = colour & 0x00FFFFFF;
    RecomposeAll();
}

// With the shared manager the layer index is ignored. Without it, the layer's own history answers,
// and an index with no layer gives false.
bool TPaper::CanUndo(int32_t layerIndex) const
{
    if (undo_)
        return undo_->CanUndo();
    const CLayerData *layer = layers_->At(layerIndex);
    return layer && layer->CanUndo();
}

bool TPaper::CanRedo(int32_t layerIndex) const
{
    if (undo_)
        return undo_->CanRedo();
    const CLayerData *layer = layers_->At(layerIndex);
    return layer && layer->CanRedo();
}

bool TPaper::Undo(TFlowImage &image, int32_t &layerIndex, SEdgeRect &rect) { return Step(image, true, layerIndex, rect); }
bool TPaper::Redo(TFlowImage &image, int32_t &layerIndex, SEdgeRect &rect) { return Step(image, false, layerIndex, rect); }

bool TPaper::Step(TFlowImage &image, bool undoing, int32_t &layerIndex, SEdgeRect &rect)
{
    // In the legacy branch this check is true only when the layer exists, so the layer
    // dereferenced below is present.
    if (!(undoing ? CanUndo(layerIndex) : CanRedo(layerIndex)))
        return false;
    WaitCursor wait(host_);
    if (!undo_) {
        // The legacy engine: the layer's own history, region records only.
        CLayerData &layer = *layers_->At(layerIndex);
        SExtent restored;
        const bool ok = undoing ? layer.Undo()->UndoRegion(*layer.Image(), restored) : layer.Undo()->RedoRegion(*layer.Image(), restored);
        // Converted even when the step failed; the refresh runs only on success.
        rect = ToEdge(restored);
        if (ok)
            RefreshAfterStep(image, UndoKind::LayerOwnRegion, layerIndex, rect);
        return ok;
    }
    const bool recording = Recording();
    // The recorder is checked against the history's count before the step. For an undo it may have
    // the history trimmed and gets the new count back through the callback.
    if (recording && undoing)
        events_->CheckBeforeUndo(size_t(undo_->UndoCount()), [this] {
            undo_->Trim();
            return size_t(undo_->UndoCount());
        });
    else if (recording)
        events_->CheckBeforeRedo(size_t(undo_->RedoCount()));
    UndoKind kind{};
    const bool ok = undoing ? layers_->UndoStep(*undo_, layerIndex, kind, rect) : layers_->RedoStep(*undo_, layerIndex, kind, rect);
    if (!ok) {
        if (recording && !undo_->CanUndo() && !undo_->CanRedo())
            events_->ClearUndo(); // the history went with the failed record
        return false;
    }
    // The pixels are restored whatever the recorder says, so the refresh always runs.
    const bool stepped = !recording || (undoing ? events_->UndoStep() : events_->RedoStep());
    // A recorder failure only warns: the pixels stay restored, the refresh still runs, and the
    // caller gets false.
    if (!stepped)
        host_.Messages().Warning(undoing ? kUndoEventFailed : kRedoEventFailed);
    // A structure step can remove layers: with three layers an index of 5 becomes 2, and with no
    // layers max(0, -1) keeps it at 0.
    layerIndex = std::clamp(layerIndex, 0, std::max(0, LastLayerIndex()));
    RefreshAfterStep(image, kind, layerIndex, rect);
    return stepped;
}

void TPaper::RefreshAfterStep(TFlowImage &image, UndoKind kind, int32_t layerIndex, SEdgeRect rect)
{
    // A working copy; the mask and layer-list branches below rewrite it before the final
    // layer-window check.
    uint16_t flags = UndoFlagsOf(int(kind));
    if (flags & UndoFlag::WholeCanvas) {
        // Whole-canvas steps fit the work image, force a reload of the active layer, recompose and
        // refresh every window, then return without the per-layer steps below.
        FitWorkImage(image, false);
        PrepareWorkImage(image, layerIndex, true);
        RecomposeAll();
        if (flags & UndoFlag::CanvasSizeChanged)
            host_.UpdateScrollRanges();
        host_.RefreshLayerWindow();
        host_.RefreshSelectionWindow();
        host_.RefreshPreviewWindow();
        host_.UpdateTitle();
        // Masks are not cut to the new paper: a selection moved off the paper and back, or
        // undone across a crop, must come back whole.
        if (flags & UndoFlag::ClipMasksToPaper)
            host_.InvalidateAll();
        return;
    }
    // A step on another layer makes that layer active, unless the kind keeps the current one.
    if (layerIndex != ActiveLayerIndex() && !(flags & UndoFlag::KeepActiveLayer))
        SelectLayer(image, layerIndex);
    CLayerData *active = ActiveLayer();
    if ((flags & UndoFlag::RefreshActiveImage) && active && active->Image())
        rect = {0, 0, active->Image()->Width(), active->Image()->Height()};
    // Only the changed rectangle is copied back into the work image, at the same coordinates. This
    // is skipped when the step was on a layer that is still not active.
    if (active && layerIndex == ActiveLayerIndex() && !(flags & UndoFlag::KeepWorkImage)) {
        const SExtent changed = ToExtent(rect);
        active->Image()->DrawInto(image.colour, {changed.x, changed.y}, 255, false, changed);
        image.coverage.Fill(0);
    }
    if (flags & UndoFlag::MasksChanged) {
        // With a layer-window refresh due, the mask flag is dropped so the pixel refresh below
        // still runs. Otherwise the whole view is invalidated and the pixel refresh is skipped.
        if (flags & UndoFlag::RefreshLayerWindow)
            flags &= uint16_t(~UndoFlag::MasksChanged);
        else
            host_.InvalidateAll();
        host_.RefreshSelectionWindow();
    }
    if (!(flags & UndoFlag::MasksChanged)) {
        const CLayerData *layer = layers_->At(layerIndex);
        const UndoType type = UndoTypeOf(int(kind));
        if (!(flags & UndoFlag::NoPixelRefresh) && (type == UndoType::Structure || type == UndoType::Transform)) {
            // A layer came, went, was replaced or turned whole (a flip moves its window on the
            // paper; the visible-layer forms change every visible layer): the picture is
            // composed again everywhere.
            RecomposeAll();
        } else if (!(flags & UndoFlag::NoPixelRefresh) && layer) {
            // Either only the layer's changed tiles are shown, or the rectangle moved back by the
            // layer's offset: with offsetX 10, left 50 and right 80 become 40 and 70.
            if (flags & UndoFlag::RefreshChangedTiles)
                ShowLayerTiles(layerIndex, nullptr, true);
            else
                ShowLayerRect(layerIndex, {rect.left - layer->offsetX, rect.top - layer->offsetY, rect.right - layer->offsetX,
                                           rect.bottom - layer->offsetY});
        }
        // A changed layer list always ends in a layer-window refresh.
        if (flags & UndoFlag::LayerListChanged)
            flags |= UndoFlag::RefreshLayerWindow;
    }
    if (flags & UndoFlag::RefreshLayerWindow)
        host_.RefreshLayerWindow();
}

bool TPaper::ClearUndo()
{
    // Always true; the recorder's history is cleared only while it records.
    if (undo_)
        undo_->ClearAll();
    if (events_->IsRecording())
        events_->ClearUndo();
    return true;
}

void TPaper::ForgetHistory()
{
    // The layers' own histories go first, then the shared one and the recorder's.
    for (int32_t i = 0; i < layers_->Count(); ++i)
        if (CUndoMngr *own = layers_->At(i)->Undo())
            own->ClearAll();
    ClearUndo();
}

bool TPaper::PushRegionUndo(int32_t layerIndex, SExtent rect, UndoKind kind)
{
    CLayerData *layer = layers_->At(layerIndex);
    if (!layer || !layer->Image())
        return false;
    // With the shared manager the push goes through Pushed, which keeps the recorder in step. A
    // push to the layer's own history has no recorder bookkeeping.
    if (undo_)
        return Pushed(undo_->PushRegionRecord(*layer, rect, kind));
    return layer->Undo() && layer->Undo()->PushRegion(layerIndex, *layer, kind, rect, *layer->Image());
}

bool TPaper::SetUndoCount(int32_t undoCount)
{
    if (!undo_)
        return false;
    // The ring is resized first; on failure a warning is shown and the manager's counts stay as
    // they were.
    if (!events_->ResizeRing(undoCount)) {
        host_.Messages().Warning(kUndoCountFailed);
        return false;
    }
    undoCount_ = undoCount;
    undo_->SetCounts(undoCount, undoCount);
    return true;
}

int64_t TPaper::UndoMemory() const { return undo_ ? undo_->MemoryUsed() : layers_->UndoMemory(); }

int64_t TPaper::MemoryEstimate(int64_t &layerBytes, int64_t &undoBytes) const
{
    layerBytes = layers_->MemoryUse();
    undoBytes = UndoMemory();
    // Cast before multiplying: at 20000x20000 the product times 9 is 3.6 billion, beyond int32.
    return int64_t(width_) * height_ * 9 + layerBytes + composite_.ByteSize() + masks_->MemoryUse() + undoBytes;
}

namespace {

// Pressure is a fraction of the full press; anything else (a confused tablet driver, a damaged
// recording) would size dabs without bound.
float UsablePressure(float pressure) { return pressure > 0 ? std::min(pressure, 1.0f) : 0.0f; }

} // namespace

bool TPaper::BeginStroke(TFlowImage &image, TStroke &pen, StrokeTrack &track, float x, float y, float pressure, bool record,
                         StrokeStart form)
{
    // Clamped to 0..1 before it is recorded or used.
    pressure = UsablePressure(pressure);
    const int32_t layer = ActiveLayerIndex();
    if (!LayerAt(layer))
        return false;
    // The recorder writes the pen's target layer into the stroke's begin packet.
    pen.SetLayerIndex(layer);
    // The begin packet is recorded only after the pen holds the target layer.
    if (record)
        events_->BeginStroke(x, y, pressure);
    // Reloads only when the work image holds another layer or is too small; the renderer's scratch
    // is then reset for the new stroke.
    PrepareWorkImage(image, layer, false);
    track.Start(x, y, form);
    rendererScratch = {};
    host_.SetStrokeInProgress(true);
    host_.SetPointCounter(0);
    // Kept until EndStroke clears it on every return path.
    strokeImage_ = &image;
    return true;
}

void TPaper::AddStrokePoint(TFlowImage &image, const TStroke &pen, StrokeTrack &track, float x, float y, float pressure,
                            bool record)
{
    pressure = UsablePressure(pressure);
    if (record)
        events_->AddStrokeSample(x, y, pressure);
    host_.SetPointCounter(host_.PointCounter() + 1);
    track.AddSample(x, y, pressure, pen.noSmoothing());
    // Reset before the renderer runs so it can report the area it changed. When it reports
    // nothing, the segment extent set by MarkSegment is shown instead.
    track.changed.reset();
    // Without a renderer the samples are tracked but nothing is drawn.
    if (renderer_) {
        StrokeSurface surface = SurfaceFor(pen);
        renderer_(surface, image, pen, track);
    }
    track.MarkSegment(pen.maxRadius());
    // The layer itself changes only when the stroke ends, and its thumbnail with it.
    const SExtent changed = track.changed.value_or(track.SegmentExtent());
    if (changed.width > 0 && changed.height > 0)
        ShowLayerRect(pen.layerIndex(), ToEdge(changed), false);
}

bool TPaper::EndStroke(TFlowImage &image, const TStroke &pen, const StrokeTrack &track, SExtent &rect, bool record)
{
    // Clears strokeImage_ and the in-progress flag on every return, including the early one.
    struct StrokeOver {
        TPaper &paper;
        ~StrokeOver()
        {
            paper.strokeImage_ = nullptr;
            paper.host_.SetStrokeInProgress(false);
        }
    } over{*this};
    CLayerData *layer = LayerAt(pen.layerIndex());
    if (!layer || !layer->Image())
        return false;
    // The stroke in layer coordinates, and the part of it the layer can hold.
    SExtent drawn{};
    if (!track.StrokeEmpty()) {
        drawn = track.StrokeExtent();
        drawn.x += layer->offsetX;
        drawn.y += layer->offsetY;
    }
    // A stroke that misses the layer is still a step, with a record of nothing, as a click is.
    rect = drawn;
    // Clipped to the layer's image. A stroke wholly outside gives an empty rect, which still gets
    // an undo record.
    if (!ClipToImage(rect, layer->Image()->Width(), layer->Image()->Height()))
        rect = {};
    if (record) {
        events_->EndStroke(); // closes the step before the undo record, which the step matches
        PushRegionUndo(pen.layerIndex(), rect, UndoKind::Stroke); // the layer still holds the pixels from before
    }
    // Committed with or without a record: the work image holds the only copy of the stroke.
    const bool committed = rect.width <= 0 || image.CommitRect(*layer, rect);
    // Coverage is cleared over the unclipped extent, so the part beyond the layer is emptied too.
    if (PenKindOf(pen.kind()).drawsCoverage && drawn.width > 0)
        image.ClearCoverage(drawn);
    if (!track.StrokeEmpty()) {
        // What was shown of the stroke beyond the layer goes: the picture is composed again
        // without the work image where the stroke was drawn (inside the layer it already shows
        // what the layer now holds).
        strokeImage_ = nullptr;
        // Recomposed only when clipping cut the stroke, since only then was something shown that
        // the layer does not hold.
        if (rect.x != drawn.x || rect.y != drawn.y || rect.width != drawn.width || rect.height != drawn.height)
            Recompose(ToEdge(track.StrokeExtent()));
        UpdateThumbnails(false, pen.layerIndex(), ToEdge(track.StrokeExtent()));
    }
    // An empty rect counts as committed.
    return committed;
}

StrokeSurface TPaper::SurfaceFor(const TStroke &pen)
{
    return SurfaceFor(pen.layerIndex());
}

StrokeSurface TPaper::SurfaceFor(int32_t layerIndex)
{
    StrokeSurface surface;
    // For an index with no layer, the layer fields keep their defaults and hasLayer stays unset.
    if (const CLayerData *layer = LayerAt(layerIndex)) {
        surface.hasLayer = true;
        surface.layerPixels = layer->Image();
        surface.layerMode = layer->Mode();
        surface.protectTransparency = layer->protectTransparency;
    }
    // The mask and its origin are passed only with at least one layer, the selection enabled and a
    // valid current mask image.
    if (LayerCount() > 0 && selectionEnabled) {
        const CMaskData *mask = masks_->Current();
        if (mask && mask->Image() && mask->Image()->IsValid()) {
            surface.mask = mask->Image();
            surface.maskX = mask->ox;
            surface.maskY = mask->oy;
        }
    }
    surface.sources = &sources_;
    surface.legacy = !UsesCurrentEngine();
    surface.scratch = &rendererScratch;
    return surface;
}

void TPaper::SetDabEngine(DabEngine engine, DabRenderer renderer)
{
    engine_ = engine;
    renderer_ = renderer;
    // Any engine but the current one drops the shared manager, so undo falls back to the layers'
    // own histories.
    if (engine != DabEngine::Current)
        undo_.reset();
}

void TPaper::RestoreCurrentEngine(TFlowImage &image)
{
    // The selection goes and a fresh shared manager replaces any history. Every layer, and the
    // work image if valid, is made fully opaque.
    engine_ = DabEngine::Current;
    selection_.reset();
    undo_ = std::make_unique<CUndoMngrEx>();
    undo_->SetMessageHost(host_.Messages());
    undo_->Create(this, CUndoMngrEx::kSlack, undoCount_, undoCount_, layers_.get());
    layers_->DropUndoHistories();
    for (int32_t i = 0; i < layers_->Count(); ++i)
        layers_->At(i)->SetAlphaOfWholeImage(255);
    if (image.colour.IsValid())
        image.colour.SetAlpha(255);
}

uint8_t TPaper::SelectionFlags() const
{
    return uint8_t((selectionVisible ? kSelectionVisible : 0) | (selectionEnabled ? kSelectionEnabled : 0));
}

void TPaper::SetSelectionFlags(uint8_t flags)
{
    selectionVisible = (flags & kSelectionVisible) != 0;
    selectionEnabled = (flags & kSelectionEnabled) != 0;
    // Changing either flag redraws the whole view.
    host_.InvalidateAll();
}

std::unique_ptr<CLayerMngr> TPaper::ExchangeLayerStack(std::unique_ptr<CLayerMngr> stack)
{
    // A null stack is returned as is and nothing changes.
    if (!stack)
        return stack;
    std::swap(layers_, stack);
    layers_->SetMessageHost(host_.Messages());
    // The shared history is pointed at the new stack before the paper takes its size. The work
    // image is not fitted here, since nullptr is passed; the caller receives the old stack.
    if (undo_)
        undo_->ReplaceLayerManager(layers_.get());
    SetPaperSize(nullptr, layers_->PaperWidth(), layers_->PaperHeight());
    return stack;
}

std::unique_ptr<CMaskMngr> TPaper::ExchangeMasks(std::unique_ptr<CMaskMngr> masks)
{
    // A null argument leaves the masks in place and is returned.
    if (masks) {
        std::swap(masks_, masks);
        masks_->SetMessageHost(host_.Messages());
    }
    return masks;
}

bool TPaper::RotateCanvas(bool clockwise)
{
    // Every layer is turned before any is replaced, so a failure changes nothing.
    std::vector<std::unique_ptr<CLayerData>> turned;
    for (int32_t i = 0; i < layers_->Count(); ++i) {
        auto layer = TurnLayerWithCanvas(*layers_->At(i), clockwise);
        if (!layer)
            return false;
        turned.push_back(std::move(layer));
    }
    for (int32_t i = 0; i < layers_->Count(); ++i)
        layers_->Replace(i, std::move(turned[size_t(i)]));
    // The canvas has turned a quarter, so width and height swap.
    SetPaperSize(nullptr, height_, width_);
    return true;
}

} // namespace pv
