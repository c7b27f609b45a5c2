// TPaper: one open picture — the layer stack, the masks, the undo history and the images that
// show it — and the operations every change goes through. Operations with the record flag
// set (the user did it) also keep the history; without it they only change the picture.
//
// The display images join the paper in their own step; until then the paper repaints
// through its host.
#pragma once

#include "document/CLayerMngr.h"
#include "document/CUndoMngrEx.h"
#include "document/LayerDragCache.h"
#include "document/LayerFigures.h"
#include "document/LayerPlacement.h"
#include "document/PaperHost.h"
#include "document/PaperView.h"
#include "document/TFlowImage.h"
#include "document/UndoPaper.h"
#include "events/CEventMngr.h"
#include "filters/FilterCalls.h"
#include "raster/CScaleImage.h"
#include "raster/TTC.h"
#include "selection/AntDrawing.h"
#include "selection/CAntPoints.h"
#include "selection/CMaskMngr.h"
#include "selection/ColorRangeRecord.h"
#include "selection/TSelectMng.h"
#include "tools/CFillMngr.h"
#include "tools/CGradation.h"
#include "tools/CToneMngr.h"
#include "tools/PipelineSources.h"
#include "tools/StrokeSurface.h"
#include "tools/StrokeTrack.h"
#include "tools/TStroke.h"
#include "tools/TextLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace pv {

// The options the bucket and the magic wand keep: the range t (1..500; the fill's tolerance is
// 2·t²), whether the displayed image is the target instead of the active layer, and whether the
// region's outline is softened.
struct SeedFillOptions {
    static constexpr int32_t kMinRange = 1, kMaxRange = 500;
    int32_t range = 10;
    bool displayedImage = false;
    bool antiAlias = false;
};

// Which dab renderer draws strokes: the current one, or the one that replays the oldest
// event files (no undo while it is in use).
enum class DabEngine { Current, Legacy };

// The text tool's two ways with a text (its sub-modes): painted into the layer with the pen, or
// combined into the selection.
enum class TextMode { Layer = 0, Selection = 1 };

// What the text window shows while it previews: the paper rectangle the text covers and that
// part of the displayed picture with the text painted on it.
struct TextPreview {
    SEdgeRect rect;
    std::unique_ptr<TMTC> pixels;
};

// What the window copies to show a paper rectangle: from the composite (whole-pixel
// stretching, done by the window) or from the view image, which the paper has just rendered.
struct PaintJob {
    enum class Source { Nothing, Composite, ViewImage } source = Source::Nothing;
    SEdgeRect paper;  // the clipped paper rectangle (composite source)
    SEdgeRect window; // where it lands in the window
};

class TPaper : public UndoPaper {
public:
    static constexpr const char *kEventFixed = "ｲﾍﾞﾝﾄ状態の問題を修正しました!";
    static constexpr const char *kEventProblem = "ｲﾍﾞﾝﾄ記録に問題が検出されました!";
    static constexpr const char *kUndoCountFailed = "ｱﾝﾄﾞｩ回数の変更に失敗しました!";

    static constexpr const char *kUndoEventFailed = "failed to undo event!";
    static constexpr const char *kRedoEventFailed = "failed to redo event!";

    // Null when a part of the paper cannot be made: a paper never runs without its masks or
    // its recorder. The pen is the application's; the recorder reads it for pen state.
    static std::unique_ptr<TPaper> CreatePaper(PaperHost &host, int32_t undoCount, const TStroke &pen,
                                               events::RecorderOptions recorder = {});
    ~TPaper() override;
    TPaper(const TPaper &) = delete;
    TPaper &operator=(const TPaper &) = delete;

    std::string name;
    int32_t resolution = 0;
    bool eventDataInvalid = false;
    bool locked = false;
    bool initialised = false;
    bool gridVisible = false;
    int32_t gridX = 25, gridY = 25;
    CGradation gradation;

    // A new empty picture: one cleared layer, named and active, loaded into the work image.
    bool InitPaper(const std::string &paperName, TFlowImage &image, int32_t dpi, int32_t layerWidth, int32_t layerHeight,
                   int32_t paperWidth, int32_t paperHeight);
    // The legacy selection slots for width x height, then a new picture of that size.
    bool InitPaperWithSelection(const std::string &paperName, TFlowImage &image, int32_t width, int32_t height);
    TSelectMng *Selection() const { return selection_.get(); }
    // The paper size, given to the layers, the masks, the composite and the work image.
    bool SetPaperSize(TFlowImage *image, int32_t width, int32_t height);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    CLayerMngr &Layers() const { return *layers_; }
    int32_t LayerCount() const { return layers_->Count(); }
    int32_t LastLayerIndex() const { return layers_->LastIndex(); }
    int32_t ActiveLayerIndex() const { return layers_->Active(); }
    CLayerData *LayerAt(int32_t i) const { return layers_->At(i); }
    CLayerData *ActiveLayer() const { return layers_->At(layers_->Active()); }
    bool SelectLayer(TFlowImage &image, int32_t index);
    bool PrepareWorkImage(TFlowImage &image, int32_t index, bool force);
    bool FitWorkImage(TFlowImage &image, bool exact) { return image.Fit(*layers_, exact); }
    const TTC &Composite() const { return composite_; }
    // The threads the paper's window gives it, for work on the paper's behalf.
    const Workers &Pool() const { return host_.Pool(); }

    // ---- display
    PaperView view;
    // The composite rebuilt in a paper rectangle: paper colour, visible layers, the live
    // stroke of the work image, the grid.
    void Recompose(SEdgeRect rect, bool withGrid = true);
    void RecomposeAll(bool withGrid = true);
    void RedrawGrid();
    void SetGrid(bool visible, int32_t spacingX, bool redraw, int32_t spacingY);
    // Recompose and repaint a paper rectangle for a layer's change, with the paper's thumbnail
    // and (unless asked not to) the layer's.
    void ShowLayerRect(int32_t layer, SEdgeRect rect, bool withLayerThumbnail = true);
    // The same for every tile of the layer changed since it was last shown.
    void ShowLayerTiles(int32_t layer, const SEdgeRect *clip, bool updateThumbnails);
    void UpdateThumbnails(bool onlyPaper, int32_t layer, SEdgeRect rect);
    // What to copy to show a paper rectangle in a client area of that size; the view image
    // is rendered first where the view needs it.
    PaintJob PaintRect(SEdgeRect rect, int32_t clientW, int32_t clientH);
    // Renders the whole view image when the view uses it; false when it does not.
    bool RefreshViewImage(int32_t clientW, int32_t clientH);
    // After a change of zoom, angle, centre or window size: the view image made again when
    // asked, then the whole window repainted.
    void ShowChanges(int32_t clientW, int32_t clientH, bool reRender);
    // What a full repaint copies: the whole composite, or the whole view image.
    PaintJob PaintWindow(int32_t clientW, int32_t clientH);
    const TTC &ViewImage() const { return viewImage_; }
    TMTC &PaperThumbnail() { return thumbnail_; }
    std::string Title() const;

    void SetModified(bool modified) { host_.SetModified(modified); }
    void SetPaperColour(uint32_t colour, bool record);

    // Undo and redo of the newest record; layerIndex is the layer to act on and then the one
    // the record concerned, rect the changed rectangle.
    bool Undo(TFlowImage &image, int32_t &layerIndex, SEdgeRect &rect);
    bool Redo(TFlowImage &image, int32_t &layerIndex, SEdgeRect &rect);
    bool CanUndo(int32_t layerIndex) const;
    bool CanRedo(int32_t layerIndex) const;
    bool UndoEnabled() const { return undo_ && undo_->Enabled(); }
    events::CEventMngr &Events() const { return *events_; }
    bool Recording() const { return events_->IsRecording() && events_->HasData(); }
    CUndoMngrEx *UndoManager() const { return undo_.get(); }
    bool ClearUndo();
    // After an operation that could not keep a record: every history goes.
    void ForgetHistory();
    bool PushRegionUndo(int32_t layerIndex, SExtent rect, UndoKind kind);
    bool SetUndoCount(int32_t undoCount);
    int32_t UndoCount() const { return undoCount_; }
    int64_t UndoMemory() const;
    // Everything the picture holds in memory: paper-size images, layers, masks, history.
    int64_t MemoryEstimate(int64_t &layerBytes, int64_t &undoBytes) const;

    // A stroke on the active layer, in paper coordinates. Between begin and end only the work
    // image changes; the end commits the stroke's rectangle into the layer (with record, after
    // pushing the layer's pixels from before the stroke) and returns it in layer coordinates.
    bool BeginStroke(TFlowImage &image, TStroke &pen, StrokeTrack &track, float x, float y, float pressure, bool record,
                     StrokeStart form = StrokeStart::Current);
    void AddStrokePoint(TFlowImage &image, const TStroke &pen, StrokeTrack &track, float x, float y, float pressure,
                        bool record);
    bool EndStroke(TFlowImage &image, const TStroke &pen, const StrokeTrack &track, SExtent &rect, bool record);

    bool UsesCurrentEngine() const { return engine_ == DabEngine::Current; }
    // Leaving the current engine ends the paper's own history.
    void SetDabEngine(DabEngine engine, DabRenderer renderer);
    DabRenderer Renderer() const { return renderer_; }
    // The window's message host, through which the paper and its parts speak.
    MessageHost &Messages() const { return host_.Messages(); }
    // What the renderer sees of this paper for a stroke of the pen (on its target layer, or
    // on the given one).
    StrokeSurface SurfaceFor(const TStroke &pen);
    StrokeSurface SurfaceFor(int32_t layerIndex);
    // After a replay with the legacy engine: a fresh history and fully opaque layers.
    void RestoreCurrentEngine(TFlowImage &image);

    // ---- selections (PaperSelections.cpp). Shapes and seeds are in paper coordinates; each
    // operation combines its region into the current mask by the mode, and with record writes
    // its event and then pushes the replaced mask for undo.
    bool SelectShape(Figure figure, SFillPoint a, SFillPoint b, MaskMode mode, bool record);
    bool SelectPolygon(std::span<const SPoint> points, MaskMode mode, bool record);
    bool SelectByWand(SPoint seed, const SeedFillOptions &options, MaskMode mode, bool record);
    // A region laid at a paper position combined into the current mask; when the mask changed,
    // recordEvent (when given) writes the event and the replaced mask is pushed for undo.
    bool CombineSelection(const TChannel &region, SPoint origin, MaskMode mode,
                          const std::function<void()> &recordEvent = {});
    // A selection-list command with its arguments as its event carries them (the 4-byte
    // forms use the two indices only): false when it changed nothing.
    bool MaskCommand(events::PacketId id, const events::IndexPairValuesRecord &args, bool record);
    bool RenameSelection(int32_t index, const std::string &name, bool record);
    // The values of a mask (the current one when maskIndex is negative) become the layer's alpha.
    bool SelectionToLayerAlpha(TFlowImage &image, int32_t layerIndex, int32_t maskIndex, bool record);
    static constexpr int32_t kMaxInflateSteps = 32;
    // The colour-range selection: the entries applied over the whole target replace the current
    // mask when some pixel comes out above 1; otherwise nothing changes.
    bool ColorRangeSelect(std::span<const SColorRangeEntry> entries, ColorRangeTarget target, bool record);
    // The selection's outline as the window draws it: the device pixels inside clip for a
    // client area of that size (shifted by `shift` window pixels while the selection is
    // dragged), and one animation tick.
    std::vector<SAntPixel> AntPixels(int32_t clientW, int32_t clientH, SEdgeRect clip, SPoint shift = {}) const;
    bool HasAnts() const { return ants_.HasOutline(); }
    void AdvanceAnts() { ants_.Advance(); }
    // The visible layers over the paper colour, at paper size.
    bool ComposeVisible(TMTC &into) const;

    // ---- a layer dragged across the window (PaperLayerDrag.cpp). The cache is made for the
    // window as it shows the paper now (false, leaving it empty, when nothing of the paper
    // shows or memory runs short); each drag step then composes only the dragged layer and
    // those above it over what lies below, and shows it. A cache made for another view or
    // window size is made again first; without one every layer is composed.
    bool PrepareLayerDrag(int32_t layer, int32_t clientW, int32_t clientH, LayerDragCache &cache) const;
    void ShowLayerDrag(int32_t layer, int32_t clientW, int32_t clientH, LayerDragCache &cache);

    // ---- fills of the active layer through the pen (PaperFills.cpp), recorded after they
    // succeed. A seed fill's channel, or a recorded one, is painted like a pencil's coverage.
    bool BucketFill(TFlowImage &image, const TStroke &pen, SPoint seed, const SeedFillOptions &options, bool record);
    bool FillShape(TFlowImage &image, const TStroke &pen, Figure figure, SFillPoint a, SFillPoint b, bool record);
    bool FillPolygon(TFlowImage &image, const TStroke &pen, std::span<const SPoint> points, bool record);
    // The whole layer filled with a colour through the selection.
    bool FillLayer(TFlowImage &image, const TStroke &pen, uint32_t colour, bool record);
    // The gradation's points set from start to end (paper coordinates) and the whole layer
    // filled with its colours through the selection, whatever the pen; false while the
    // gradation has no ramp.
    bool FillGradation(TFlowImage &image, const TStroke &pen, SFillPoint start, SFillPoint end, bool record);
    // The selected pixels made transparent (only when the selection has content).
    bool EraseSelection(TFlowImage &image, const TStroke &pen, bool record);
    // Paints a coverage channel in layer coordinates (its non-zero box given) into the layer
    // through the pen's pipeline; with recordEvent, the event is written and the layer's
    // pixels pushed for undo (as a record of the kind) before they change.
    bool PaintChannel(TFlowImage &image, const TStroke &pen, int32_t layerIndex, const TChannel &coverage, SEdgeRect box,
                      const std::function<void()> &recordEvent = {}, UndoKind kind = UndoKind::Fill);

    // ---- the text tool (PaperText.cpp). The text is laid out on the active layer, which
    // becomes the pen's target, into the work image's coverage channel, and the channel is
    // cleared again afterwards. Glyphs that could not be drawn are gathered in errors for the
    // caller to tell of once.
    static constexpr const char *kTextTooLong = "文字数が多すぎます！";
    // The text painted into the layer, or combined into the current mask by the combination
    // mode (the selection then shown and enabled); with record, recorded with the font and the
    // text, and the old pixels or the replaced mask pushed for undo. A text too long for its
    // event is refused with kTextTooLong before anything happens; false also when no glyph
    // was drawn.
    bool DrawText(TFlowImage &image, TStroke &pen, const GlyphSource &font, const events::FontRecord &fontRecord,
                  const TextLayoutInput &input, TextMode mode, MaskMode combine, bool record, GlyphErrors &errors);
    // The text painted over the composite with the pen's colour operation, the effective
    // density and the plain mix, leaving the layer and the history alone; nothing when no
    // glyph lands on the paper.
    std::optional<TextPreview> PreviewText(TFlowImage &image, const TStroke &pen, const GlyphSource &font,
                                           const TextLayoutInput &input, GlyphErrors &errors);
    // A text's coverage in the layer's image coordinates (its non-zero box given) used as the
    // mode says; with recordEvent, recorded and pushed for undo. Playback uses it directly.
    bool ApplyTextCoverage(TFlowImage &image, const TStroke &pen, int32_t layerIndex, const TChannel &coverage,
                           SEdgeRect box, TextMode mode, MaskMode combine, const std::function<void()> &recordEvent = {});

    // ---- the layer stack (PaperLayerStack.cpp). New layers are selected, named from the
    // default-name counter (or the name given) and filled with their mode's colour (or the
    // colour given). Each returns false (or -1) and records nothing when it cannot be done.
    static constexpr int kMergeRule = 3, kOlderMergeRule = 0;
    int32_t AddLayer(TFlowImage &image, int32_t index, int32_t width, int32_t height, int mode, uint8_t opacity, bool visible,
                     bool record);
    int32_t AddLayerNamed(TFlowImage &image, int32_t index, int32_t width, int32_t height, int mode, uint8_t opacity,
                          uint32_t fillColour, const std::string &layerName, bool visible, bool record);
    // A paper-size layer on top, cleared; never recorded (the oldest recordings' replay uses it).
    int32_t AddLayerOnTop(TFlowImage &image, int mode);
    // Refused for the only layer.
    bool DeleteLayer(TFlowImage &image, int32_t index, bool record);
    // The copy goes above the layer and is selected.
    bool DuplicateLayer(TFlowImage &image, int32_t index, bool record);
    bool MoveLayerInStack(TFlowImage &image, int32_t from, int32_t to, bool record);
    // The layer merged into the one below by a merge rule (kMergeRule, or kOlderMergeRule for
    // the older command); the user cannot merge onto a hidden layer.
    bool MergeDown(TFlowImage &image, int32_t index, int rule, bool record);
    bool MergeVisible(TFlowImage &image, bool record);
    // Only for a layer with a hidden area: the layer cut to the paper.
    bool CutOutside(TFlowImage &image, int32_t index, bool record);
    // The layer's pixels inside a selection (maskIndex -1: the current one) copied to a new
    // layer above it; separate takes them out of the layer too.
    bool SelectionToNewLayer(TFlowImage &image, int32_t index, int32_t maskIndex, bool separate, bool record);

    // ---- the canvas (PaperCanvas.cpp). Sizes are 1..kMaxCanvasSide a side. The first three
    // keep the old layer stack for undo; without memory for both the user may go on without
    // undo (not for a crop, which then says it failed).
    static constexpr int32_t kMaxCanvasSide = 10000;
    static constexpr int32_t kMinResolution = 72, kMaxResolution = 600;
    // The old picture placed by the anchor (0-8, down the columns of a 3 x 3 grid); layer
    // option 0 keeps only the names of the layers' attributes beyond mode, opacity and
    // visibility.
    bool ResizeCanvas(TFlowImage &image, int32_t newWidth, int32_t newHeight, int anchor, int layerOption, bool record);
    // Every layer and mask resampled to the new size; option 1 or 2; the older form (replayed
    // from older recordings) reduces by samples.
    bool ResampleImage(TFlowImage &image, int32_t newWidth, int32_t newHeight, int option, bool olderForm, bool record);
    // The picture becomes the rectangle (paper coordinates; it may reach past the paper).
    bool Crop(TFlowImage &image, SEdgeRect rect, bool record);
    bool TurnCanvas(TFlowImage &image, bool clockwise, bool record);
    bool SetResolution(int32_t dpi);

    // ---- pixel operations on a layer (PaperLayerPixels.cpp); each shows "Failed to execute
    // layer command!" when the layer cannot be transformed and then records nothing.
    // A layer may reach past the paper, but not without bound.
    static constexpr int32_t kMaxLayerSide = 30000;
    bool ClearLayer(TFlowImage &image, int32_t index, bool record);
    // Every pixel's alpha becomes the value.
    bool FillLayerAlpha(TFlowImage &image, int32_t index, uint8_t value, bool record);
    // The flips, the half turn, the negative and the alpha inversion (kinds 7-11).
    bool TransformLayer(TFlowImage &image, int32_t index, UndoKind kind, bool record);
    // The same on every visible layer (kinds 12-15).
    bool TransformVisible(TFlowImage &image, UndoKind kind, bool record);
    bool RotateLayer90(TFlowImage &image, int32_t index, bool clockwise, bool record);
    // Free rotation about the paper centre by hundredths of a degree.
    bool RotateLayer(TFlowImage &image, int32_t index, int32_t centidegrees, bool record);
    // The layer's image resampled to the new size.
    bool ScaleLayer(TFlowImage &image, int32_t index, int32_t newWidth, int32_t newHeight, bool record);
    // The layer's content moved by (dx, dy) paper pixels; a layer that would no longer cover the
    // paper is rebuilt larger. With the selection enabled the second form moves it along.
    bool MoveLayer(TFlowImage &image, int32_t index, int32_t dx, int32_t dy, bool record);
    // maskIndex -1: the current selection while it is enabled.
    bool MoveLayerWithSelection(TFlowImage &image, int32_t index, int32_t dx, int32_t dy, int32_t maskIndex, bool record);
    // The selected pixels made transparent (the clipboard has had its copy); maskIndex -1: the
    // current selection.
    bool CutSelection(TFlowImage &image, int32_t index, int32_t maskIndex, bool record);

    // ---- filters (PaperFilters.cpp)
    // The filter from copy (a copy of the layer's image; made here when null) into the layer,
    // within the selection. With record its event is written and the copy goes to the undo
    // history. False, the layer as it was, when the filter did nothing.
    bool ApplyFilter(TFlowImage &image, int32_t index, const filters::FilterCall &call, bool record,
                     std::unique_ptr<CBlockVMTC> copy = nullptr);
    // The layer made the copy again, then the filter from it without record (a dialog's
    // preview); false when the filter did nothing.
    bool PreviewFilter(TFlowImage &image, int32_t index, const filters::FilterCall &call, const CBlockVMTC &copy);
    // The layer made the copy again and shown.
    bool RestoreLayerImage(TFlowImage &image, int32_t index, const CBlockVMTC &copy);

    // ---- images (PaperLayerImages.cpp), each with the layer record that may come with it
    // (null: none) and a layer name (empty: none).
    // A new picture of the image's size (each side cut at 10,000; the paper the record's when
    // given), recorded with the image as its first operation.
    bool InitPaperFromImage(const std::string &paperName, TFlowImage &image, const TMTC &picture, int32_t dpi,
                            const LayerPlacement *placement, const std::string &layerName);
    // The image copied into the layer at (0, 0), cut to the layer.
    bool PasteIntoLayer(TFlowImage &image, int32_t index, const TMTC &picture, const LayerPlacement *placement,
                        const std::string &layerName, bool record);
    // A normal layer on top, large enough for the image and the paper, holding the image.
    int32_t PasteAsNewLayer(TFlowImage &image, const TMTC &picture, const LayerPlacement *placement,
                            const std::string &layerName, bool record);

    // ---- layer attributes (PaperLayerAttributes.cpp); with record each writes its event and
    // pushes the value it replaces before the change. An invalid layer changes nothing.
    bool SetLayerVisible(int32_t index, bool value, bool record);
    bool SetLayerOpacity(int32_t index, uint8_t value, bool record);
    // Modes 0..21.
    bool SetLayerBlendMode(int32_t index, int mode, bool record);
    // The dither's random state starts from the seed.
    bool SetLayerDither(int32_t index, bool on, uint8_t amount, uint32_t seed, bool record);
    // index -1: the active layer; value -1: toggled.
    bool SetLayerProtection(int32_t index, int value, bool record);
    bool RenameLayer(int32_t index, const std::string &newName, bool record);
    // Refused when the layer already is the only one shown.
    bool ShowOnlyLayer(int32_t index, bool record);
    // Refused when nothing would change (every layer already shown, or already hidden).
    bool ShowAllLayers(int32_t index, bool show, bool record);
    bool ToggleAllLayers(int32_t index, bool record);
    // The layer's attributes as the attribute events carry them.
    events::LayerAttrRecord AttributesOf(int32_t index) const;

    // The undo manager's view of the paper.
    uint32_t PaperColour() const override { return paperColour_; }
    void SetPaperColour(uint32_t colour) override;
    CMaskMngr &Masks() override { return *masks_; }
    const CMaskData *CurrentMask() const { return masks_->Current(); }
    uint8_t SelectionFlags() const override;
    void SetSelectionFlags(uint8_t flags) override;
    std::unique_ptr<CLayerMngr> ExchangeLayerStack(std::unique_ptr<CLayerMngr> stack) override;
    std::unique_ptr<CMaskMngr> ExchangeMasks(std::unique_ptr<CMaskMngr> masks) override;
    bool RotateCanvas(bool clockwise) override;
    // The mask list or the current mask changed: the outline is traced again and the
    // selection window follows.
    void MasksChanged() override;

    bool selectionVisible = false;
    bool selectionEnabled = false;
    // The tone list that screens strokes and fills: the application's, or a replay's own while
    // it plays; without one nothing is screened.
    const CToneMngr *toneList = nullptr;
    // What the dab renderer keeps between segments.
    RendererScratch rendererScratch;

private:
    // What the recorder reads of the paper.
    class RecorderView : public events::RecorderSources {
    public:
        explicit RecorderView(const TPaper &paper) : paper_(paper) {}
        MessageHost &Messages() const override { return paper_.Messages(); }
        uint32_t PaperColour() const override { return paper_.PaperColour(); }
        uint16_t ActiveLayerIndex() const override { return uint16_t(paper_.ActiveLayerIndex()); }
        uint16_t ActiveSelectionIndex() const override
        {
            return uint16_t(paper_.selectionBefore_ >= 0 ? paper_.selectionBefore_ : paper_.masks_->CurrentIndex());
        }
        bool SelectionEnabled() const override { return paper_.selectionEnabled; }
        events::GradationPointsRecord GradationPoints() const override;
        events::GradationFormRecord GradationForm() const override;
        events::GradationRamp CurrentGradationRamp() const override;
        std::optional<events::TonePatternSource> CurrentTonePattern() const override;

    private:
        const TPaper &paper_;
        // A bitmap pattern's rows packed for the recorder, kept while the same definition is
        // current so that a prefix does not copy a large tile again.
        mutable uint32_t packedDefinition_ = 0;
        mutable std::vector<uint8_t> packedPixels_;
    };

    // Where the pixel pipeline takes tone values (the tone list) and gradation colours (the
    // paper's gradation, once it has a ramp).
    class PaperSources final : public PipelineSources {
    public:
        explicit PaperSources(const TPaper &paper) : paper_(paper) {}
        bool HasTone() const override { return paper_.toneList && paper_.toneList->HasTone(); }
        uint8_t ToneAt(int32_t x, int32_t y) const override { return paper_.toneList->ValueAt(x, y); }
        bool HasGradation() const override { return paper_.gradation.Ramp().Valid(); }
        uint32_t GradationAt(int32_t x, int32_t y) const override { return paper_.gradation.PixelColourAt(x, y); }

    private:
        const TPaper &paper_;
    };

    TPaper(PaperHost &host, int32_t undoCount, events::RecorderOptions recorder);
    // Keeps the recorder's step ring in line with a push: a new record drops what could have
    // been redone, a failed push took the whole history with it.
    bool Pushed(bool ok);
    void RecordMaskChange(events::PacketId id, const events::IndexPairValuesRecord &args, int32_t selectionBefore,
                          UndoKind kind, int32_t index, std::unique_ptr<CMaskData> replaced, UndoValues values);
    // A figure's rows painted into the active layer through the pen's pipeline.
    bool FillWithPen(TFlowImage &image, const TStroke &pen, CFillMngr &filler, const std::function<void()> &recordEvent,
                     bool gradationFill = false);
    // A whole-stack change: how to build the new stack (and masks), how the masks move, its
    // event and undo kind.
    struct StackChange {
        UndoKind kind{};
        SPoint maskMove{0, 0};
        std::function<std::unique_ptr<CLayerMngr>()> buildStack;
        std::function<std::unique_ptr<CMaskMngr>()> buildMasks;
        std::function<void()> recordEvent;
        // What to say when the stack cannot be built; empty: offer to go on without undo.
        std::string failure;
    };
    bool ReplaceWholeStack(TFlowImage &image, const StackChange &change);
    bool SetUpPaper(const std::string &paperName, TFlowImage &image, int32_t dpi, int32_t layerWidth, int32_t layerHeight,
                    int32_t paperWidth, int32_t paperHeight, const std::function<void()> &afterNewPaper);
    bool RecordLayerImage(events::PacketId id, int32_t index, const TMTC &picture, const LayerPlacement *placement,
                          const std::string &layerName);
    // After a layer's pixels changed in place: thumbnail, work image, composite, layer window.
    void LayerPixelsChanged(TFlowImage &image, int32_t index);
    // The layer rebuilt so that its content moves by (dx, dy) and it still covers the paper;
    // bits tell which axes needed it (none: null, the offset alone can move it).
    std::unique_ptr<CLayerData> MovedLayer(const CLayerData &layer, int32_t dx, int32_t dy, uint8_t &bits) const;
    bool MoveLayerAndMask(TFlowImage &image, int32_t index, int32_t dx, int32_t dy, int32_t maskIndex, bool record);
    // An operation that failed after writing its event takes the event back.
    void WithdrawEvent();
    // A structure record; when it cannot be pushed the history goes, with what it would keep.
    void PushStructureUndo(UndoKind kind, int32_t layerSerial, UndoKeep keep, UndoValues values = {},
                           std::vector<uint8_t> bytes = {}, std::vector<int32_t> numbers = {});
    // A layer of the mode (0..21) and size (at least 1 x 1) made for the stack, not yet in it;
    // null when the stack is full, the arguments are out of range or, after the warning, memory
    // runs out.
    std::unique_ptr<CLayerData> MakeNewLayer(int32_t index, int32_t width, int32_t height, int mode, uint8_t opacity,
                                             bool visible) const;
    // The mode's new-layer colour, transparent with the current engine and opaque with the legacy one.
    void ClearToModeFill(CLayerData &layer) const;
    // After the stack changed: the layer selected, the work image reloaded, everything shown.
    void StackChanged(TFlowImage &image, int32_t select);
    // A made layer into the stack at index: event, insertion, name, undo record, selection.
    int32_t InsertNewLayer(TFlowImage &image, int32_t index, std::unique_ptr<CLayerData> layer, const std::string &layerName,
                           const std::function<void()> &recordEvent);
    // A made layer in place of the one at index (kept by a record of the kind).
    bool ReplaceLayer(TFlowImage &image, int32_t index, std::unique_ptr<CLayerData> layer, UndoKind kind,
                      const std::function<void()> &recordEvent, UndoValues values = {});
    void PushAttributeUndo(const CLayerData *layer, UndoKind kind, UndoValues values = {}, std::string newName = {});
    // After an attribute change: the layer's tiles recomposed, the layer window told.
    void LayerAttributesChanged(int32_t index);
    // The three commands that set every layer's visibility, with their visibility record.
    bool ChangeAllVisibility(events::PacketId id, int32_t index, uint16_t value, UndoKind kind, bool record,
                             const std::function<void()> &change);
    // The event writer of an operation when it is recorded; none otherwise.
    template <class Write> static std::function<void()> RecordIf(bool record, Write &&write)
    {
        return record ? std::function<void()>(std::forward<Write>(write)) : std::function<void()>();
    }
    // The work image holding the layer's pixels; false when it cannot.
    bool WorkImageFor(TFlowImage &image, int32_t layerIndex);
    // The end of every fill of a layer: the event, the undo record of the rectangle (layer
    // coordinates) while the layer still holds its old pixels, then the work image's pixels
    // committed and shown.
    bool FinishLayerFill(TFlowImage &image, int32_t layerIndex, SExtent rect, const std::function<void()> &recordEvent,
                         UndoKind kind = UndoKind::Fill);
    // After the mask list changed: the selection window follows. Returns true.
    bool Changed()
    {
        MasksChanged();
        return true;
    }
    bool Step(TFlowImage &image, bool undoing, int32_t &layerIndex, SEdgeRect &rect);
    void RefreshAfterStep(TFlowImage &image, UndoKind kind, int32_t layerIndex, SEdgeRect rect);
    void DrawGrid(SEdgeRect rect);
    void RenderSquare(SEdgeRect square, int32_t clientW, int32_t clientH);
    // Before layers are composed on several threads.
    void PrepareRegions() const;
    // The visible layers first..end-1 composed over what the stage holds for a paper block at
    // its (0, 0).
    void ComposeLayers(TMTC &stage, SExtent block, int32_t first, int32_t end) const;

    PaperHost &host_;
    DabEngine engine_ = DabEngine::Current;
    DabRenderer renderer_;
    uint32_t paperColour_ = 0xFFFFFF;
    int32_t width_ = 0, height_ = 0;
    int32_t undoCount_;
    TTC composite_;
    TTC viewImage_;
    TMTC thumbnail_;
    CScaleImageTMTC scaler_{&composite_, &viewImage_};
    const TFlowImage *strokeImage_ = nullptr; // the work image while a stroke is drawn
    std::unique_ptr<CLayerMngr> layers_;
    std::unique_ptr<CMaskMngr> masks_;
    // While a list command that has already changed the current mask is recorded: the index the
    // command was given with, which its state prefix must carry (-1 otherwise).
    int32_t selectionBefore_ = -1;
    CAntPoints ants_; // the current mask's outline at paper size
    std::unique_ptr<CUndoMngrEx> undo_;
    std::unique_ptr<TSelectMng> selection_;
    RecorderView recorderView_{*this};
    PaperSources sources_{*this};
    std::unique_ptr<events::CEventMngr> events_;
};

} // namespace pv
