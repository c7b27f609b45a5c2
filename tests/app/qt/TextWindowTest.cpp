// The text tool in the desktop program under Qt's offscreen platform: a click of the text tool
// opens the text window over the picture, which then takes no other change; a second click
// moves the text; "実行" draws it into the layer or the selection as one recorded step that
// replays without the font; Escape closes without a step; a text too long for its event is
// refused before anything is recorded.
#include "ShellFixture.h"

#include "../../document/ReplayFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace pv::test {
namespace {

// Members are built in the order they are declared, so folder exists before start(folder) uses it;
// moving folder below start would hand start an unbuilt directory.
struct TextStart {
    TextStart() : start(folder)
    {
        // Events are processed here so the new picture's window is settled before any tool is
        // chosen or clicked.
        canvas = start.window->NewPicture();
        EXPECT_TRUE(canvas);
        QApplication::processEvents();
    }
    TPaper &paper() { return canvas->Paper(); }
    void UseTool(const char *caption)
    {
        // Searches the tool dock's buttons by their shown caption and clicks the first match; an
        // unknown caption is reported as a failure instead of passing silently with no tool
        // chosen.
        for (QToolButton *button : start.Dock("toolWindow")->findChildren<QToolButton *>())
            if (button->text() == QString::fromUtf8(caption))
                return button->click();
        ADD_FAILURE() << "no tool button " << caption;
    }
    void Click(QPointF at)
    {
        QWidget *viewport = canvas->viewport();
        // The press carries the left button as held and the release carries none, while both name
        // the left button as the one that changed, as a real click would.
        for (const auto &[type, held] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton}, {QEvent::MouseButtonRelease, Qt::NoButton}}) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        // Events are processed only after both events are sent, so reactions such as opening the
        // text window have happened before the caller checks.
        QApplication::processEvents();
    }
    // Found by object name under the main window; this is null until the first click of a text
    // tool has made the window.
    QDialog *window() { return start.window->findChild<QDialog *>(QStringLiteral("textWindow")); }
    template <class T> T *Part(const char *name) { return window()->findChild<T *>(QString::fromLatin1(name)); }
    // Sets the whole text at once instead of typing it key by key.
    void Type(const QString &text) { Part<QPlainTextEdit>("textBox")->setPlainText(text); }
    std::vector<uint32_t> LayerPixels() { return Pixels(*paper().LayerAt(0)->Image()); }
    int32_t Steps() { return paper().Events().StepCount(); }

    QTemporaryDir folder;
    Start start;
    CanvasWindow *canvas = nullptr;
};

TEST(TextWindow, TheTextGoesIntoTheLayerAsOneStepThatReplaysWithoutTheFont)
{
    TextStart t;
    const std::vector<uint32_t> blank = t.LayerPixels();
    const int32_t steps = t.Steps();
    t.UseTool("文字描画(T)");
    t.Click({60, 60});
    QDialog *window = t.window();
    ASSERT_TRUE(window && window->isVisible()) << "the click opens the window";
    EXPECT_FALSE(t.canvas->EditAllowed()) << "the picture takes no other change while it is open";
    t.Type(QStringLiteral("Ab\nテスト"));
    t.Click({90, 80}); // moves the text, with the window still open
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(blank, t.LayerPixels()) << "the preview leaves the layer alone";
    EXPECT_EQ(steps, t.Steps());

    // Until now the layer and the step count are unchanged; only this click draws the text and
    // records one step.
    t.Part<QPushButton>("textExecute")->click();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(t.canvas->EditAllowed());
    EXPECT_EQ(steps + 1, t.Steps());
    const std::vector<uint32_t> written = t.LayerPixels();
    EXPECT_NE(blank, written);

    // The recorded events are written out and played back into a fresh picture, which must match
    // without the font being needed.
    Replay replay(ThroughEventFile(t.paper()), uint32_t(t.Steps()));
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    ExpectSamePicture(t.paper(), *replay.picture.paper);

    // Undo and redo are sent to the canvas, and each must restore exactly the pixels seen before
    // and after the step.
    QTest::keyClick(t.canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(blank, t.LayerPixels()) << "undone";
    QTest::keyClick(t.canvas, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(written, t.LayerPixels()) << "redone";
    t.start.End();
}

TEST(TextWindow, TheTextInTheSelectionModeBecomesTheSelection)
{
    TextStart t;
    const std::vector<uint32_t> blank = t.LayerPixels();
    t.UseTool("文字選択(X)");
    t.Click({60, 60});
    ASSERT_TRUE(t.window()->isVisible());
    t.Type(QStringLiteral("W"));
    t.Part<QPushButton>("textExecute")->click();
    QApplication::processEvents();
    EXPECT_FALSE(t.window()->isVisible());
    EXPECT_EQ(blank, t.LayerPixels());
    // Only the visible and enabled bits are compared, so other selection flags may hold any value.
    EXPECT_TRUE(t.paper().CurrentMask()->IsPresent());
    EXPECT_EQ(UndoPaper::kSelectionVisible | UndoPaper::kSelectionEnabled,
              t.paper().SelectionFlags() & (UndoPaper::kSelectionVisible | UndoPaper::kSelectionEnabled));

    Replay replay(ThroughEventFile(t.paper()), uint32_t(t.Steps()));
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    EXPECT_EQ(Masks(t.paper()), Masks(*replay.picture.paper));
    t.start.End();
}

TEST(TextWindow, EscapeClosesWithoutAStepAndKeepsTheSettings)
{
    TextStart t;
    const int32_t steps = t.Steps();
    t.UseTool("文字描画(T)");
    t.Click({60, 60});
    ASSERT_TRUE(t.window()->isVisible());
    t.Type(QStringLiteral("kept apart"));
    t.Part<QCheckBox>("textBold")->setChecked(true);
    QTest::keyClick(t.window(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(t.window()->isVisible());
    EXPECT_TRUE(t.canvas->EditAllowed());
    EXPECT_EQ(steps, t.Steps());
    // Bold is read from the session's profile after the window closes, not from the dialog.
    EXPECT_TRUE(t.start.session.profile.bold) << "the settings are kept when the window closes";
    t.start.End();
}

TEST(TextWindow, ATextTooLongForItsEventIsRefusedBeforeAnythingIsRecorded)
{
    TextStart t;
    const int32_t steps = t.Steps();
    const std::vector<uint32_t> blank = t.LayerPixels();
    t.UseTool("文字描画(T)");
    t.Click({60, 60});
    ASSERT_TRUE(t.window()->isVisible());
    t.Part<QCheckBox>("textUsePreview")->setChecked(false); // no need to lay out 33000 glyphs
    // 33000 characters at two bytes each make 66000 bytes in the event.
    t.Type(QString(33000, QChar(0x3042)));                    // two bytes each in the event
    // Cleared so that only the warnings raised by the execute click below are compared.
    t.start.messages.warnings.clear();
    t.Part<QPushButton>("textExecute")->click();
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{TPaper::kTextTooLong}, t.start.messages.warnings);
    EXPECT_EQ(steps, t.Steps());
    EXPECT_EQ(blank, t.LayerPixels());
    EXPECT_TRUE(t.window()->isVisible()) << "the text stays to be shortened";
    t.start.End();
}

} // namespace
} // namespace pv::test
