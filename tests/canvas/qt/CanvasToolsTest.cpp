// The tool groups in a canvas window under Qt's offscreen platform: a gesture of every group,
// sent as the window's own mouse and key events, makes the step its tool makes (the recording
// says which), and the recording saved and replayed in a window gives the same picture; the
// figure being drawn shows over the paper and goes when it ends; the marching ants show the
// selection and march by repainting only their own pixels.
#include "canvas/qt/CanvasWindow.h"

#include "events/PacketTable.h"
#include "events/StreamWalk.h"
#include "platform/Messages.h"
#include "tools/CGradObj.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

namespace pv {
namespace {

using namespace tool_group;
using namespace sub_mode;
using events::PacketId;

// Upper bound for the loops that pump events while a replay runs or the ants repaint; once it
// passes, the following assertion fails rather than the test hanging.
constexpr int kPatienceMs = 60000; // generous: two busy cores under the sanitizers
// The group sits in the high byte and the code is zero, the same shape LastCommand builds as group
// << 8 | code, so every stroke end compares equal to this one id whatever its code.
constexpr PacketId kStrokeEnd = PacketId(uint16_t(events::PacketGroup::StrokeEnd) << 8);

// Keeps each warning so the test can require there were none, and turns down every question by
// answering No.
class NoMessages : public MessageHost {
public:
    void Warning(std::string_view text) override { warnings.emplace_back(text); }
    void Information(std::string_view) override {}
    MessageAnswer Ask(std::string_view, MessageButtons) override { return MessageAnswer::No; }
    std::vector<std::string> warnings;
};

// The command packet that ended the recording's last step; a stroke's end by its group alone.
std::optional<PacketId> LastCommand(const TPaper &paper)
{
    // Stays empty when the stream holds no packet outside the State and Info groups.
    std::optional<PacketId> last;
    const std::vector<uint8_t> stream = paper.Events().CopyStream();
    events::WalkStream(stream, [&](const events::PacketView &packet) {
        // State and Info packets are passed over so that one following a command cannot hide it;
        // any other packet replaces the answer, e.g. group 0x12 with code 0x05 gives 0x1205.
        if (packet.group == uint8_t(events::PacketGroup::StrokeEnd))
            last = kStrokeEnd;
        else if (packet.group != uint8_t(events::PacketGroup::State) && packet.group != uint8_t(events::PacketGroup::Info))
            last = PacketId(uint16_t(packet.group << 8 | packet.code));
        // Returning true keeps the walk going to the stream's end, so the last matching packet is
        // the one returned.
        return true;
    });
    return last;
}

// Everything a step may change on the paper; the defaulted == compares member by member, so one
// differing pixel, offset, size or selection byte makes two snapshots unequal.
struct Snapshot {
    int32_t width = 0, height = 0;
    std::vector<std::vector<uint32_t>> layers;
    std::vector<std::pair<int32_t, int32_t>> offsets;
    std::vector<uint8_t> selection;
    bool operator==(const Snapshot &) const = default;
};

// Layers are read row by row, each with its offset, then the selection is read at every paper
// pixel, with zeros where the paper has no mask, so the selection always holds width times height
// bytes.
Snapshot SnapshotOf(const TPaper &paper)
{
    Snapshot s{paper.Width(), paper.Height(), {}, {}, {}};
    for (int32_t i = 0; i < paper.LayerCount(); ++i) {
        const CLayerData &layer = *paper.LayerAt(i);
        std::vector<uint32_t> pixels;
        // Each layer is walked at its own image's size, which the loops do not assume to match the
        // paper's.
        for (int32_t y = 0; y < layer.Image()->Height(); ++y)
            for (int32_t x = 0; x < layer.Image()->Width(); ++x)
                pixels.push_back(layer.Image()->Pixel(x, y));
        s.layers.push_back(std::move(pixels));
        s.offsets.emplace_back(layer.offsetX, layer.offsetY);
    }
    for (int32_t y = 0; y < paper.Height(); ++y)
        for (int32_t x = 0; x < paper.Width(); ++x)
            s.selection.push_back(paper.CurrentMask() ? paper.CurrentMask()->ValueAt(x, y) : 0);
    return s;
}

// Owns the CanvasWindow it is given, deleting it on destruction, and keeps the mode manager so
// gestures can switch tools.
struct Window {
    Window(CanvasWindow *made, CModeMngr &modes) : canvas(made), modes(modes)
    {
        // A fixed size, then show and processEvents, so the viewport has its geometry before At
        // maps any point.
        canvas->resize(420, 320);
        canvas->show();
        QApplication::processEvents();
    }
    ~Window() { delete canvas; }
    // Maps a paper point to viewport coordinates through the view as it is now, so a zoom or pan
    // between gestures changes the answer; call it when the event is sent.
    QPointF At(float x, float y) const
    {
        canvas->Paper().view.PaperToWindow(canvas->ClientWidth(), canvas->ClientHeight(), x, y);
        return {x, y};
    }
    void Use(uint8_t group, int32_t subMode)
    {
        // An ASSERT inside a void helper only leaves Use; the caller's gesture still runs
        // afterwards.
        ASSERT_TRUE(modes.SetTool(group, subMode));
        canvas->ToolChanged();
    }
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // A release holds no buttons, a press or move holds the given one; a move names no button
        // of its own, as Qt's move events do.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, keys);
        // sendEvent delivers synchronously, so the paper has taken the event by the time Mouse
        // returns.
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    // A drag through paper points with the left button, keys held throughout.
    void Drag(std::initializer_list<QPointF> points, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // Needs at least one point: the first is pressed, the rest are moves, and the release
        // repeats the last; {{10,10},{40,20},{70,15}} presses at (10,10), moves to (40,20) and
        // (70,15), and releases at (70,15).
        const QPointF *p = points.begin();
        Mouse(QEvent::MouseButtonPress, At(float(p->x()), float(p->y())), Qt::LeftButton, keys);
        for (++p; p != points.end(); ++p)
            Mouse(QEvent::MouseMove, At(float(p->x()), float(p->y())), Qt::LeftButton, keys);
        // The loop leaves p at end, so this steps back to the last point; with a single point it
        // returns to the first.
        --p;
        Mouse(QEvent::MouseButtonRelease, At(float(p->x()), float(p->y())), Qt::LeftButton, keys);
    }
    void Click(float x, float y, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, At(x, y), button);
        Mouse(QEvent::MouseButtonRelease, At(x, y), button);
    }
    QImage Shown() const { return canvas->viewport()->grab().toImage(); }
    CanvasWindow *canvas;
    CModeMngr &modes;
};

// Declared first in each test so the context's parts outlive the windows built from them.
struct Shared {
    Shared() { pen.ApplyDefaults(kPenPencil); }
    NoMessages messages;
    CModeMngr modes;
    const CAppProfile settings;
    TStroke pen;
    // Builds a CanvasContext from this fixture's members, so every window in a test uses the same
    // pen, messages, modes and settings.
    CanvasContext Context() { return {pen, messages, modes, settings}; }
};

TEST(CanvasTools, EveryGroupsGestureIsOneRecordedStepThatReplaysTheSame)
{
    Shared shared;
    // 160 by 120 paper; each gesture below acts on the picture the earlier ones left behind.
    Window w(CanvasWindow::NewPicture("tools", 160, 120, 72, shared.Context()), shared.modes);
    TPaper &paper = w.canvas->Paper();
    std::vector<uint32_t> picked;
    std::vector<SPoint> placed;
    const CGradObj gradation = CGradObj::TwoColour(0x0000FF, "", 0xFF0000);
    // The eyedropper and text tools report only through these callbacks, counted after the loop.
    w.canvas->colourPicked = [&](uint32_t colour, bool) { picked.push_back(colour); };
    w.canvas->textPlaced = [&](const TextPlacement &place) { placed.push_back(place.layerPoint); };
    w.canvas->gradation = [&] { return &gradation; };
    // Each entry selects a tool, runs its gesture in paper coordinates and names the command that
    // must end the new step, or none.
    const struct {
        const char *name;
        uint8_t group;
        int32_t subMode;
        std::function<void()> gesture;
        std::optional<PacketId> command; // nothing: no step
    } gestures[] = {
        {"brush", kBrush, 0, [&] { w.Drag({{10, 10}, {40, 20}, {70, 15}}); }, kStrokeEnd},
        {"figure fill, rectangle", kFigureFill, kRectangle, [&] { w.Drag({{20, 30}, {60, 70}}); }, PacketId::FillRect},
        {"bucket", kFill, kFloodFill,
         [&] {
             // The pen is shared, so this colour also stays for the tools after the bucket.
             shared.pen.SetColor(0x3060C0);
             w.Click(100, 100);
         },
         PacketId::BucketFill},
        {"figure stroke, ellipse", kFigureStroke, kEllipse,
         [&] {
             shared.pen.SetColor(0xC03030);
             w.Drag({{80, 20}, {150, 60}});
         },
         kStrokeEnd},
        {"figure fill, polygon", kFigureFill, kPolygon,
         [&] {
             // Three clicks place the polygon's corners.
             w.Click(100, 70);
             w.Click(150, 70);
             w.Click(150, 110);
             // Like Qt's own sequence, a double-click and its release follow the last click's
             // press and release at the same point.
             w.Mouse(QEvent::MouseButtonDblClick, w.At(150, 110), Qt::LeftButton);
             w.Mouse(QEvent::MouseButtonRelease, w.At(150, 110), Qt::LeftButton);
         },
         PacketId::FillPolygon},
        {"selection, rectangle", kSelection, kRectangle, [&] { w.Drag({{10, 40}, {70, 90}}); }, PacketId::SelectRect},
        {"selection, dragged inside", kSelection, kRectangle, [&] { w.Drag({{40, 60}, {50, 65}}); }, PacketId::SelectionOffset},
        {"magic wand with Shift", kFill, kMagicWand,
         [&] {
             // Shift is held on both the press and the release.
             w.Mouse(QEvent::MouseButtonPress, w.At(30, 45), Qt::LeftButton, Qt::ShiftModifier);
             w.Mouse(QEvent::MouseButtonRelease, w.At(30, 45), Qt::LeftButton, Qt::ShiftModifier);
         },
         PacketId::WandSelect},
        {"gradation", kMove, kGradation, [&] { w.Drag({{0, 0}, {80, 0}}); }, PacketId::FillGradation},
        {"move layer", kMove, kMoveLayer, [&] { w.Drag({{50, 50}, {55, 52}, {60, 58}}); }, PacketId::TransformLayer},
        {"crop", kMove, kCrop, [&] { w.Drag({{-10, -5}, {160, 110}}); }, PacketId::Crop},
        {"eyedropper", kEyedropper, 0, [&] { w.Click(5, 5); }, std::nullopt},
        {"text", kText, kTextOnLayer, [&] { w.Click(30, 30); }, std::nullopt},
        {"zoom", kZoom, kZoomIn, [&] { w.Click(80, 60); }, std::nullopt},
        {"view, pan", kView, kPan, [&] { w.Drag({{80, 60}, {60, 50}}); }, std::nullopt},
    };
    // Each gesture is judged against the step count and snapshot taken just before it.
    for (const auto &g : gestures) {
        w.Use(g.group, g.subMode);
        const int32_t steps = paper.Events().StepCount();
        const Snapshot before = SnapshotOf(paper);
        g.gesture();
        // A command adds exactly one step; the other gestures add none.
        EXPECT_EQ(steps + (g.command ? 1 : 0), paper.Events().StepCount()) << g.name;
        if (g.command) {
            EXPECT_EQ(g.command, LastCommand(paper)) << g.name;
            // A recorded step must change the paper; the eyedropper, text, zoom and pan gestures
            // must leave the snapshot as it was.
            EXPECT_NE(before, SnapshotOf(paper)) << g.name;
        } else {
            EXPECT_EQ(before, SnapshotOf(paper)) << g.name;
        }
    }
    EXPECT_EQ(1u, picked.size());
    EXPECT_EQ(1u, placed.size());
    // The single zoom-in click is expected to leave the view at zoom step index 1.
    EXPECT_EQ(1, paper.view.ZoomStepIndex());
    EXPECT_EQ(170, paper.Width()) << "the crop reached past the paper";
    EXPECT_TRUE(shared.messages.warnings.empty());

    // The folder and the saved file are removed when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("tools.pe3");
    ASSERT_TRUE(w.canvas->SaveRecording(path));
    // The second window replays the file with the same context.
    Window replayed(CanvasWindow::PlayRecording(path, shared.Context()), shared.modes);
    QElapsedTimer waited;
    waited.start();
    // Pumps events in 50 ms slices until the replay stops or patience runs out.
    while (replayed.canvas->Playing() && waited.elapsed() < kPatienceMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(replayed.canvas->Playing());
    // The replay must give the same size, layers, offsets and selection as the live drawing.
    EXPECT_EQ(SnapshotOf(paper), SnapshotOf(replayed.canvas->Paper()));
}

// Counts the window pixels the paint events of a widget ask for.
class PaintedArea : public QObject {
public:
    // Adds up the area of each rectangle in a paint event's region, whose rectangles QRegion keeps
    // from overlapping, and returns false so the widget still paints.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                area += int64_t(rect.width()) * rect.height();
        }
        return false;
    }
    int paints = 0;
    int64_t area = 0;
};

TEST(CanvasTools, TheFigureShowsWhileItIsDrawnAndTheAntsMarchOnTheirOwnPixels)
{
    Shared shared;
    Window w(CanvasWindow::NewPicture("shown", 160, 120, 72, shared.Context()), shared.modes);
    // A pixel darker than gray 64 counts as part of a line.
    const auto isLine = [](QRgb pixel) { return qGray(pixel) < 64; };
    // The cutter's rectangle shows while it is dragged, over white paper, and goes after.
    w.Use(kMove, kCut);
    // Pressed and moved but not yet released, so the figure is still being drawn.
    w.Mouse(QEvent::MouseButtonPress, w.At(20, 20), Qt::LeftButton);
    w.Mouse(QEvent::MouseMove, w.At(100, 80), Qt::LeftButton);
    QImage shown = w.Shown();
    int dark = 0;
    // Scans the window row of the rectangle's top edge between paper x 30 and 90, inside the
    // edge's span from 20 to 100, so the corners are left out.
    for (int x = int(w.At(30, 20).x()); x < int(w.At(90, 20).x()); ++x)
        dark += isLine(shown.pixel(x, int(w.At(20, 20).y())));
    EXPECT_GT(dark, 10) << "a dotted line along the top";
    // Paper (60,50) lies inside the dragged rectangle from (20,20) to (100,80).
    EXPECT_FALSE(isLine(shown.pixel(w.At(60, 50).toPoint()))) << "nothing inside";
    w.Mouse(QEvent::MouseButtonRelease, w.At(100, 80), Qt::LeftButton);
    // The repaint after the release must happen before the view is grabbed again.
    QApplication::processEvents();
    shown = w.Shown();
    dark = 0;
    for (int x = int(w.At(30, 20).x()); x < int(w.At(90, 20).x()); ++x)
        dark += isLine(shown.pixel(x, int(w.At(20, 20).y())));
    EXPECT_EQ(0, dark) << "gone with the release";

    // A selection shows its ants, black and white, along its edge.
    w.Use(kSelection, kRectangle);
    // A selection 80 paper pixels wide and 60 high.
    w.Drag({{40, 30}, {120, 90}});
    QApplication::processEvents();
    shown = w.Shown();
    // The top edge's ants run on the row above the selection's first.
    const auto expectAnts = [&](const QImage &image) {
        int black = 0, white = 0;
        // One window row above where paper row 30 maps.
        const int top = int(w.At(40, 30).y()) - 1;
        // Paper x 50 to 110, inside the selection's span from 40 to 120, which leaves its corners
        // out.
        for (int x = int(w.At(50, 30).x()); x < int(w.At(110, 30).x()); ++x) {
            const QRgb pixel = image.pixel(x, top);
            // Only near-black and near-white pixels count, so gray paper or blending counts as
            // neither.
            black += qGray(pixel) < 32;
            white += qGray(pixel) > 224;
        }
        EXPECT_GT(black, 10);
        EXPECT_GT(white, 10);
    };
    expectAnts(shown);
    // The ants march: a few ticks repaint only their own pixels, never the view.
    PaintedArea painted;
    // Installed after the first grab, so only the marching ticks' paints are counted.
    w.canvas->viewport()->installEventFilter(&painted);
    QElapsedTimer waited;
    waited.start();
    while (painted.paints < 3 && waited.elapsed() < kPatienceMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    w.canvas->viewport()->removeEventFilter(&painted);
    ASSERT_GE(painted.paints, 3);
    // Per paint, twice the perimeter 2 * (80 + 60) = 280, i.e. 560; three paints may cover at most
    // 1680 window pixels.
    EXPECT_LE(painted.area, int64_t(painted.paints) * 2 * (80 + 60) * 2) << "about the outline's length a tick";
    // The ants must still be there once they have marched.
    expectAnts(w.Shown());
}

} // namespace
} // namespace pv
