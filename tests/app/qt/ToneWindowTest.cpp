// The tone window and the tone dialog under Qt's offscreen platform: each number box of the
// dialog refuses what its checks refuse while typing and at "作成(&B)", which closes the dialog
// only on values it allows; a made name follows the values; a tone made or edited in the
// dialog joins the list as its current tone, and a cancel leaves the list as it was; the
// dialog opens again on the values last made; the commands and the option panel change the
// current tone and tell that it changed.
#include "ToneDialog.h"
#include "ToneWindow.h"
#include "WindowTestParts.h"

#include "../KeptMessages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv::test {
namespace {

// Dereferences whatever findChild returns, so every name passed in must be a box that the dialog
// has.
QLineEdit &Box(QWidget &dialog, const char *name) { return *dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); }

// The box's text replaced by typing, key by key (the name, which is not checked, at once).
void Type(QWidget &dialog, const char *box, const char *text)
{
    // The name box is set at once because nothing is checked as it is typed; the other boxes get
    // real key presses so that their per-key checks run.
    QLineEdit &edit = Box(dialog, box);
    if (std::string_view(box) == "toneName")
        return edit.setText(QString::fromUtf8(text));
    edit.setFocus();
    // All the text is selected so that the first typed key replaces it.
    edit.selectAll();
    // Typing an empty string sends no keys, so Backspace is what clears the selected text for the
    // empty case.
    if (*text == 0)
        QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QString::fromUtf8(text));
}

// messages and texts are declared before dialog, so they are built before the dialog that is
// handed them.
struct Dialog {
    Dialog()
    {
        dialog.show();
        QApplication::processEvents();
    }
    KeptMessages messages;
    LanguageTable texts;
    ToneDialog dialog{nullptr, SToneAttr{}, false, messages, texts};
};

TEST(ToneDialog, TypingKeepsWhatTheBoxesAllow)
{
    const struct {
        const char *name;
        const char *box;
        const char *typed;
        const char *shown;
        float SToneAttr::*field;
        float value;
        const char *message; // the last one, or null
    } cases[] = {
        {"within the range", "toneDpi", "600", "600", &SToneAttr::resolution, 600, nullptr},
        {"above it: the maximum", "toneDpi", "700", "600", &SToneAttr::resolution, 600, "DPIは 72 ～ 600 にしてください！"},
        {"below it: the last value, silently", "toneDpi", "7", "7", &SToneAttr::resolution, 300, nullptr},
        {"empty: the last value", "toneDensity", "", "", &SToneAttr::density, 10, nullptr},
        {"not a number", "toneAngle", "4x", "4", &SToneAttr::angle, 4, "不正な文字により数値を読みとれません！"},
        {"lines by the resolution", "toneLines", "101", "100", &SToneAttr::lines, 100, "線数は 3 ～ 100 にしてください！"},
        {"density", "toneDensity", "100", "99", &SToneAttr::density, 99, "濃度は 1 ～ 99 にしてください！"},
    };
    // Each case gets a fresh dialog, so values and warnings from one case never carry over to the
    // next. For example, "700" typed key by key goes through "7" and "70", both below the range
    // and kept silently, then "700", which is above it and so is shown as 600 with a warning.
    for (const auto &c : cases) {
        Dialog d;
        Type(d.dialog, c.box, c.typed);
        EXPECT_EQ(QString::fromUtf8(c.shown), Box(d.dialog, c.box).text()) << c.name;
        // Reads the case's field of the dialog's current values through the member pointer.
        EXPECT_EQ(c.value, d.dialog.Attr().*c.field) << c.name;
        if (c.message) {
            ASSERT_FALSE(d.messages.warnings.empty()) << c.name;
            // Only the last warning is compared, because earlier keystrokes may have raised
            // warnings of their own.
            EXPECT_EQ(c.message, d.messages.warnings.back()) << c.name;
        } else {
            EXPECT_TRUE(d.messages.warnings.empty()) << c.name;
        }
    }
}

TEST(ToneDialog, CreateClosesOnlyOnValuesItAllows)
{
    const struct {
        const char *name;
        std::vector<std::pair<const char *, const char *>> typed;
        bool closes;
        std::vector<std::string> messages; // those of the create button
        SToneAttr made;
    } cases[] = {
        {"the defaults", {}, true, {}, SToneAttr{}},
        {"below the minimum: the minimum, open", {{"toneDensity", "0"}}, false, {"濃度は 1 ～ 99 にしてください！"}, {}},
        {"lines past the new resolution's: its maximum", {{"toneDpi", "72"}}, true, {"線数は 1 ～ 24 にしてください！"},
         [] {
             SToneAttr a;
             a.resolution = 72, a.lines = 24;
             return a;
         }()},
        {"typed values", {{"toneDpi", "600"}, {"toneLines", "150"}, {"toneDensity", "40"}, {"toneAngle", "45"}, {"toneSoftness", "0"}, {"toneName", "網"}},
         true, {},
         [] {
             SToneAttr a;
             a.resolution = 600, a.lines = 150, a.density = 40, a.angle = 45, a.softness = 0, a.name = "網";
             return a;
         }()},
    };
    for (const auto &c : cases) {
        Dialog d;
        for (const auto &[box, text] : c.typed)
            Type(d.dialog, box, text);
        // Warnings raised while typing are cleared, so only those of the create button are
        // compared.
        d.messages.warnings.clear();
        d.dialog.findChild<QPushButton *>(QStringLiteral("toneCreate"))->click();
        EXPECT_EQ(c.messages, d.messages.warnings) << c.name;
        EXPECT_EQ(!c.closes, d.dialog.isVisible()) << c.name;
        // A dialog that stays open has no accepted result, so its result is expected to read as
        // rejected.
        EXPECT_EQ(c.closes ? QDialog::Accepted : QDialog::Rejected, d.dialog.result()) << c.name;
        if (!c.closes) {
            // A density of 0 is raised to the minimum of 1 in the box, and the dialog stays open
            // for the user.
            EXPECT_EQ(QStringLiteral("1"), Box(d.dialog, "toneDensity").text()) << c.name;
            continue;
        }
        // Each field is compared one by one, and the made values must also pass ValidToneAttr.
        const SToneAttr made = d.dialog.Attr();
        EXPECT_EQ(c.made.resolution, made.resolution) << c.name;
        EXPECT_EQ(c.made.lines, made.lines) << c.name;
        EXPECT_EQ(c.made.density, made.density) << c.name;
        EXPECT_EQ(c.made.angle, made.angle) << c.name;
        EXPECT_EQ(c.made.softness, made.softness) << c.name;
        EXPECT_EQ(c.made.name, made.name) << c.name;
        EXPECT_TRUE(ValidToneAttr(made)) << c.name;
    }
}

TEST(ToneDialog, AMadeNameFollowsTheValues)
{
    Dialog d;
    // Turning the made name on replaces the name with the display text of the current values and
    // makes the name box read-only.
    d.dialog.findChild<QCheckBox *>(QStringLiteral("toneAutoName"))->click();
    EXPECT_EQ(ToneDisplayText(SToneAttr{}), d.dialog.Attr().name);
    EXPECT_TRUE(Box(d.dialog, "toneName").isReadOnly());
    // A later change of a value renames the tone, here to the display text of the defaults with
    // density 35.
    Type(d.dialog, "toneDensity", "35");
    SToneAttr expected;
    expected.density = 35;
    EXPECT_EQ(ToneDisplayText(expected), d.dialog.Attr().name);
    EXPECT_TRUE(d.dialog.AutoName());
}

struct ToneList {
    ToneList()
    {
        // Counts every change that the window reports, so each test can check that exactly one
        // change was reported per action.
        window.toneChanged = [this] { ++changes; };
        window.show();
        QApplication::processEvents();
    }
    QListWidget &List() { return *window.findChild<QListWidget *>(QStringLiteral("toneList")); }
    // The dialog the command opens, given values (by box) and closed by create or cancel.
    bool Answer(const char *command, const std::vector<std::pair<const char *, const char *>> &typed, bool create,
                const std::function<void(ToneDialog &)> &seen = {})
    {
        // AnswerDialog is given one step that triggers the command and one that handles the dialog
        // it opens. seen runs before any typing, so it sees the values the dialog opened with.
        return AnswerDialog<ToneDialog>([&] { Trigger(window, command); }, [&](ToneDialog &dialog) {
            if (seen)
                seen(dialog);
            for (const auto &[box, text] : typed)
                Type(dialog, box, text);
            dialog.findChild<QPushButton *>(QString::fromLatin1(create ? "toneCreate" : "toneCancel"))->click();
        });
    }

    // The manager, profile and texts are declared before window, so they exist before it is built
    // on them.
    CToneMngr tones;
    CAppProfile profile;
    LanguageTable texts;
    ToneWindow window{nullptr, tones, profile, texts};
    int changes = 0;
};

TEST(ToneWindow, ToneMadeInTheDialogIsCurrentAndACancelLeavesTheList)
{
    ToneList t;
    // The list starts with two tones, so a new tone lands at index 2.
    ASSERT_EQ(2, t.tones.Count());
    // A cancelled dialog leaves the count unchanged and reports no change.
    ASSERT_TRUE(t.Answer("toneNew", {{"toneDensity", "30"}}, false));
    EXPECT_EQ(2, t.tones.Count());
    EXPECT_EQ(0, t.changes);

    ASSERT_TRUE(t.Answer("toneNew", {{"toneDensity", "30"}, {"toneName", "網30"}}, true));
    ASSERT_EQ(3, t.tones.Count());
    EXPECT_EQ(2, t.tones.Current());
    EXPECT_EQ(1, t.changes);
    // The tone made in the dialog is expected to be a CPat8Tone holding the typed values.
    const auto *made = dynamic_cast<const CPat8Tone *>(t.tones.Entry(2));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(30, made->Attr().density);
    EXPECT_EQ("網30", made->Attr().name);
    EXPECT_EQ(3, t.List().count());
    EXPECT_EQ(2, t.List().currentRow());
    // Compared with startsWith because the row's text may hold more than the name.
    EXPECT_TRUE(t.List().item(2)->text().startsWith(QStringLiteral("網30")));

    // Opened again on the values made; edited, the tone keeps its place.
    ASSERT_TRUE(t.Answer("toneEdit", {{"toneAngle", "45"}}, true, [](ToneDialog &dialog) {
        // The edit dialog opens on the tone's own density of 30.
        EXPECT_EQ(QStringLiteral("30"), Box(dialog, "toneDensity").text());
    }));
    // The count stays at 3 after the edit, so the tone was changed in place and not added.
    ASSERT_EQ(3, t.tones.Count());
    EXPECT_EQ(45, dynamic_cast<const CPat8Tone *>(t.tones.Entry(2))->Attr().angle);
    ASSERT_TRUE(t.Answer("toneNew", {}, false, [](ToneDialog &dialog) {
        // A new dialog opens on the values last made, which now include the angle of 45 from the
        // edit.
        EXPECT_EQ(QStringLiteral("45"), Box(dialog, "toneAngle").text()) << "the values last made";
    }));
}

TEST(ToneWindow, CommandsAndThePanelChangeTheCurrentTone)
{
    ToneList t;
    // Edit starts disabled because the current tone at start is a plain pattern.
    EXPECT_FALSE(t.window.findChild<QAction *>(QStringLiteral("toneEdit"))->isEnabled()) << "a plain pattern";
    // The steps run in order and each builds on the last: the duplicate at index 2 is inverted,
    // offset and scaled, then row 0 is chosen and deleted, so the copy moves up to index 1.
    const struct {
        const char *name;
        std::function<void()> change;
        std::function<void()> check;
    } steps[] = {
        {"duplicate", [&] { Trigger(t.window, "toneDuplicate"); },
         [&] {
             EXPECT_EQ(3, t.tones.Count());
             EXPECT_EQ(2, t.tones.Current());
         }},
        {"invert", [&] { Trigger(t.window, "toneInvert"); },
         [&] {
             EXPECT_TRUE(t.tones.Entry(2)->invert);
             EXPECT_TRUE(t.tones.WorkingCopy()->invert);
             EXPECT_TRUE(t.window.findChild<QCheckBox *>(QStringLiteral("toneInverted"))->isChecked());
         }},
        {"offset", [&] { t.window.findChild<QSpinBox *>(QStringLiteral("toneOffsetX"))->setValue(7); },
         [&] { EXPECT_EQ(7, t.tones.Entry(2)->offsetX); }},
        {"scale", [&] { t.window.findChild<QSpinBox *>(QStringLiteral("toneScale"))->setValue(50); },
         [&] {
             EXPECT_EQ(50, t.tones.Entry(2)->scale);
             EXPECT_EQ(32, t.tones.WorkingCopy()->Tile().Width());
         }},
        {"chosen in the list", [&] { t.List().setCurrentRow(0); },
         [&] {
             EXPECT_EQ(0, t.tones.Current());
             EXPECT_EQ(0, t.window.findChild<QSpinBox *>(QStringLiteral("toneOffsetX"))->value());
         }},
        {"delete", [&] { Trigger(t.window, "toneDelete"); },
         [&] {
             EXPECT_EQ(2, t.tones.Count());
             EXPECT_EQ(7, t.tones.Entry(1)->offsetX) << "the copy moved up";
         }},
    };
    // Every step must report exactly one change and leave the list's rows and current row matching
    // the manager.
    for (const auto &step : steps) {
        const int before = t.changes;
        step.change();
        QApplication::processEvents();
        EXPECT_EQ(before + 1, t.changes) << step.name;
        step.check();
        EXPECT_EQ(t.tones.Count(), t.List().count()) << step.name;
        EXPECT_EQ(t.tones.Current(), t.List().currentRow()) << step.name;
    }
}

} // namespace
} // namespace pv::test
