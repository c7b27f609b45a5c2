// The handlers of the ten tool groups. Brush, zoom, eyedropper, view, fill, move and text each
// have their own; figure stroke, figure fill and selection share the figure mechanics of
// FigureTool and differ in what executing the figure does.
#pragma once

#include "canvas/FigureDraft.h"
#include "canvas/ToolHandler.h"

namespace pv {

class BrushTool final : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    void Press(const PointerEvent &event) override;
    void Drag(const PointerEvent &event) override;
    void Release(const PointerEvent &event) override;
    void RightPress(const PointerEvent &event) override;
    void Cancel() override;
    bool TakesRightButton() const override { return work_.settings.useRBtnColPicker; }
};

class ZoomTool final : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    void Press(const PointerEvent &event) override;
};

class EyedropperTool final : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    void Press(const PointerEvent &event) override;
    void RightPress(const PointerEvent &event) override;
    void Hover(const PointerEvent &event) override;
    bool TakesRightButton() const override { return true; }
};

// Pan, turn the view, drag the pen radius.
class ViewTool final : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    void Press(const PointerEvent &event) override;
    void Drag(const PointerEvent &event) override;
    void Release(const PointerEvent &event) override;
    bool Key(CanvasKey key) override;
    void Cancel() override;

private:
    int32_t subMode_ = 0;
    float startDegrees_ = 0, startRadius_ = 0;
};

// Fill or clear the layer, the bucket, the magic wand.
class FillTool final : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    void Press(const PointerEvent &event) override;
};

// Move the layer, the selection or both; the gradation drag; the crop and cut rectangles.
class MoveTool final : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    void Press(const PointerEvent &event) override;
    void Drag(const PointerEvent &event) override;
    void Release(const PointerEvent &event) override;
    void RightPress(const PointerEvent &event) override;
    bool Key(CanvasKey key) override;
    ToolOverlay Overlay() const override;
    void Cancel() override;
    SPoint SelectionShift() const override { return selectionShift_; }
    bool TakesRightButton() const override;

private:
    // Puts back what the drag showed without recording: the layer's place (shown again when
    // asked; true when it was), the outline's.
    bool PutBack(bool show);
    void DragLayer(SPoint distance);
    // The layer where it is now, over what lies below it.
    void ShowLayer();
    // The crop rectangle of the drag (squared while dragged with Ctrl), normalised, cut to the
    // paper with Shift, at most a canvas's size a side; empty when Shift leaves nothing.
    SEdgeRect CropRectangle(uint8_t modifiers) const;
    void FollowRectangle(const PointerEvent &event);

    int32_t subMode_ = 0;
    bool movingLayer_ = false, movingSelection_ = false;
    int32_t layerIndex_ = -1;
    SPoint startOffset_, selectionShift_;
    // What stays fixed while the layer is dragged.
    LayerDragCache drag_;
    FigureDraft figure_;
};

class FigureTool : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    void Press(const PointerEvent &event) override;
    void Drag(const PointerEvent &event) override;
    void Release(const PointerEvent &event) override;
    void DoubleClick(const PointerEvent &event) override;
    void RightPress(const PointerEvent &event) override;
    void Hover(const PointerEvent &event) override;
    bool Key(CanvasKey key) override;
    ToolOverlay Overlay() const override;
    void Cancel() override;
    // While a polygon is built it takes its last vertex back.
    bool TakesRightButton() const override { return figure_.Active() && figure_.ClickByClick(); }

protected:
    // What the group's sub-mode draws.
    virtual FigureKind KindOf(int32_t subMode) const = 0;
    // Whether Ctrl makes a rectangle square or an ellipse round now.
    virtual bool CtrlSquares() const { return true; }
    // Carries the figure out, with record; false when it changed nothing.
    virtual bool Execute(const FigureDraft &figure, uint8_t modifiers) = 0;

    // The pointer as a point of the figure.
    SFillPoint FigurePoint(const PointerEvent &event) const;
    const FigureDraft &Draft() const { return figure_; }
    // Whether the last press began the figure (rather than giving it its next vertex).
    bool StartedByThisPress() const { return startedByPress_; }

private:
    void Follow(const PointerEvent &event);
    // Executes the figure and ends it, whatever happens; a failure is told.
    void Finish();
    void End();

    FigureDraft figure_;
    uint8_t startModifiers_ = 0;
    bool startedByPress_ = false;
};

// Draws the figure with the pen.
class FigureStrokeTool final : public FigureTool {
public:
    using FigureTool::FigureTool;

private:
    FigureKind KindOf(int32_t subMode) const override;
    bool Execute(const FigureDraft &figure, uint8_t modifiers) override;
};

class FigureFillTool final : public FigureTool {
public:
    using FigureTool::FigureTool;

private:
    FigureKind KindOf(int32_t subMode) const override;
    bool Execute(const FigureDraft &figure, uint8_t modifiers) override;
};

class SelectionTool final : public FigureTool {
public:
    using FigureTool::FigureTool;
    void Release(const PointerEvent &event) override;

private:
    FigureKind KindOf(int32_t subMode) const override;
    bool CtrlSquares() const override;
    bool Execute(const FigureDraft &figure, uint8_t modifiers) override;
};

// Opens the text tool's window where the layer is clicked.
class TextTool final : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    void Press(const PointerEvent &event) override;
};

} // namespace pv
