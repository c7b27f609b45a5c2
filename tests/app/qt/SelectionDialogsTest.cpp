// The selection's dialogs under Qt's offscreen platform: growing and shrinking by the amount
// typed (each remembered apart for the next opening; nothing without a selection); the colour
// range picks from either box with the keys' modes, previews at once, keeps the slider and its
// box together, starts over on reset, checks its range box and makes a selection that is shown
// and enabled, or changes nothing when no pixel comes out selected. Each change is one recorded
// step that replays to the same picture.
#include "DialogFixture.h"

#include "SelectionDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace pv {
namespace {

using test::Child;
using test::DialogCanvas;
using test::WithDialog;

uint8_t Selected(const TPaper &paper, int32_t x, int32_t y)
{
    // A missing or absent mask reads as 0, so the function can be used before any selection
    // exists.
    return paper.CurrentMask() && paper.CurrentMask()->IsPresent() ? paper.CurrentMask()->ValueAt(x, y) : 0;
}

TEST(SelectionDialogs, GrowAndShrinkByTheAmountTypedAndRememberItApart)
{
    DialogCanvas c(40, 40);
    SelectionDialogMemory memory;
    // shown starts true, so the check below holds only if the helper reports that no dialog
    // appeared.
    bool shown = true;
    EXPECT_FALSE(WithDialog([&] { return ResizeSelectionCommand(nullptr, *c.canvas, {}, true, memory); },
                            [](QDialog &) {}, &shown));
    EXPECT_FALSE(shown) << "nothing to grow without a selection";

    ASSERT_TRUE(c.Paper().SelectShape(Figure::Rectangle, {10, 10}, {20, 20}, MaskMode::Replace, true));
    const int32_t steps = c.Steps();
    EXPECT_TRUE(WithDialog([&] { return ResizeSelectionCommand(nullptr, *c.canvas, {}, true, memory); },
                           [&](QDialog &dialog) {
                               EXPECT_EQ(QStringLiteral("選択範囲を拡張"), dialog.windowTitle());
                               QLineEdit *box = Child<QLineEdit>(dialog, "selectionSteps");
                               ASSERT_TRUE(box);
                               // The first grow opens with 1 in the box.
                               EXPECT_EQ(QStringLiteral("1"), box->text());
                               box->clear();
                               QTest::keyClicks(box, QStringLiteral("1234"));
                               // The box holds three characters at most, so the fourth keystroke
                               // is dropped.
                               EXPECT_EQ(QStringLiteral("123"), box->text()) << "three characters";
                               // Amounts outside 1 to 32 are refused, and so are non-numbers and
                               // an empty box, each with its own message.
                               test::ExpectRefusals(dialog, c.messages, *box,
                                                    {{"", "空欄があります！"},
                                                     {"0", "幅は 1 ～ 32 にしてください！"},
                                                     {"33", "幅は 1 ～ 32 にしてください！"},
                                                     {"x", "不正な文字により数値を読みとれません！"}});
                               EXPECT_EQ(steps, c.Steps());
                               box->setText(QStringLiteral("3"));
                               dialog.accept();
                           }));
    EXPECT_EQ(steps + 1, c.Steps());
    // The rectangle's left edge is at 10, so growing by 3 brings it to 7, while 6 stays outside.
    EXPECT_EQ(255, Selected(c.Paper(), 7, 15));
    EXPECT_EQ(0, Selected(c.Paper(), 6, 15));
    // The accepted amount is stored as the next grow default.
    EXPECT_EQ(3, memory.growBy);

    // Shrinking starts from its own amount.
    EXPECT_TRUE(WithDialog([&] { return ResizeSelectionCommand(nullptr, *c.canvas, {}, false, memory); },
                           [&](QDialog &dialog) {
                               EXPECT_EQ(QStringLiteral("選択範囲を縮小"), dialog.windowTitle());
                               QLineEdit *box = Child<QLineEdit>(dialog, "selectionSteps");
                               ASSERT_TRUE(box);
                               // Shrinking opens with its own default of 1, not the 3 stored for
                               // growing.
                               EXPECT_EQ(QStringLiteral("1"), box->text());
                               box->setText(QStringLiteral("5"));
                               dialog.accept();
                           }));
    // From the grown edge at 7, shrinking by 5 moves the edge to 12.
    EXPECT_EQ(0, Selected(c.Paper(), 11, 15));
    EXPECT_EQ(255, Selected(c.Paper(), 12, 15));
    EXPECT_EQ(5, memory.shrinkBy);
    // Shrinking leaves the stored grow amount untouched.
    EXPECT_EQ(3, memory.growBy);
    test::ExpectReplaysTheSame(c.Paper());
}

// A picture red on its left half, its layer transparent on the right, nothing selected; the pen
// green, which the picture does not hold.
struct HalfRed : DialogCanvas {
    static constexpr uint32_t kPen = 0x00FF00;
    HalfRed() : DialogCanvas(60, 40)
    {
        Fill(0xFF0000, {0, 0}, {30, 40});
        // The fill's step and the modified flag are reset here, so the tests see only what the
        // dialog itself changes.
        canvas->SetModified(false);
        steps = Steps();
    }
    bool Run(const std::function<void(QDialog &)> &answer)
    {
        // Every Run passes the same memory, so a second opening within one test starts from the
        // first one's choices.
        return WithDialog([&] { return ColourRangeCommand(nullptr, *canvas, {}, kPen, memory); }, answer);
    }
    SelectionDialogMemory memory;
    int32_t steps = 0;
};

// A left click in a box at a share of its width and height.
void ClickAt(QWidget *box, double x, double y, Qt::KeyboardModifiers keys = {})
{
    // Positions are given as shares of the box, so they do not depend on how large the dialog lays
    // it out.
    QTest::mouseClick(box, Qt::LeftButton, keys, QPoint(int(box->width() * x), int(box->height() * y)));
}

// The grey the result box shows at a share of its width and height.
int ResultGrey(QWidget *box, double x, double y)
{
    // grab renders the box as shown, so the preview is read from its visible pixels.
    return qGray(box->grab().toImage().pixel(int(box->width() * x), int(box->height() * y)));
}

TEST(SelectionDialogs, TheColourRangeSelectsTheColourPickedAsThePreviewShowed)
{
    HalfRed c;
    EXPECT_TRUE(c.Run([&](QDialog &dialog) {
        EXPECT_EQ(QStringLiteral("色域選択"), dialog.windowTitle());
        QWidget *source = Child<QWidget>(dialog, "colourRangeSource");
        QWidget *result = Child<QWidget>(dialog, "colourRangeResult");
        QLineEdit *box = Child<QLineEdit>(dialog, "colourRangeBox");
        ASSERT_TRUE(source && result && box);
        EXPECT_EQ(QStringLiteral("50"), box->text());
        // Before any pick only the pen's green counts, and it matches nothing, so the result box
        // shows dark.
        EXPECT_LT(ResultGrey(result, 0.25, 0.5), 64) << "the pen's green selects nothing";
        // Picking on the left quarter of the source takes the red, and the result box brightens at
        // once without accepting.
        ClickAt(source, 0.25, 0.5);
        EXPECT_GT(ResultGrey(result, 0.25, 0.5), 192) << "the red half, previewed at once";
        EXPECT_LT(ResultGrey(result, 0.75, 0.5), 64);
        // Unlike the other dialogs, a non-number here gives the range message rather than the
        // parsing message.
        test::ExpectRefusals(dialog, c.messages, *box,
                             {{"", "空欄があります！"},
                              {"256", "範囲は 0 ～ 255 にしてください！"},
                              {"x", "範囲は 0 ～ 255 にしてください！"}});
        EXPECT_EQ(c.steps, c.Steps());
        box->setText(QStringLiteral("20"));
        dialog.accept();
    }));
    TPaper &paper = c.Paper();
    EXPECT_EQ(c.steps + 1, c.Steps());
    // (10, 20) lies in the red half and is selected; (45, 20) lies in the clear half and is not.
    EXPECT_EQ(255, Selected(paper, 10, 20));
    EXPECT_EQ(0, Selected(paper, 45, 20));
    // The new selection is both visible and enabled.
    EXPECT_EQ(UndoPaper::kSelectionVisible | UndoPaper::kSelectionEnabled, paper.SelectionFlags());
    EXPECT_TRUE(c.canvas->Modified());
    EXPECT_EQ(20, c.memory.colourRangeRange);
    test::ExpectReplaysTheSame(paper);
}

TEST(SelectionDialogs, TheColourRangeAddsWithShiftOnTheDisplayedImageAndRemembersIt)
{
    HalfRed c;
    EXPECT_TRUE(c.Run([&](QDialog &dialog) {
        QComboBox *target = Child<QComboBox>(dialog, "colourRangeTarget");
        QComboBox *display = Child<QComboBox>(dialog, "colourRangeDisplay");
        QWidget *source = Child<QWidget>(dialog, "colourRangeSource");
        ASSERT_TRUE(target && display && source);
        EXPECT_EQ(QStringLiteral("アクティブレイヤ"), target->currentText());
        EXPECT_EQ(QStringLiteral("グレースケール"), display->currentText());
        // Index 1 is the target later shown as the displayed image, where the paper's white shows
        // through the clear half.
        target->setCurrentIndex(1); // the paper shows white through the layer's clear half
        display->setCurrentIndex(2);
        ClickAt(source, 0.25, 0.5);
        // With Shift held, the white pick is added to the red one, and the mode label says so.
        ClickAt(source, 0.75, 0.5, Qt::ShiftModifier);
        EXPECT_EQ(QStringLiteral("選択モード：追加"), Child<QLabel>(dialog, "colourRangePickedMode")->text());
        dialog.accept();
    }));
    // Both halves end up selected: the red from the first pick and the white from the added one.
    EXPECT_EQ(255, c.Paper().CurrentMask()->ValueAt(10, 20));
    EXPECT_EQ(255, c.Paper().CurrentMask()->ValueAt(45, 20));
    test::ExpectReplaysTheSame(c.Paper());
    EXPECT_TRUE(c.Run([&](QDialog &dialog) {
        // The second opening starts with the target and display chosen last time, read back from
        // the shared memory.
        EXPECT_EQ(QStringLiteral("表示画像"), Child<QComboBox>(dialog, "colourRangeTarget")->currentText());
        EXPECT_EQ(QStringLiteral("カラー（背景 黒）"), Child<QComboBox>(dialog, "colourRangeDisplay")->currentText());
        // Ctrl takes the white away again.
        ClickAt(Child<QWidget>(dialog, "colourRangeSource"), 0.25, 0.5);
        // A pick in the result box works too: Ctrl held there removes the white again.
        ClickAt(Child<QWidget>(dialog, "colourRangeResult"), 0.75, 0.5, Qt::ControlModifier);
        EXPECT_EQ(QStringLiteral("選択モード：削除"), Child<QLabel>(dialog, "colourRangePickedMode")->text());
        dialog.accept();
    }));
    EXPECT_EQ(255, c.Paper().CurrentMask()->ValueAt(10, 20));
    EXPECT_EQ(0, c.Paper().CurrentMask()->ValueAt(45, 20));
}

TEST(SelectionDialogs, TheColourRangeSliderAndBoxMoveTogetherAndResetStartsOver)
{
    HalfRed c;
    // After the reset only the pen's colour is left, it selects nothing, and so the command
    // returns false.
    EXPECT_FALSE(c.Run([&](QDialog &dialog) {
        QSlider *slider = Child<QSlider>(dialog, "colourRangeSlider");
        QLineEdit *box = Child<QLineEdit>(dialog, "colourRangeBox");
        QComboBox *mode = Child<QComboBox>(dialog, "colourRangePickMode");
        QWidget *result = Child<QWidget>(dialog, "colourRangeResult");
        ASSERT_TRUE(slider && box && mode && result);
        EXPECT_EQ(50, slider->value());
        slider->setValue(10);
        // Moving the slider writes its value into the box.
        EXPECT_EQ(QStringLiteral("10"), box->text());
        box->clear();
        QTest::keyClicks(box, QStringLiteral("2000"));
        EXPECT_EQ(QStringLiteral("200"), box->text()) << "three characters";
        // Typing in the box moves the slider, after the box has cut the input to three characters.
        EXPECT_EQ(200, slider->value());
        mode->setCurrentIndex(1);
        ClickAt(Child<QWidget>(dialog, "colourRangeSource"), 0.25, 0.5);
        EXPECT_GT(ResultGrey(result, 0.25, 0.5), 192);
        // The reset returns the range, the pick mode and the picks themselves to their opening
        // state.
        Child<QPushButton>(dialog, "colourRangeReset")->click();
        EXPECT_EQ(50, slider->value());
        EXPECT_EQ(QStringLiteral("50"), box->text());
        EXPECT_EQ(0, mode->currentIndex());
        EXPECT_LT(ResultGrey(result, 0.25, 0.5), 64) << "only the pen's colour again";
        dialog.accept();
    })) << "the pen's colour alone selects nothing here";
    // With nothing selected, no step is recorded, no selection flag is set and the canvas stays
    // unmodified.
    EXPECT_EQ(c.steps, c.Steps());
    EXPECT_EQ(0, c.Paper().SelectionFlags()) << "no selection to show";
    EXPECT_FALSE(c.canvas->Modified());
}

} // namespace
} // namespace pv
