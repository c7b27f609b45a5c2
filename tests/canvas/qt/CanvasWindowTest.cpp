// The canvas window under Qt's offscreen platform: a mouse drag and a tablet drag paint the
// layer as one recorded step each and undo and redo; a recording opened in a window replays
// to its end and gives the picture the headless replay gives.
#include "canvas/qt/CanvasWindow.h"

#include "document/EventPlayer.h"
#include "events/EventFileIo.h"
#include "events/PacketCodec.h"
#include "events/StreamWalk.h"
#include "platform/Messages.h"
#include "tools/qt/TabletAdapter.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace pv {
namespace {

constexpr int kPatienceMs = 60000; // generous: two busy cores under the sanitizers

// Answers the questions in turn from answers, then No.
class SilentMessages : public MessageHost {
public:
    // Keeps each warning so tests can require there were none.
    void Warning(std::string_view text) override { warnings.emplace_back(text); }
    void Information(std::string_view) override {}
    MessageAnswer Ask(std::string_view text, MessageButtons) override
    {
        // Each question is kept so a test can check that one was asked.
        questions.emplace_back(text);
        if (answers.empty())
            return MessageAnswer::No;
        const MessageAnswer answer = answers.front();
        // Takes answers from the front, so they are used in the order given.
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<std::string> warnings, questions;
    std::vector<MessageAnswer> answers;
};

// Pixels of the first layer only, row by row.
std::vector<uint32_t> LayerPixels(const TPaper &paper)
{
    std::vector<uint32_t> pixels;
    const CBlockVMTC &image = *paper.LayerAt(0)->Image();
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            pixels.push_back(image.Pixel(x, y));
    return pixels;
}

// Owns the window and deletes it on destruction; fixed size and processed events so At maps over a
// laid-out viewport.
struct Window {
    explicit Window(CanvasWindow *made) : canvas(made)
    {
        canvas->resize(400, 300);
        canvas->show();
        QApplication::processEvents();
    }
    ~Window() { delete canvas; }
    // Window point of a paper point.
    QPointF At(float x, float y)
    {
        canvas->Paper().view.PaperToWindow(canvas->ClientWidth(), canvas->ClientHeight(), x, y);
        return {x, y};
    }
    // The press and release carry the left button and a move carries none; the caller says which
    // buttons are held, NoButton for a release.
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    void Tablet(QEvent::Type type, QPointF at, double pressure)
    {
        // Tablet events go to the canvas itself, so the viewport point, rounded to whole pixels,
        // is mapped into the canvas's coordinates.
        const QPointF inCanvas = canvas->viewport()->mapTo(canvas, at.toPoint());
        // Pressure comes from the caller; tilt, rotation and the other axes are zero; the release
        // holds no button.
        QTabletEvent event(type, QPointingDevice::primaryPointingDevice(), inCanvas, canvas->mapToGlobal(inCanvas),
                           pressure, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(canvas, &event);
    }
    CanvasWindow *canvas;
};

// A new picture with one stroke dragged across it, its recording saved at path; the layer's
// pixels.
std::vector<uint32_t> DrawAndSave(const QString &path, const CanvasContext &context)
{
    Window w(CanvasWindow::NewPicture("drawn", 90, 70, 72, context));
    w.Mouse(QEvent::MouseButtonPress, w.At(10, 10), Qt::LeftButton);
    // Twelve moves end at (82,58): 10 + 12 * 6 and 10 + 12 * 4; the release is at (80,60).
    for (int i = 1; i <= 12; ++i)
        w.Mouse(QEvent::MouseMove, w.At(10.0f + float(i) * 6, 10.0f + float(i) * 4), Qt::LeftButton);
    w.Mouse(QEvent::MouseButtonRelease, w.At(80, 60), Qt::NoButton);
    // EXPECT rather than ASSERT, so the pixels are still returned if saving fails.
    EXPECT_TRUE(w.canvas->SaveRecording(path));
    return LayerPixels(w.canvas->Paper());
}

TEST(CanvasWindow, AMouseDragPaintsOneStepThatUndoesAndRedoes)
{
    SilentMessages messages;
    CModeMngr modes;
    const CAppProfile settings;
    TStroke pen;
    pen.ApplyDefaults(kPenPencil);
    // A thin pencil, radius 3.
    pen.SetMaxRadius(3);
    Window w(CanvasWindow::NewPicture("drag", 120, 90, 72, {pen, messages, modes, settings}));
    TPaper &paper = w.canvas->Paper();
    const std::vector<uint32_t> blank = LayerPixels(paper);
    const int32_t steps = paper.Events().StepCount();
    w.Mouse(QEvent::MouseButtonPress, w.At(20, 20), Qt::LeftButton);
    // The tenth move lands at (100,70), 20 + 10 * 8 and 20 + 10 * 5, where the release is sent.
    for (int i = 1; i <= 10; ++i)
        w.Mouse(QEvent::MouseMove, w.At(20.0f + float(i) * 8, 20.0f + float(i) * 5), Qt::LeftButton);
    w.Mouse(QEvent::MouseButtonRelease, w.At(100, 70), Qt::NoButton);
    const std::vector<uint32_t> painted = LayerPixels(paper);
    EXPECT_NE(blank, painted);
    EXPECT_EQ(steps + 1, paper.Events().StepCount());
    EXPECT_TRUE(w.canvas->Modified());
    // Undo must bring back exactly the blank pixels and redo exactly the painted ones.
    ASSERT_TRUE(w.canvas->Undo());
    EXPECT_EQ(blank, LayerPixels(paper));
    ASSERT_TRUE(w.canvas->Redo());
    EXPECT_EQ(painted, LayerPixels(paper));
}

TEST(CanvasWindow, ATurnedViewPaintsWhereThePointerIsAndTurnsBack)
{
    SilentMessages messages;
    CModeMngr modes;
    const CAppProfile settings;
    TStroke pen;
    pen.ApplyDefaults(kPenPencil);
    pen.SetMaxRadius(2);
    Window w(CanvasWindow::NewPicture("turned", 120, 90, 72, {pen, messages, modes, settings}));
    TPaper &paper = w.canvas->Paper();
    int32_t centreX, centreY;
    // The centre is taken before turning so it can be compared after turning back.
    paper.view.ViewCentre(w.canvas->ClientWidth(), w.canvas->ClientHeight(), centreX, centreY);
    w.canvas->Rotate(90);
    ASSERT_TRUE(paper.view.Rotated());
    // A vertical line on the paper is a horizontal drag on the screen.
    EXPECT_NEAR(w.At(30, 20).y(), w.At(30, 70).y(), 0.01);
    w.Mouse(QEvent::MouseButtonPress, w.At(30, 20), Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        w.Mouse(QEvent::MouseMove, w.At(30, 20.0f + float(i) * 5), Qt::LeftButton);
    w.Mouse(QEvent::MouseButtonRelease, w.At(30, 70), Qt::NoButton);
    const CBlockVMTC &layer = *paper.LayerAt(0)->Image();
    // The top byte of a pixel is its alpha: set on the line at (30,45), zero at (60,30) away from
    // it.
    EXPECT_NE(0u, layer.Pixel(30, 45) >> 24);
    EXPECT_EQ(0u, layer.Pixel(60, 30) >> 24);
    // The window shows what it paints: the turned view image holds the line's colour.
    QImage shown = w.canvas->viewport()->grab().toImage();
    // Adding 0.5 aims at the middle of paper pixel (30,45), so the rounded window point lands
    // inside it.
    const QPointF onLine = w.At(30.5f, 45.5f);
    EXPECT_LT(qGray(shown.pixel(onLine.toPoint())), 64) << "the black pencil line";
    EXPECT_GT(qGray(shown.pixel(w.At(60.5f, 30.5f).toPoint())), 192) << "white paper beside it";
    // Upright again, centred on the same point.
    w.canvas->Rotate(0);
    EXPECT_FALSE(paper.view.Rotated());
    int32_t x, y;
    paper.view.ViewCentre(w.canvas->ClientWidth(), w.canvas->ClientHeight(), x, y);
    // Turning back must return the view to its centre within one pixel.
    EXPECT_NEAR(centreX, x, 1);
    EXPECT_NEAR(centreY, y, 1);
}

TEST(CanvasWindow, ATabletDragPaintsWithItsPressure)
{
    SilentMessages messages;
    CModeMngr modes;
    const CAppProfile settings;
    TStroke pen;
    pen.ApplyDefaults(kPenPencil);
    // Radius 6, so full pressure could cover up to 12 rows of the column checked below.
    pen.SetMaxRadius(6);
    Window w(CanvasWindow::NewPicture("tablet", 120, 90, 72, {pen, messages, modes, settings}));
    TPaper &paper = w.canvas->Paper();
    const int32_t steps = paper.Events().StepCount();
    // Every point is pressed at a quarter of full pressure; the release at zero.
    w.Tablet(QEvent::TabletPress, w.At(20, 45), 0.25);
    for (int i = 1; i <= 10; ++i)
        w.Tablet(QEvent::TabletMove, w.At(20.0f + float(i) * 8, 45), 0.25);
    w.Tablet(QEvent::TabletRelease, w.At(100, 45), 0);
    EXPECT_EQ(steps + 1, paper.Events().StepCount());
    // A light touch paints a thinner line than the full radius.
    int32_t covered = 0;
    // Counts painted rows in column x = 60 over rows 30 to 59, across the line drawn at y = 45.
    for (int32_t y = 30; y < 60; ++y)
        covered += (paper.LayerAt(0)->Image()->Pixel(60, y) >> 24) != 0;
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, 12);
    // The recording keeps the stylus's pressure with every point.
    const std::vector<uint8_t> stream = paper.Events().CopyStream();
    std::vector<float> pressures;
    events::WalkStream(stream, [&](const events::PacketView &packet) {
        const auto group = events::PacketGroup(packet.group);
        if (group == events::PacketGroup::StrokePoints || group == events::PacketGroup::StrokeEnd)
            if (const auto samples = events::DecodeStrokeSamples(packet.code, packet.payload))
                for (const events::StrokeSample &sample : samples->samples)
                    pressures.push_back(sample.pressure);
        return true;
    });
    // Ten moves should leave at least ten samples.
    ASSERT_GE(pressures.size(), 10u);
    for (size_t i = 0; i + 1 < pressures.size(); ++i) // the last is the lift
        EXPECT_FLOAT_EQ(0.25f, pressures[i]) << i;
}

TEST(CanvasWindow, ARecordingReplaysInAWindowAsItDoesWithout)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("drawn.pe3");
    SilentMessages messages;
    CModeMngr modes;
    const CAppProfile settings;
    TStroke pen;
    // Watercolour, radius 5.
    pen.ApplyDefaults(kPenWatercolour);
    pen.SetMaxRadius(5);
    // The drawing window is gone before the replay window opens, so the replay works from the
    // saved file alone.
    const std::vector<uint32_t> drawn = DrawAndSave(path, {pen, messages, modes, settings});
    Window w(CanvasWindow::PlayRecording(path, {pen, messages, modes, settings}));
    QElapsedTimer waited;
    waited.start();
    while (w.canvas->Playing() && waited.elapsed() < kPatienceMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(w.canvas->Playing());
    // The replayed layer must match the live drawing pixel for pixel.
    EXPECT_EQ(drawn, LayerPixels(w.canvas->Paper()));
    EXPECT_TRUE(messages.warnings.empty());
}

TEST(CanvasWindow, ClosingDuringAReplayStopsItFirstOrKeepsTheWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("drawn.pe3");
    SilentMessages messages;
    CModeMngr modes;
    const CAppProfile settings;
    TStroke pen;
    pen.ApplyDefaults(kPenPencil);
    // Only the saved recording is needed; its pixels are dropped.
    DrawAndSave(path, {pen, messages, modes, settings});
    // Going on with the replay keeps the window, still replaying.
    QPointer<CanvasWindow> canvas = CanvasWindow::PlayRecording(path, {pen, messages, modes, settings});
    ASSERT_TRUE(canvas);
    canvas->show();
    canvas->SetPaused(true); // so that it cannot end on its own meanwhile
    // The question about the running replay is answered No.
    messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(canvas->close());
    // Runs any pending deleteLater, so a window given up by the close would be gone before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->Playing());
    // Stopping it lets the window go; the picture's own question comes after.
    messages.questions.clear();
    // Yes stops the replay; the second answer goes to the picture's own question that follows.
    messages.answers = {MessageAnswer::Yes, MessageAnswer::No};
    EXPECT_TRUE(canvas->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(canvas);
    EXPECT_FALSE(messages.questions.empty());
}

// A target that only notes what the tablet state machine asked of it.
class NotedTarget : public TabletTarget {
public:
    // Answers as an active, idle canvas that has every window point.
    bool HasActiveCanvas() const override { return true; }
    bool CanvasMovingOrSizing() const override { return false; }
    bool ModalToolActive() const override { return false; }
    bool CanvasPlaying() const override { return false; }
    bool CanvasIsWindowAt(int, int) const override { return true; }
    uint8_t PenKind() const override { return kind; }
    // Records only the pressure of each stroke point.
    void StrokePoint(float, float, float pressure) override { pressures.push_back(pressure); }
    void StrokeUp(float, float) override { ++ups; }
    void MoveCanvasCursor(float, float) override {}
    // The chosen pen kind is kept and reported back by PenKind.
    void SelectPenKind(uint8_t k) override { kind = k; }
    uint8_t kind = kPenPencil;
    std::vector<float> pressures;
    int ups = 0;
};

TEST(TabletAdapter, TheEraserEndSwitchesThePenUntilTheStylusLeaves)
{
    // A stylus device whose pointer type is Eraser, with position and pressure.
    QPointingDevice eraser("eraser", 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
                           QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    NotedTarget target;
    TabletState state(target);
    const auto send = [&](QEvent::Type type, double pressure) {
        // Local position (5,5), global (105,205); the sample must take its x from the global
        // position.
        QTabletEvent event(type, &eraser, QPointF(5, 5), QPointF(105, 205), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                           Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        const TabletSample sample = SampleOf(event);
        EXPECT_TRUE(sample.inverted);
        EXPECT_FLOAT_EQ(105, sample.x);
        state.Feed(sample);
    };
    // A hover at zero pressure is enough to switch to the eraser.
    send(QEvent::TabletMove, 0); // hovering with the eraser end
    EXPECT_EQ(kPenEraser, target.kind);
    send(QEvent::TabletPress, 0.5);
    send(QEvent::TabletRelease, 0.5); // a release presses nothing
    // Only the press gave a stroke point; the release added no pressure.
    EXPECT_EQ(std::vector<float>{0.5f}, target.pressures);
    EXPECT_EQ(2, target.ups) << "every lifted sample, the hover and the release, ends what is open";
    // Qt tells the application, not the window, that the stylus left.
    QObject application;
    // The proximity filter is built on the object it is given, and the leave event is fed straight
    // to its eventFilter.
    TabletProximity proximity(&application, state);
    QEvent left(QEvent::TabletLeaveProximity);
    proximity.eventFilter(&application, &left);
    // Leaving proximity puts back the pencil that was chosen before the eraser.
    EXPECT_EQ(kPenPencil, target.kind);
}

} // namespace
} // namespace pv

int main(int argc, char **argv)
{
    // The platform must be set before QApplication is built, as Qt picks its platform plugin at
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
