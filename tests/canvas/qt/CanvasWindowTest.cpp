// The canvas window under Qt's offscreen platform: a mouse drag and a tablet drag paint the
// layer as one recorded step each and undo and redo; a recording opened in a window replays
// to its end and gives the picture the headless replay gives.
#include "canvas/qt/CanvasWindow.h"

#include "document/EventPlayer.h"
#include "events/EventFileIo.h"
#include "platform/Messages.h"
#include "tools/qt/TabletAdapter.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace pv {
namespace {

constexpr int kPatienceMs = 60000; // generous: two busy cores under the sanitizers

class SilentMessages : public MessageHost {
public:
    void Warning(std::string_view text) override { warnings.emplace_back(text); }
    void Information(std::string_view) override {}
    MessageAnswer Ask(std::string_view, MessageButtons) override { return MessageAnswer::No; }
    std::vector<std::string> warnings;
};

std::vector<uint32_t> LayerPixels(const TPaper &paper)
{
    std::vector<uint32_t> pixels;
    const CBlockVMTC &image = *paper.LayerAt(0)->Image();
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            pixels.push_back(image.Pixel(x, y));
    return pixels;
}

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
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    }
    void Tablet(QEvent::Type type, QPointF at, double pressure)
    {
        const QPointF inCanvas = canvas->viewport()->mapTo(canvas, at.toPoint());
        QTabletEvent event(type, QPointingDevice::primaryPointingDevice(), inCanvas, canvas->mapToGlobal(inCanvas),
                           pressure, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(canvas, &event);
    }
    CanvasWindow *canvas;
};

TEST(CanvasWindow, AMouseDragPaintsOneStepThatUndoesAndRedoes)
{
    SilentMessages messages;
    TStroke pen;
    pen.ApplyDefaults(kPenPencil);
    pen.SetMaxRadius(3);
    Window w(CanvasWindow::NewPicture("drag", 120, 90, 72, pen, messages, 1));
    TPaper &paper = w.canvas->Paper();
    const std::vector<uint32_t> blank = LayerPixels(paper);
    const int32_t steps = paper.Events().StepCount();
    w.Mouse(QEvent::MouseButtonPress, w.At(20, 20), Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        w.Mouse(QEvent::MouseMove, w.At(20.0f + float(i) * 8, 20.0f + float(i) * 5), Qt::LeftButton);
    w.Mouse(QEvent::MouseButtonRelease, w.At(100, 70), Qt::NoButton);
    const std::vector<uint32_t> painted = LayerPixels(paper);
    EXPECT_NE(blank, painted);
    EXPECT_EQ(steps + 1, paper.Events().StepCount());
    EXPECT_TRUE(w.canvas->Modified());
    ASSERT_TRUE(w.canvas->Undo());
    EXPECT_EQ(blank, LayerPixels(paper));
    ASSERT_TRUE(w.canvas->Redo());
    EXPECT_EQ(painted, LayerPixels(paper));
}

TEST(CanvasWindow, ATabletDragPaintsWithItsPressure)
{
    SilentMessages messages;
    TStroke pen;
    pen.ApplyDefaults(kPenPencil);
    pen.SetMaxRadius(6);
    Window w(CanvasWindow::NewPicture("tablet", 120, 90, 72, pen, messages, 1));
    TPaper &paper = w.canvas->Paper();
    const int32_t steps = paper.Events().StepCount();
    w.Tablet(QEvent::TabletPress, w.At(20, 45), 0.25);
    for (int i = 1; i <= 10; ++i)
        w.Tablet(QEvent::TabletMove, w.At(20.0f + float(i) * 8, 45), 0.25);
    w.Tablet(QEvent::TabletRelease, w.At(100, 45), 0);
    EXPECT_EQ(steps + 1, paper.Events().StepCount());
    // A light touch paints a thinner line than the full radius.
    int32_t covered = 0;
    for (int32_t y = 30; y < 60; ++y)
        covered += (paper.LayerAt(0)->Image()->Pixel(60, y) >> 24) != 0;
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, 12);
}

TEST(CanvasWindow, ARecordingReplaysInAWindowAsItDoesWithout)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("drawn.pe3");
    SilentMessages messages;
    TStroke pen;
    pen.ApplyDefaults(kPenWatercolour);
    pen.SetMaxRadius(5);
    std::vector<uint32_t> drawn;
    {
        Window w(CanvasWindow::NewPicture("drawn", 90, 70, 72, pen, messages, 1));
        w.Mouse(QEvent::MouseButtonPress, w.At(10, 10), Qt::LeftButton);
        for (int i = 1; i <= 12; ++i)
            w.Mouse(QEvent::MouseMove, w.At(10.0f + float(i) * 6, 10.0f + float(i) * 4), Qt::LeftButton);
        w.Mouse(QEvent::MouseButtonRelease, w.At(80, 60), Qt::NoButton);
        drawn = LayerPixels(w.canvas->Paper());
        ASSERT_TRUE(w.canvas->SaveRecording(path));
    }
    Window w(CanvasWindow::PlayRecording(path, pen, messages, 1));
    QElapsedTimer waited;
    waited.start();
    while (w.canvas->Playing() && waited.elapsed() < kPatienceMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(w.canvas->Playing());
    EXPECT_EQ(drawn, LayerPixels(w.canvas->Paper()));
    EXPECT_TRUE(messages.warnings.empty());
}

// A target that only notes what the tablet state machine asked of it.
class NotedTarget : public TabletTarget {
public:
    bool HasActiveCanvas() const override { return true; }
    bool CanvasMovingOrSizing() const override { return false; }
    bool ModalToolActive() const override { return false; }
    bool CanvasPlaying() const override { return false; }
    bool CanvasIsWindowAt(int, int) const override { return true; }
    uint8_t PenKind() const override { return kind; }
    void StrokePoint(float, float, float pressure) override { pressures.push_back(pressure); }
    void StrokeUp(float, float) override { ++ups; }
    void MoveCanvasCursor(float, float) override {}
    void SelectPenKind(uint8_t k) override { kind = k; }
    uint8_t kind = kPenPencil;
    std::vector<float> pressures;
    int ups = 0;
};

TEST(TabletAdapter, TheEraserEndSwitchesThePenUntilTheStylusLeaves)
{
    QPointingDevice eraser("eraser", 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
                           QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    NotedTarget target;
    TabletState state(target);
    const auto send = [&](QEvent::Type type, double pressure) {
        QTabletEvent event(type, &eraser, QPointF(5, 5), QPointF(105, 205), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                           Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        const TabletSample sample = SampleOf(event);
        EXPECT_TRUE(sample.inverted);
        EXPECT_FLOAT_EQ(105, sample.x);
        state.Feed(sample);
    };
    send(QEvent::TabletMove, 0); // hovering with the eraser end
    EXPECT_EQ(kPenEraser, target.kind);
    send(QEvent::TabletPress, 0.5);
    send(QEvent::TabletRelease, 0.5); // a release presses nothing
    EXPECT_EQ(std::vector<float>{0.5f}, target.pressures);
    EXPECT_EQ(2, target.ups) << "every lifted sample, the hover and the release, ends what is open";
    // Qt tells the application, not the window, that the stylus left.
    QObject application;
    TabletProximity proximity(&application, state);
    QEvent left(QEvent::TabletLeaveProximity);
    proximity.eventFilter(&application, &left);
    EXPECT_EQ(kPenPencil, target.kind);
}

} // namespace
} // namespace pv

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
