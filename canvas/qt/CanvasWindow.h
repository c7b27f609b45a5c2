// CanvasWindow: the window of one picture inside the main window's work area. It owns the
// paper and its work image, shows the paper's composite (or its view image when zoomed out
// smoothly or turned) with the figure a tool is drawing and the selection's marching ants over
// it, scrolls with margins around the paper, and hands mouse, tablet and key input to the
// canvas controller. It is the paper's host and the controller's port.
#pragma once

#include "canvas/CanvasController.h"
#include "canvas/ClipboardCommands.h"
#include "canvas/DocumentCommands.h"
#include "document/EventPlayer.h"
#include "document/PaperHost.h"
#include "fileio/FileKinds.h"
#include "platform/Workers.h"
#include "SelectionAnts.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QTransform>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pv {

// What every canvas window of the program shares: the pen, the messages, the tool modes, and
// the settings that shape its input.
struct CanvasContext {
    TStroke &pen;
    MessageHost &messages;
    CModeMngr &modes;
    const CAppProfile &settings;
    int threads = 1;
    // A playback title in the program's language.
    std::function<std::string(std::string_view)> titleText = [](std::string_view text) { return std::string(text); };
};

class CanvasWindow : public QAbstractScrollArea, public PaperHost, public CanvasPort, public DocumentWindow {
public:
    // A window for a new picture of width x height; null when the paper cannot be made.
    static CanvasWindow *NewPicture(const QString &name, int32_t width, int32_t height, int32_t dpi,
                                    const CanvasContext &context);
    // A window that replays an event file and then goes on recording; null (after the
    // message saying why) when the replay cannot start.
    static CanvasWindow *PlayRecording(const QString &path, const CanvasContext &context);
    // A window showing a picture file of the kind its name was found to be; null with problem
    // set (empty: said already) when the file does not open.
    static CanvasWindow *OpenPicture(const QString &path, FileClass kind, const CanvasContext &context, std::string &problem);
    // A window for a picture pasted from the clipboard; null (after the message why) when
    // there is none.
    static CanvasWindow *PastedPicture(const std::string &name, const ClipboardFormats &offered, const CanvasContext &context);
    ~CanvasWindow() override;

    // DocumentWindow (Paper, Modified, SetModified and UpdateTitle come with the paper's host)
    std::string DocumentPath() const override { return path_; }
    void SetDocumentPath(const std::string &path) override { path_ = path; }
    void Repaint() override { viewport()->update(); }
    // Asked when the close question is answered Yes: true when the picture was saved.
    std::function<bool()> saveAs;

    TPaper &Paper() override { return *paper_; }
    TFlowImage &WorkImage() { return image_; }
    // Told whenever the layers or their attributes changed (the layer window follows).
    std::function<void()> layersChanged;
    // Told when the whole picture may look different (the preview window follows).
    std::function<void()> previewChanged;
    // Told whenever the masks, the current one or the selection's switches changed (the
    // selection window follows).
    std::function<void()> masksChanged;
    // Told after input that may have ended a step (a release, a key), so that the commands'
    // states follow at once.
    std::function<void()> stepMayHaveEnded;
    // Told when the pen changed from the canvas (the pen window follows).
    std::function<void()> penChanged;
    // What the tools hand to the program's other windows: a colour picked as the pen's main or
    // second colour, the option window's lines, the pointer's paper pixel, the text tool's place.
    std::function<void(uint32_t colour, bool second)> colourPicked;
    std::function<void(const OptionTexts &)> optionsShown;
    std::function<void(SPoint paper)> pointerShown;
    std::function<void(const TextPlacement &)> textPlaced;
    // The gradation entry the gradation tool applies.
    std::function<const CGradObj *()> gradation;
    // The context menu is asked for at a point of the screen.
    std::function<void(QPoint screen)> contextMenuAsked;
    // Where tablet events go when the application's tablet state machine takes them; without
    // one the window draws them itself.
    std::function<void(const QTabletEvent &)> tabletInput;
    // A tablet point in screen pixels: it begins a stroke when none is open, else adds to it;
    // and the stylus lifted there.
    void TabletPoint(QPointF screen, float pressure);
    void TabletUp(QPointF screen);
    bool EditAllowed() const override { return !textOpen_ && controller_->EditAllowed(); }
    // The text window is open on this picture: the picture takes no other change and no key
    // meanwhile (a click of the text tool still moves the text), and shows the text's preview,
    // an image of the paper's rectangle, over the paper; a null image shows none.
    void SetTextOpen(bool open);
    void ShowTextPreview(const QImage &patch, const SEdgeRect &paperRect);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return paper_->CanUndo(paper_->ActiveLayerIndex()); }
    bool CanRedo() const { return paper_->CanRedo(paper_->ActiveLayerIndex()); }
    bool Paused() const { return player_ && !player_->Ended() && player_->Paused(); }
    void SetPaused(bool paused);
    // The replay ends where it is (after the player's question); the recording goes on there.
    void StopPlayback();
    // Stops recording for good, after the recorder's questions; saveEvents saves first.
    void StopRecording(const std::function<void()> &saveEvents);
    // Back to 100 %, the paper's centre in the middle.
    void ZoomCancel();
    // The paper's centre in the middle, at the zoom it has.
    void CentreOnPaper();
    // Whether a replay waits between its steps as the recording did.
    void SetWait(bool wait);
    // The tool window chose another tool: a drag of the one before ends, the cursor follows.
    void ToolChanged();
    float Degrees() const { return paper_->view.Rotated() ? paper_->view.Degrees() : 0; }
    bool Smooth() const { return smoothSuspended_ ? smoothChosen_ : paper_->view.smooth; }
    void SetSmooth(bool smooth);
    void SetGrid(bool visible, int32_t spacingX, int32_t spacingY);
    // The recording as an event file, sealed when asked (it replays, but goes on no more);
    // false (after a message) when it cannot be written.
    bool SaveRecording(const QString &path, bool sealed = false);

    // PaperHost
    void InvalidateRect(const SEdgeRect &rect) override;
    void InvalidateAll() override;
    void SetModified(bool modified) override;
    bool Modified() const override { return modified_; }
    void SetStrokeInProgress(bool) override {}
    void SetPointCounter(int32_t points) override { points_ = points; }
    int32_t PointCounter() const override { return points_; }
    void UpdateTitle() override;
    void UpdateScrollRanges() override;
    void RefreshLayerWindow() override
    {
        if (layersChanged)
            layersChanged();
    }
    // The selection changed: its ants follow.
    void RefreshSelectionWindow() override
    {
        RefreshOverlay();
        if (masksChanged)
            masksChanged();
    }
    void RefreshPreviewWindow() override
    {
        if (previewChanged)
            previewChanged();
    }
    void BeginWait() override;
    void EndWait() override;
    MessageHost &Messages() override { return messages_; }
    const Workers &Pool() override { return workers_; }

    // CanvasPort
    int32_t ClientWidth() const override { return viewport()->width(); }
    int32_t ClientHeight() const override { return viewport()->height(); }
    bool Playing() const override { return player_ && !player_->Ended(); }
    void Beep() override;
    void ZoomAtCentre(bool in) override;
    void ZoomAt(float x, float y, bool in) override;
    void Pan(float dx, float dy) override;
    void Rotate(float degrees) override;
    void SuspendSmooth(bool suspended) override;
    void MoveCursorBy(float dx, float dy) override;
    void PenChanged() override
    {
        if (penChanged)
            penChanged();
    }
    void PickColour(uint32_t colour, bool second) override
    {
        if (colourPicked)
            colourPicked(colour, second);
    }
    void ShowOptions(const OptionTexts &texts) override
    {
        if (optionsShown)
            optionsShown(texts);
    }
    void ShowPointer(SPoint paper) override
    {
        if (pointerShown)
            pointerShown(paper);
    }
    void OverlayChanged() override { RefreshOverlay(); }
    const CGradObj *CurrentGradation() const override { return gradation ? gradation() : nullptr; }
    void PlaceText(const TextPlacement &place) override
    {
        if (textPlaced)
            textPlaced(place);
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit CanvasWindow(const CanvasContext &context);
    // The window rectangle a paper rectangle covers, turned or not, and back.
    QRect WindowRectOf(const SEdgeRect &paper) const;
    SEdgeRect PaperRectOf(const QRect &window) const;
    // After the view changed: the view image rendered again and the window repainted.
    void ViewChanged();
    // Steps the replay for a short while, so that the window stays responsive, and shows how
    // far it has come; at the end the recording goes on after it.
    void PlaySome();
    void EndPlayback(bool finished);
    // The view's paper origin and window offset from the scroll positions.
    void PlaceView();
    // Scrolls so that the paper point lies at the window's centre.
    void CentreOn(float x, float y);
    // The cursor of the tool in effect at a window point, with the keys held now.
    void ShowCursor(QPointF at);
    // The figure being drawn or the selection's outline changed: where they were and where
    // they are now are repainted, and the ants march while there are some to show.
    void RefreshOverlay();
    bool AntsShown() const;
    // The window region the figures and the ants cover now.
    QRegion OverlayRegion();
    // One step of the ants' march: only their own pixels are repainted.
    void MarchAnts();
    // The paper's edges as the window shows them.
    QPolygonF PaperOutline() const;
    // Paper coordinates to the window's, turned or not.
    QTransform PaperToWindow() const;

    TStroke &pen_;
    MessageHost &messages_;
    CModeMngr &modes_;
    std::function<std::string(std::string_view)> titleText_;
    std::string path_;
    bool smoothSuspended_ = false;
    bool smoothChosen_ = false; // smooth view as chosen, while a drag suspends it
    Workers workers_;
    TFlowImage image_;
    std::unique_ptr<TPaper> paper_;
    std::unique_ptr<CanvasController> controller_;
    bool modified_ = false;
    int32_t points_ = 0;
    int32_t margin_ = 0; // around the paper, on every side, in window pixels
    bool placed_ = false;
    bool spaceHeld_ = false;
    // The replay, while there is one; it points at the paper, so it goes first.
    std::unique_ptr<EventPlayer> player_;
    QTimer playTimer_;
    QElapsedTimer playClock_;
    int64_t lastTitleMs_ = -1000;
    SelectionAnts ants_;
    QTimer antTimer_;
    QRegion overlayShown_; // where the figures and the ants were drawn last
    bool textOpen_ = false;
    QImage textPreview_;
    SEdgeRect textPreviewRect_;
};

} // namespace pv
