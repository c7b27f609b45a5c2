// The main window under Qt's offscreen platform: where the tool windows stood, the main
// window's size and the recent files come back after a restart; the language table's texts
// replace the menus' captions; the tool window's choice reaches the canvas; Ctrl+Z and Ctrl+Y
// undo and redo a stroke; a letter with Alt belongs to the menus; copy and paste go through the
// system's clipboard; saving in a format other than the native one leaves the picture modified;
// the filter commands run at once or after their dialog, whose controls (the Gaussian blur's
// strength box with OK's checks, the direction dial, the zoom blur's centre box, the step spin
// boxes) give the values the recorded event carries.
#include "ShellFixture.h"
#include "WindowTestParts.h"

#include "DirectionDial.h"
#include "EngineImage.h"
#include "FilterPartPreview.h"
#include "ZoomCentreBox.h"

#include "../KeptMessages.h"

#include "canvas/FileCommands.h"
#include "canvas/qt/CanvasWindow.h"
#include "app/SystemInfo.h"
#include "events/PacketCodec.h"
#include "filters/FilterDialogs.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QDialog>

#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <span>

namespace pv {
namespace {

TEST(ShellWindow, ToolWindowsMainWindowAndRecentFilesComeBackAfterARestart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A recording to open, so that it becomes a recent file.
    const QString recording = folder.filePath("stroke.pe3");
    {
        KeptMessages messages;
        CModeMngr modes;
        const CAppProfile settings;
        TStroke pen;
        pen.ApplyDefaults(kPenPencil);
        std::unique_ptr<CanvasWindow> canvas(CanvasWindow::NewPicture("stroke", 40, 30, 72, {pen, messages, modes, settings}));
        ASSERT_TRUE(canvas && canvas->SaveRecording(recording));
    }
    QSize mainSize;
    {
        Start first(folder);
        first.window->showNormal();
        first.window->resize(1100, 1500); // more than the tool windows need
        first.window->addDockWidget(Qt::LeftDockWidgetArea, first.Dock("layerWindow"));
        first.window->addDockWidget(Qt::BottomDockWidgetArea, first.Dock("toolWindow"));
        QDockWidget *preview = first.Dock("previewWindow");
        preview->setFloating(true);
        preview->move(150, 120);
        preview->resize(260, 210);
        first.Dock("colourWindow")->hide();
        first.Dock("hsvWindow")->raise(); // the tab shown of the sliders
        first.window->OpenFiles({recording});
        // The replay ends before the window closes, or closing would ask to stop it.
        const CanvasWindow *replay = first.Canvas();
        ASSERT_TRUE(replay);
        QElapsedTimer waited;
        waited.start();
        while (replay->Playing() && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        mainSize = first.window->size(); // as large as asked, or as the tool windows need
        first.End();
    }
    Start second(folder);
    ShellWindow &w = *second.window;
    EXPECT_EQ(Qt::LeftDockWidgetArea, w.dockWidgetArea(second.Dock("layerWindow")));
    EXPECT_EQ(Qt::BottomDockWidgetArea, w.dockWidgetArea(second.Dock("toolWindow")));
    EXPECT_EQ(Qt::LeftDockWidgetArea, w.dockWidgetArea(second.Dock("penWindow")));
    QDockWidget *preview = second.Dock("previewWindow");
    EXPECT_TRUE(preview->isFloating());
    EXPECT_EQ(QPoint(150, 120), preview->pos());
    EXPECT_EQ(QSize(260, 210), preview->size());
    EXPECT_TRUE(second.Dock("colourWindow")->isHidden());
    // Windows sharing a place as tabs share it again, the same tab shown.
    EXPECT_TRUE(w.tabifiedDockWidgets(second.Dock("hsvWindow")).contains(second.Dock("rgbWindow")));
    EXPECT_TRUE(w.tabifiedDockWidgets(second.Dock("gradWindow")).contains(second.Dock("toneWindow")));
    EXPECT_FALSE(second.Dock("hsvWindow")->visibleRegion().isEmpty());
    EXPECT_TRUE(second.Dock("rgbWindow")->visibleRegion().isEmpty());
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(mainSize, w.size());
    // The recording is the first recent file.
    QStringList recent;
    for (const QMenu *menu : w.findChildren<QMenu *>())
        if (menu->title() == QStringLiteral("最近使ったファイル(&R)"))
            for (const QAction *action : menu->actions())
                recent << action->text();
    ASSERT_EQ(1, recent.size());
    EXPECT_TRUE(recent[0].endsWith(recording));
    EXPECT_TRUE(second.messages.warnings.empty());
    second.End();
}

TEST(ShellWindow, TheLanguageTableReplacesTheCaptions)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder, "mnuFile\t&File\nactFileNew\t&New...\ntoolWindow\tTools\npenKind0\tPencil\nblend3\tNormal\n");
    const QList<QAction *> menus = start.window->menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(QStringLiteral("&File"), menus[0]->text());
    EXPECT_EQ(QStringLiteral("&New..."), start.window->findChild<QAction *>(QStringLiteral("actFileNew"))->text());
    EXPECT_EQ(QStringLiteral("編集(&E)"), menus[1]->text()) << "what the table leaves out stays Japanese";
    EXPECT_EQ(QStringLiteral("Tools"), start.Dock("toolWindow")->windowTitle());
    // The cached names: a pen kind on its slot button, a blend mode in the layer window.
    QStringList slots, modes;
    for (const QToolButton *button : start.Dock("penWindow")->findChildren<QToolButton *>())
        slots << button->text();
    EXPECT_TRUE(slots.contains(QStringLiteral("Pencil")));
    EXPECT_TRUE(slots.contains(QStringLiteral("透明水彩")));
    const QComboBox *blend = start.Dock("layerWindow")->findChild<QComboBox *>();
    ASSERT_TRUE(blend);
    for (int i = 0; i < blend->count(); ++i)
        modes << blend->itemText(i);
    EXPECT_TRUE(modes.contains(QStringLiteral("Normal")));
    EXPECT_TRUE(modes.contains(QStringLiteral("乗算")));
    start.End();
}

TEST(ShellWindow, ALetterChoosesAPenSlotButNotWithAlt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    QDockWidget *pens = start.Dock("penWindow");
    const QString before = pens->windowTitle();
    const auto press = [&](Qt::KeyboardModifiers held) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F, held, QStringLiteral("f"));
        QApplication::sendEvent(start.window.get(), &key);
    };
    press(Qt::AltModifier); // the menu's key
    EXPECT_EQ(before, pens->windowTitle());
    press(Qt::NoModifier); // slot F, the eraser
    EXPECT_NE(before, pens->windowTitle());
    start.End();
}

TEST(ShellWindow, TheToolWindowsChoiceReachesTheCanvasAndTheShortcutsUndoAndRedo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    CanvasWindow *canvas = start.window->NewPicture();
    ASSERT_TRUE(canvas);
    QApplication::processEvents();
    // The hand (tool 2, "表示移動") pans instead of painting.
    QToolButton *hand = nullptr;
    for (QToolButton *button : start.Dock("toolWindow")->findChildren<QToolButton *>())
        if (button->text() == QStringLiteral("表示移動"))
            hand = button;
    ASSERT_TRUE(hand);
    hand->click();
    const int32_t steps = canvas->Paper().Events().StepCount();
    const int scrolled = canvas->horizontalScrollBar()->value();
    QWidget *viewport = canvas->viewport();
    const auto send = [viewport](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    send(QEvent::MouseMove, {60, 100}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {60, 100}, Qt::NoButton);
    EXPECT_EQ(steps, canvas->Paper().Events().StepCount());
    EXPECT_EQ(scrolled + 40, canvas->horizontalScrollBar()->value());

    // The brush again: a stroke, which the shortcuts undo and redo.
    for (QToolButton *button : start.Dock("toolWindow")->findChildren<QToolButton *>())
        if (button->text() == QStringLiteral("筆で描画(B)"))
            button->click();
    const auto pixels = [&] {
        const CBlockVMTC &image = *canvas->Paper().LayerAt(0)->Image();
        std::vector<uint32_t> all;
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x)
                all.push_back(image.Pixel(x, y));
        return all;
    };
    const std::vector<uint32_t> blank = pixels();
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        send(QEvent::MouseMove, {100.0 + i * 10, 100.0 + i * 5}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {180, 140}, Qt::NoButton);
    const std::vector<uint32_t> painted = pixels();
    ASSERT_NE(blank, painted);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(blank, pixels()) << "Ctrl+Z";
    QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(painted, pixels()) << "Ctrl+Y";
    start.End();
}

} // namespace
} // namespace pv

namespace pv {
namespace {

// Runs a command once the main window, which follows the active picture when idle, enables it.
void Trigger(const Start &start, const char *name)
{
    QAction *action = start.window->findChild<QAction *>(QString::fromLatin1(name));
    ASSERT_TRUE(action);
    ASSERT_TRUE(QTest::qWaitFor([action] { return action->isEnabled(); }, 20000)) << name;
    action->trigger();
}

TEST(ShellWindow, CopyAndPasteGoThroughTheSystemClipboard)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    CanvasWindow *canvas = start.window->NewPicture();
    ASSERT_TRUE(canvas);
    TPaper &paper = canvas->Paper();
    TMTC dot(3, 2);
    dot.At(1, 1) = 0xFF102030u;
    ASSERT_TRUE(paper.PasteIntoLayer(canvas->WorkImage(), 0, dot, nullptr, {}, true));
    ASSERT_TRUE(paper.SetLayerOpacity(0, 100, true));
    QApplication::processEvents();

    Trigger(start, "actEditCopyLayer");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasImage()) << "other programs get an ordinary picture";
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-pictavella-pvLayerAttr")));

    Trigger(start, "actPasteNew");
    QApplication::processEvents();
    auto *pasted = dynamic_cast<CanvasWindow *>(start.window->findChild<QMdiArea *>()->currentSubWindow()->widget());
    ASSERT_TRUE(pasted);
    ASSERT_NE(canvas, pasted);
    EXPECT_EQ("PASTE2", pasted->Paper().name);
    EXPECT_EQ(100, pasted->Paper().LayerAt(0)->opacity);
    EXPECT_EQ(0xFF102030u, pasted->Paper().LayerAt(0)->Image()->Pixel(1, 1));

    // A picture another program copied pastes into the active layer, opaque.
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QGuiApplication::clipboard()->setImage(red);
    QApplication::processEvents();
    start.window->findChild<QMdiArea *>()->setActiveSubWindow(
        dynamic_cast<QMdiSubWindow *>(canvas->parentWidget()));
    Trigger(start, "actLayerPaste");
    EXPECT_EQ(0xFFFF0000u, paper.LayerAt(0)->Image()->Pixel(3, 3));
    start.End();
}

TEST(ShellWindow, OnlyTheNativeFileMakesThePictureUnmodified)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    start.session.profile.silentFileIO = true; // no question before overwriting
    for (const char *name : {"p.png", "p.pci"}) {
        CanvasWindow *made = start.window->NewPicture();
        ASSERT_TRUE(made);
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(SaveByExtension(made->Paper(), path.toStdString(), {}, 6).saved);
        start.window->OpenFiles({path});
        QApplication::processEvents();
        auto *canvas = dynamic_cast<CanvasWindow *>(start.window->findChild<QMdiArea *>()->currentSubWindow()->widget());
        ASSERT_TRUE(canvas);
        EXPECT_EQ(path.toStdString(), canvas->DocumentPath());
        EXPECT_FALSE(canvas->Modified()) << name;
        ASSERT_TRUE(canvas->Paper().SetLayerOpacity(0, 77, true));
        EXPECT_TRUE(canvas->Modified());
        QApplication::processEvents();
        Trigger(start, "actFileSave");
        EXPECT_EQ(std::string(name) == "p.pci", !canvas->Modified()) << name;
        EXPECT_TRUE(start.messages.warnings.empty()) << start.messages.warnings.front();

        // Opening it again only shows the window that has it: changed, after the question
        // (answered No here), unchanged at once.
        const int windows = int(start.window->findChildren<QMdiSubWindow *>().size());
        ASSERT_TRUE(canvas->Paper().SetLayerOpacity(0, 78, true));
        start.window->OpenFiles({path});
        start.window->OpenFiles({QFileInfo(path).absolutePath() + "/P" + QString::fromLatin1(name).mid(1)});
        EXPECT_EQ(windows, int(start.window->findChildren<QMdiSubWindow *>().size()));
        EXPECT_EQ(78, canvas->Paper().LayerAt(0)->opacity);
        EXPECT_TRUE(canvas->Modified());
        EXPECT_EQ(2u, start.messages.warnings.size() + start.messages.questions.size()) << "the question, and no file named P";
        start.messages.warnings.clear();
        start.messages.questions.clear();
    }
    start.End();
}

} // namespace
} // namespace pv

namespace pv {
namespace {

TEST(ShellWindow, FilterCommandsApplyAtOnceOrAfterTheirDialog)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    CanvasWindow *canvas = start.window->NewPicture();
    ASSERT_TRUE(canvas);
    TPaper &paper = canvas->Paper();
    const int32_t steps = paper.Events().StepCount();
    Trigger(start, "actFilterMono");
    EXPECT_EQ(steps + 1, paper.Events().StepCount());

    // The dialog answered by its buttons once it shows: Cancel leaves everything, OK applies.
    for (const bool ok : {false, true}) {
        QTimer::singleShot(0, [ok] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                ok ? dialog->accept() : dialog->reject();
        });
        Trigger(start, "actFilterPoster");
        EXPECT_EQ(steps + (ok ? 2 : 1), paper.Events().StepCount()) << (ok ? "OK" : "Cancel");
    }
    start.End();
}

} // namespace
} // namespace pv

namespace pv {
namespace {

// Runs a filter command and gives its dialog to answer once it shows (the command waits until
// the window enables it); a dialog the answer leaves open is cancelled, so that a failing check
// cannot keep the test waiting.
void AnswerFilterDialog(const Start &start, const char *command, const std::function<void(QDialog &)> &answer)
{
    EXPECT_TRUE(test::AnswerDialog<QDialog>([&] { Trigger(start, command); }, answer)) << command << " showed no dialog";
}

// The arguments of the last event of a filter in the picture's recording.
template <class Record>
std::optional<Record> LastFilterEvent(const TPaper &paper, events::PacketId id)
{
    const std::vector<uint8_t> stream = paper.Events().CopyStream();
    const std::span<const uint8_t> all(stream);
    std::optional<Record> last;
    for (size_t at = 0; at + 2 <= stream.size();) {
        const std::optional<uint64_t> length = events::PacketLength(all, at + 2, stream[at], stream[at + 1]);
        if (!length)
            break;
        if (stream[at] == events::GroupOf(id) && stream[at + 1] == events::CodeOf(id))
            last = events::DecodePayload<Record>(all.subspan(at + 2, size_t(*length)));
        at += 2 + size_t(*length);
    }
    return last;
}

QPushButton *ResetButton(QDialog &dialog)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("ﾘｾｯﾄ"))
            return button;
    return nullptr;
}

TEST(ShellWindow, TheGaussianBoxFollowsTheSliderAndOkReadsIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    CanvasWindow *canvas = start.window->NewPicture();
    ASSERT_TRUE(canvas);
    const TPaper &paper = canvas->Paper();
    const int32_t steps = paper.Events().StepCount();
    AnswerFilterDialog(start, "actFilterGauss", [&](QDialog &dialog) {
        auto *box = dialog.findChild<QLineEdit *>();
        auto *slider = dialog.findChild<QSlider *>();
        ASSERT_TRUE(box && slider);
        EXPECT_EQ(QStringLiteral("1.0"), box->text());
        EXPECT_EQ(10, slider->value());
        slider->setValue(37);
        EXPECT_EQ(QStringLiteral("3.7"), box->text());
        const auto type = [box](const char *keys) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QString::fromLatin1(keys));
        };
        type("4.2");
        EXPECT_EQ(42, slider->value());
        type("1.2.3x");
        EXPECT_EQ(QStringLiteral("1.23"), box->text()) << "one decimal point, digits only";
        type("123456");
        EXPECT_EQ(QStringLiteral("1234"), box->text()) << "four characters";
        QPushButton *reset = ResetButton(dialog);
        ASSERT_TRUE(reset);
        reset->click();
        EXPECT_EQ(QStringLiteral("1.0"), box->text());
        EXPECT_EQ(10, slider->value());

        // OK refuses what does not read as a strength of 0 to 10 and stays open.
        const struct {
            const char *text, *message;
        } refused[] = {
            {"", "ぼかし強度が必要です！"},
            {".", "不正な文字により数値を読みとれません！"},
            {"1.2.3", "不正な文字により数値を読みとれません！"}, // only set, never typed
            {"12", "ぼかし強度は 0 ～ 10 にしてください！"},
        };
        for (const auto &r : refused) {
            box->setText(QString::fromLatin1(r.text));
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible()) << r.text;
            ASSERT_FALSE(start.messages.warnings.empty()) << r.text;
            EXPECT_EQ(r.message, start.messages.warnings.back());
        }
        EXPECT_EQ(size_t(std::size(refused)), start.messages.warnings.size());
        EXPECT_EQ(steps, paper.Events().StepCount()) << "nothing applied";
        type("2.5");
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(steps + 1, paper.Events().StepCount());
    const auto event = LastFilterEvent<events::FilterArgs2Record>(paper, events::PacketId::FilterGaussianBlur);
    ASSERT_TRUE(event);
    EXPECT_EQ(filters::FloatBits(2.5f), event->args[1]);

    // The strength comes back; the box, not the slider's tenths, gives what OK applies.
    AnswerFilterDialog(start, "actFilterGauss", [&](QDialog &dialog) {
        auto *box = dialog.findChild<QLineEdit *>();
        ASSERT_TRUE(box);
        EXPECT_EQ(QStringLiteral("2.5"), box->text());
        EXPECT_EQ(25, dialog.findChild<QSlider *>()->value());
        box->setText(QStringLiteral("2.55"));
        dialog.accept();
    });
    const auto again = LastFilterEvent<events::FilterArgs2Record>(paper, events::PacketId::FilterGaussianBlur);
    ASSERT_TRUE(again);
    EXPECT_EQ(filters::FloatBits(2.55f), again->args[1]);
    start.End();
}

// The Gaussian blur's preview box shows its part of the layer over the checkerboard: as
// previewed once the live preview ran, the unfiltered copy while the part is dragged.
TEST(ShellWindow, TheGaussianPreviewBoxShowsItsPartAsFiltered)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    CanvasWindow *canvas = start.window->NewPicture();
    ASSERT_TRUE(canvas);
    CBlockVMTC &layer = *canvas->Paper().ActiveLayer()->Image();
    // An opaque black column in the middle of a transparent layer: the blur spreads it.
    const int32_t middle = layer.Width() / 2;
    for (int32_t y = 0; y < layer.Height(); ++y)
        layer.WritePixel(middle, y, 0xFF000000u);
    const uint32_t beside = layer.Pixel(middle + 2, layer.Height() / 2);
    AnswerFilterDialog(start, "actFilterGauss", [&](QDialog &dialog) {
        FilterPartPreview *part = nullptr;
        for (QFrame *frame : dialog.findChildren<QFrame *>())
            if (auto *found = dynamic_cast<FilterPartPreview *>(frame))
                part = found;
        ASSERT_TRUE(part);
        // The box pixel showing layer pixel (x, y), as the box composes it.
        const auto shown = [part](int32_t x, int32_t y) {
            const QPoint at = QPoint(x, y) - part->Origin();
            return part->grab().toImage().pixel(at + QPoint(1, 1)) | 0xFF000000u;
        };
        const auto expected = [part](uint32_t pixel, int32_t x, int32_t y) {
            const QPoint at = QPoint(x, y) - part->Origin();
            const bool dark = (at.x() / 32 + at.y() / 32) % 2 != 0;
            return OverGround(pixel, dark ? 0xFFD0D0D0u : 0xFFFFFFFFu);
        };
        const int32_t x = middle + 2, y = part->Origin().y() + 10;
        EXPECT_EQ(expected(beside, x, y), shown(x, y)) << "unfiltered before the first preview";
        dialog.findChild<QSlider *>()->setValue(30);
        ASSERT_TRUE(QTest::qWaitFor([&] { return layer.Pixel(x, y) != beside; }, 10000)) << "the live preview ran";
        QApplication::processEvents();
        EXPECT_EQ(expected(layer.Pixel(x, y), x, y), shown(x, y)) << "as previewed";

        // Dragging 20 pixels left shows the part 20 pixels further right, unfiltered.
        const QPoint grab = part->contentsRect().center();
        QTest::mousePress(part, Qt::LeftButton, {}, grab);
        QMouseEvent move(QEvent::MouseMove, QPointF(grab - QPoint(20, 0)), part->mapToGlobal(QPointF(grab - QPoint(20, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(part, &move);
        EXPECT_EQ(part->Origin().x(), (layer.Width() - FilterPartPreview::kSide) / 2 + 20);
        EXPECT_EQ(expected(beside, x, y), shown(x, y)) << "the copy while dragging";
        QTest::mouseRelease(part, Qt::LeftButton, {}, grab - QPoint(20, 0));
        EXPECT_EQ(expected(layer.Pixel(x, y), x, y), shown(x, y)) << "filtered again on release";
    });
    start.End();
}

TEST(ShellWindow, TheDirectionDialGivesTheMotionBlursAngle)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    CanvasWindow *canvas = start.window->NewPicture();
    ASSERT_TRUE(canvas);
    // Points on the dial's edge (as a part of its side from its top left), then a key; the
    // picture's rows grow downwards, so the angle grows clockwise.
    const struct {
        double x, y;
        int key;
        int degrees;
    } cases[] = {
        {1, 0.5, 0, 0},     {1, 1, 0, 45},    {0.5, 1, 0, 90},
        {0, 0.5, 0, 180},   {0.5, 0, 0, 270}, {1, 0.5, Qt::Key_Left, 359},
        {0.5, 0, Qt::Key_PageUp, 285},
    };
    for (const auto &c : cases) {
        AnswerFilterDialog(start, "actFilterBlurMove", [&](QDialog &dialog) {
            auto *dial = dialog.findChild<DirectionDial *>();
            ASSERT_TRUE(dial);
            QTest::mouseClick(dial, Qt::LeftButton, {}, QPoint(int(c.x * dial->width()), int(c.y * dial->height())));
            if (c.key)
                QTest::keyClick(dial, Qt::Key(c.key));
            dialog.findChild<QSlider *>()->setValue(7);
            dialog.accept();
        });
        const auto event =
            LastFilterEvent<events::FilterArgs2Record>(canvas->Paper(), events::PacketId::FilterMotionBlur);
        ASSERT_TRUE(event);
        float angle = 0;
        std::memcpy(&angle, &event->args[0], sizeof angle);
        EXPECT_NEAR(c.degrees * std::numbers::pi / 180, angle, 1e-6) << c.degrees;
        EXPECT_EQ(7u, event->args[1]);
    }
    start.End();
}

TEST(ShellWindow, AClickInTheZoomBoxMovesTheZoomBlursCentre)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    CanvasWindow *canvas = start.window->NewPicture();
    ASSERT_TRUE(canvas);
    const CBlockVMTC &image = *canvas->Paper().LayerAt(0)->Image();
    // Where the pointer is pressed and where it is let go, in the box's own pixels.
    const struct {
        QPoint press, release;
        SPoint click;
    } cases[] = {
        {{100, 30}, {100, 30}, {100, 30}},
        {{10, 10}, {-20, 200}, {0, 126}}, // dragged out of the box
        {{5, 5}, {64, 64}, {64, 64}},
    };
    for (const auto &c : cases) {
        AnswerFilterDialog(start, "actFilterBlurZoom", [&](QDialog &dialog) {
            auto *box = dialog.findChild<ZoomCentreBox *>();
            ASSERT_TRUE(box);
            const QPoint origin = box->contentsRect().topLeft();
            QTest::mousePress(box, Qt::LeftButton, {}, origin + c.press);
            const QPointF to(origin + c.release);
            QMouseEvent drag(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(box, &drag);
            QTest::mouseRelease(box, Qt::LeftButton, {}, origin + c.release);
            dialog.accept();
        });
        const auto event =
            LastFilterEvent<events::FilterArgs4Record>(canvas->Paper(), events::PacketId::FilterZoomBlur);
        ASSERT_TRUE(event);
        const SPoint centre = filters::ZoomCentre(c.click, image.Width(), image.Height());
        EXPECT_EQ(uint32_t(centre.y), event->args[1]) << c.click.x << ", " << c.click.y;
        EXPECT_EQ(uint32_t(centre.x), event->args[2]) << c.click.x << ", " << c.click.y;
    }
    start.End();
}

TEST(ShellWindow, TheStepSpinBoxesGiveThePosteriseLevelsAndTheMosaicCell)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    CanvasWindow *canvas = start.window->NewPicture();
    ASSERT_TRUE(canvas);
    const struct {
        const char *command;
        events::PacketId id;
        std::function<void(QSpinBox &)> change;
        uint32_t recorded; // levels or cell
    } cases[] = {
        {"actFilterPoster", events::PacketId::FilterPosterize, [](QSpinBox &s) { QTest::keyClick(&s, Qt::Key_Up); }, 5},
        {"actFilterPoster", events::PacketId::FilterPosterize,
         [](QSpinBox &s) {
             s.selectAll();
             QTest::keyClicks(&s, QStringLiteral("17"));
         },
         17},
        {"actFilterMosaic", events::PacketId::FilterMosaic, [](QSpinBox &s) { s.setValue(300); }, 255},
        {"actFilterMosaic", events::PacketId::FilterMosaic, [](QSpinBox &s) { s.setValue(1); }, 2},
    };
    for (const auto &c : cases) {
        AnswerFilterDialog(start, c.command, [&](QDialog &dialog) {
            auto *spin = dialog.findChild<QSpinBox *>();
            ASSERT_TRUE(spin);
            c.change(*spin);
            dialog.accept();
        });
        const auto event = LastFilterEvent<events::FilterArgs2Record>(canvas->Paper(), c.id);
        ASSERT_TRUE(event) << c.command;
        EXPECT_EQ(c.recorded, event->args[1]) << c.command;
    }
    start.End();
}

} // namespace
} // namespace pv
