// The paper's dialogs and the refusals every command dialog shares, under Qt's offscreen
// platform: the canvas size places the old picture by the anchor button chosen, resampling keeps
// proportions while asked, the resolution is read with Enter as OK; each refused value keeps the
// dialog open with its message and the picture as it was; each change is one recorded step that
// replays to the same picture. Every command dialog cancels with Escape leaving the picture and
// its recording as they were, and opens no dialog while a recording plays in its window.
#include "DialogFixture.h"

#include "LayerDialogs.h"
#include "PaperDialogs.h"
#include "SelectionDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace pv {
namespace {

using test::Child;
using test::DialogCanvas;
using test::WithDialog;

// Replaces a box's text as typing does, so that what follows typing follows.
void Type(QLineEdit *box, const char *text)
{
    // Selecting and then deleting by key events, rather than calling setText, makes the change a
    // user edit, so handlers that follow typing, such as the proportion link used below, run for
    // the emptied box and again for each character typed.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QString::fromUtf8(text));
}

TEST(PaperDialogs, TheCanvasSizePlacesTheOldPictureByTheAnchorChosen)
{
    DialogCanvas c(60, 40);
    c.Fill(0xFF0000, {0, 0}, {10, 10});
    // The red pixel at (5, 5) is kept so that after the resize it can be found again at its new
    // place.
    const uint32_t corner = c.LayerPixel(5, 5);
    ASSERT_EQ(255u, corner >> 24);
    const test::PictureState before = test::StateOf(c.Paper());
    const int32_t steps = c.Steps();
    // The command returns true only when the dialog is accepted and the picture changes; the
    // callback drives the open dialog.
    EXPECT_TRUE(WithDialog([&] { return ResizePaperCommand(nullptr, *c.canvas, {}); }, [&](QDialog &dialog) {
        QLineEdit *width = Child<QLineEdit>(dialog, "sizeWidth");
        QLineEdit *height = Child<QLineEdit>(dialog, "sizeHeight");
        ASSERT_TRUE(width && height);
        EXPECT_EQ(QStringLiteral("60"), width->text());
        EXPECT_EQ(QStringLiteral("40"), height->text());
        // findChild is used directly here because the box is expected to be absent.
        EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("keepProportions"))) << "no proportions for a canvas";
        QToolButton *centre = Child<QToolButton>(dialog, "anchor4");
        ASSERT_TRUE(centre);
        EXPECT_TRUE(centre->isChecked());
        // Each row fills both boxes and leaves only one of them bad: an empty width, an empty
        // height, a width or height outside 1 to 10000, or a letter O among the digits.
        const struct {
            const char *width, *height, *message;
        } refused[] = {
            {"", "40", "幅が必要です！"},
            {"80", "", "高さが必要です！"},
            {"0", "40", "幅は 1 ～ 10000 にしてください！"},
            {"80", "10001", "高さは 1 ～ 10000 にしてください！"},
            {"8O", "40", "不正な文字により数値を読みとれません！"},
        };
        for (const auto &r : refused) {
            width->setText(QString::fromUtf8(r.width));
            height->setText(QString::fromUtf8(r.height));
            test::ExpectRefused(dialog, c.messages, r.message);
        }
        // The refusals leave the picture as it was and add no recorded step.
        EXPECT_EQ("", test::Difference(before, test::StateOf(c.Paper())));
        EXPECT_EQ(steps, c.Steps());
        width->setText(QStringLiteral("80"));
        height->setText(QStringLiteral("30"));
        // The anchor buttons are exclusive, so clicking another one unchecks the centre.
        Child<QToolButton>(dialog, "anchor6")->click(); // top right
        EXPECT_FALSE(centre->isChecked());
        dialog.accept();
    }));
    EXPECT_EQ(80, c.Paper().Width());
    EXPECT_EQ(30, c.Paper().Height());
    EXPECT_EQ(steps + 1, c.Steps());
    // The width grows from 60 to 80, so with a right anchor the old picture moves right by 20 and
    // (5, 5) lands on (25, 5); the height shrinks from 40 to 30 and a top anchor keeps y
    // unchanged.
    EXPECT_EQ(corner, c.LayerPixel(25, 5)) << "moved right by the 20 pixels gained";
    // The 20 columns gained on the left stay transparent.
    EXPECT_EQ(0u, c.LayerPixel(5, 5) >> 24);
    test::ExpectReplaysTheSame(c.Paper());
}

TEST(PaperDialogs, ResamplingKeepsProportionsWhileAsked)
{
    DialogCanvas c(60, 40);
    c.Fill(0x00FF00, {30, 0}, {60, 40});
    const int32_t steps = c.Steps();
    EXPECT_TRUE(WithDialog([&] { return ResamplePaperCommand(nullptr, *c.canvas, {}); }, [&](QDialog &dialog) {
        QLineEdit *width = Child<QLineEdit>(dialog, "sizeWidth");
        QLineEdit *height = Child<QLineEdit>(dialog, "sizeHeight");
        QCheckBox *keep = Child<QCheckBox>(dialog, "keepProportions");
        ASSERT_TRUE(width && height && keep);
        EXPECT_TRUE(keep->isChecked());
        // With the 60 by 40 proportions, a width of 30 gives a height of 30 × 40 / 60 = 20.
        Type(width, "30");
        EXPECT_EQ(QStringLiteral("20"), height->text());
        // Going the other way, a height of 25 gives a width of 25 × 60 / 40 = 37.5, which rounds
        // to 38.
        Type(height, "25");
        EXPECT_EQ(QStringLiteral("38"), width->text()) << "37.5 rounded";
        keep->setChecked(false);
        Type(width, "45");
        EXPECT_EQ(QStringLiteral("25"), height->text()) << "left alone once unchecked";
        dialog.accept();
    }));
    // The accepted size is the unproportional 45 by 25 that was typed after unchecking.
    EXPECT_EQ(45, c.Paper().Width());
    EXPECT_EQ(25, c.Paper().Height());
    EXPECT_EQ(steps + 1, c.Steps());
    test::ExpectReplaysTheSame(c.Paper());

    // The size the picture has changes nothing.
    EXPECT_FALSE(WithDialog([&] { return ResamplePaperCommand(nullptr, *c.canvas, {}); },
                            [](QDialog &dialog) { dialog.accept(); }));
    // Opening the dialog again and accepting the current 45 by 25 returns false and records
    // nothing.
    EXPECT_EQ(steps + 1, c.Steps());
}

TEST(PaperDialogs, TheResolutionIsReadWithEnterAsOk)
{
    DialogCanvas c;
    // Setting modified to false afterwards makes the later Modified check depend only on the
    // dialog.
    c.Paper().resolution = 0; // as a picture from a file without one
    c.canvas->SetModified(false);
    const int32_t steps = c.Steps();
    EXPECT_TRUE(WithDialog([&] { return PaperDpiCommand(nullptr, *c.canvas, {}); }, [&](QDialog &dialog) {
        QLineEdit *box = Child<QLineEdit>(dialog, "paperDpi");
        ASSERT_TRUE(box);
        // A zero resolution opens showing 72, the lowest value the dialog accepts.
        EXPECT_EQ(QStringLiteral("72"), box->text());
        test::ExpectRefusals(dialog, c.messages, *box,
                             {{"", "解像度が必要です！"},
                              {"71", "解像度は 72 ～ 600 にしてください！"},
                              {"601", "解像度は 72 ～ 600 にしてください！"},
                              {"3OO", "不正な文字により数値を読みとれません！"}});
        // None of the refused values is written to the paper.
        EXPECT_EQ(0, c.Paper().resolution);
        Type(box, "300");
        // Return alone closes the dialog as OK, with no call to accept.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(300, c.Paper().resolution);
    // The resolution change marks the canvas modified even though it adds no recorded step.
    EXPECT_TRUE(c.canvas->Modified()) << "so that closing asks to save it";
    EXPECT_EQ(steps, c.Steps()) << "the resolution is not part of the recording";
}

// Each command's dialog, with what it needs to open.
struct DialogCommand {
    // The label is only streamed into failure messages to name the dialog.
    const char *name;
    // Paper and layer commands ignore the memory; the selection commands read and write it.
    std::function<bool(CanvasWindow &, SelectionDialogMemory &)> run;
};

// Grow and shrink share one command, told apart by the boolean. The colour range is opened with
// red as the pen colour.
std::vector<DialogCommand> EveryDialogCommand()
{
    return {
        {"paper size", [](CanvasWindow &w, SelectionDialogMemory &) { return ResizePaperCommand(nullptr, w, {}); }},
        {"resampling", [](CanvasWindow &w, SelectionDialogMemory &) { return ResamplePaperCommand(nullptr, w, {}); }},
        {"resolution", [](CanvasWindow &w, SelectionDialogMemory &) { return PaperDpiCommand(nullptr, w, {}); }},
        {"new layer", [](CanvasWindow &w, SelectionDialogMemory &) { return NewLayerCommand(nullptr, w, {}); }},
        {"rotation", [](CanvasWindow &w, SelectionDialogMemory &) { return RotateLayerCommand(nullptr, w, {}); }},
        {"scaling", [](CanvasWindow &w, SelectionDialogMemory &) { return ScaleLayerCommand(nullptr, w, {}); }},
        {"grow",
         [](CanvasWindow &w, SelectionDialogMemory &m) { return ResizeSelectionCommand(nullptr, w, {}, true, m); }},
        {"shrink",
         [](CanvasWindow &w, SelectionDialogMemory &m) { return ResizeSelectionCommand(nullptr, w, {}, false, m); }},
        {"colour range",
         [](CanvasWindow &w, SelectionDialogMemory &m) { return ColourRangeCommand(nullptr, w, {}, 0xFF0000, m); }},
    };
}

TEST(PaperDialogs, EscapeCancelsEveryDialogLeavingThePictureAsItWas)
{
    DialogCanvas c;
    c.Fill(0xFF0000, {10, 10}, {30, 30});
    // A selection is made first, because grow and shrink open no dialog without one.
    ASSERT_TRUE(c.Paper().SelectShape(Figure::Rectangle, {5, 5}, {25, 25}, MaskMode::Replace, true));
    const test::PictureState before = test::StateOf(c.Paper());
    const int32_t steps = c.Steps();
    SelectionDialogMemory memory;
    // The same memory and picture carry through every command, so each cancel is checked against
    // the one state taken before the loop.
    for (const DialogCommand &command : EveryDialogCommand()) {
        EXPECT_FALSE(WithDialog([&] { return command.run(*c.canvas, memory); },
                                [](QDialog &dialog) {
                                    QTest::keyClick(&dialog, Qt::Key_Escape);
                                    EXPECT_FALSE(dialog.isVisible());
                                }))
            << command.name;
        EXPECT_EQ("", test::Difference(before, test::StateOf(c.Paper()))) << command.name;
        EXPECT_EQ(steps, c.Steps()) << command.name;
    }
    // Escape goes through no validation, so no refusal message may appear.
    EXPECT_TRUE(c.messages.warnings.empty());
}

TEST(PaperDialogs, NoDialogOpensWhileARecordingPlays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("selected.pe3");
    DialogCanvas c;
    ASSERT_TRUE(c.Paper().SelectShape(Figure::Rectangle, {5, 5}, {25, 25}, MaskMode::Replace, true));
    // The saved recording is played in a second window, which the unique_ptr owns and closes at
    // the end of the test.
    ASSERT_TRUE(c.canvas->SaveRecording(path));
    std::unique_ptr<CanvasWindow> playing(CanvasWindow::PlayRecording(path, {c.pen, c.messages, c.modes, c.settings}));
    ASSERT_TRUE(playing);
    playing->SetPaused(true); // so that it cannot end meanwhile
    // A paused playing window reports that editing is not allowed, which is why no command should
    // open its dialog.
    ASSERT_FALSE(playing->EditAllowed());
    SelectionDialogMemory memory;
    for (const DialogCommand &command : EveryDialogCommand()) {
        bool shown = false;
        // Each command returns false and leaves shown false, so no dialog appeared at all.
        EXPECT_FALSE(WithDialog([&] { return command.run(*playing, memory); }, [](QDialog &) {}, &shown))
            << command.name;
        EXPECT_FALSE(shown) << command.name;
    }
}

} // namespace
} // namespace pv
