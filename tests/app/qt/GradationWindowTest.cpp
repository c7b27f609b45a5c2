// The gradation window and its editor under Qt's offscreen platform: the option panel sets the
// current entry (the two-colour entry's settings are the application's) and offers only what
// the shape has; entries are duplicated and deleted, the two-colour one neither edited nor
// deleted; a new ramp starts from the pen's colours; the editor's "作成" stores the ramp and
// its cancel leaves the entry as it was; the track inserts, drags and removes stops; the
// commands change the stops or say they cannot; the preview size and the panel are kept.
#include "GradationEditor.h"
#include "GradationWindow.h"
#include "WindowTestParts.h"

#include "../KeptMessages.h"

#include "app/GradTrackScale.h"
#include "tools/PercentTables.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace pv::test {
namespace {

// These are indices into the default set: 0 is the two-colour entry (TwoColourIndex() reports it
// below), and 3 is an ordinary entry that the duplicate and edit checks work on.
constexpr int kTwoColour = 0, kBlueGreenRed = 3;

// Builds the default set with the profile's two-colour settings, then makes it follow the pen's
// two colours, so each window starts from the same entries.
CGradMngr DefaultSet(const CAppProfile &profile, const TStroke &pen)
{
    CGradMngr set;
    set.CreateDefaultSet(profile.TwoColourGradation());
    set.FollowPenColours(pen.color(), pen.subColor());
    return set;
}

// Members build in declaration order, and the window comes last so that the set, pen, profile and
// texts it is given already exist. The set in turn needs the profile and the pen declared above
// it.
struct GradWindow {
    GradWindow()
    {
        window.show();
        QApplication::processEvents();
    }
    template <class Control> Control &Find(const char *name)
    {
        auto *control = window.findChild<Control *>(QString::fromLatin1(name));
        // A missing control is reported with its object name.
        EXPECT_NE(nullptr, control) << name;
        return *control;
    }
    void Choose(const char *box, int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to reach the window's handler.
        Find<QComboBox>(box).setCurrentIndex(index);
        Q_EMIT Find<QComboBox>(box).activated(index);
    }
    void SelectEntry(int n)
    {
        Find<QListWidget>("gradList").setCurrentRow(n);
        // Processing events after the row change lets the window make that entry current before
        // the caller reads it.
        QApplication::processEvents();
    }

    CAppProfile profile;
    TStroke pen = [] {
        TStroke p;
        p.SetColor(0xFF0000); // pixel form: red
        // The sub colour is the other end of a ramp the new command starts.
        p.SetSubColor(0x0000FF);
        return p;
    }();
    // The set is built only after the profile and the pen, which it reads.
    CGradMngr set = DefaultSet(profile, pen);
    LanguageTable texts;
    GradationWindow window{nullptr, set, pen, profile, texts};
};

std::vector<uint32_t> Colours(const CColorSlotGroup &ramp)
{
    std::vector<uint32_t> colours;
    // Walks the counted stops from First until NextCounting gives a negative index. Each colour
    // keeps only its low 24 bits, so the top byte never enters a comparison.
    for (int k = ramp.First(); k >= 0; k = ramp.NextCounting(k))
        colours.push_back(ramp.Stop(k).colour & 0xFFFFFF);
    return colours;
}

TEST(GradationWindow, ThePanelSetsTheCurrentEntryAndOffersWhatItsShapeHas)
{
    const struct {
        const char *name;
        int entry, shape, wrap, count;
        bool wrapShown, countShown;
    } cases[] = {
        {"linear, by count", 2, 0, 0, 3, true, true},
        {"circular, endless", 2, 2, 1, 1, true, false},
        {"angular: by count only", 2, 1, 0, 4, false, true},
        {"the two-colour entry", kTwoColour, 2, 0, 5, true, true},
    };
    // Each case starts from a fresh window. Entry, shape, repeat 1 and wrap are chosen, the count
    // is set only while its box is shown, and the current settings must then be exactly those four
    // values.
    for (const auto &c : cases) {
        GradWindow w;
        w.SelectEntry(c.entry);
        ASSERT_EQ(c.entry, w.set.Current()) << c.name;
        w.Choose("gradShape", c.shape);
        w.Choose("gradRepeat", 1);
        w.Choose("gradWrap", c.wrap);
        if (c.countShown)
            w.Find<QSpinBox>("gradCount").setValue(c.count);
        const GradSettings expected{uint8_t(c.shape), 1, uint8_t(c.wrap), c.count};
        EXPECT_EQ(expected, w.set.CurrentSettings()) << c.name;
        // Angular hides the wrap choice and endless circular hides the count, as the cases' flags
        // show.
        EXPECT_EQ(c.wrapShown, w.Find<QComboBox>("gradWrap").isVisible()) << c.name;
        EXPECT_EQ(c.countShown, w.Find<QSpinBox>("gradCount").isVisible()) << c.name;
        // Only the two-colour entry writes its settings into the profile; for any other entry the
        // profile keeps default GradSettings.
        EXPECT_EQ(c.entry == kTwoColour ? expected : GradSettings{}, w.profile.TwoColourGradation()) << c.name;
    }
}

TEST(GradationWindow, EntriesAreDuplicatedAndDeletedButNotTheTwoColourOne)
{
    GradWindow w;
    const int count = w.set.Count();
    w.SelectEntry(kBlueGreenRed);
    // Duplicating appends the copy at index count, with the same stops, and makes it current in
    // both the set and the list.
    Trigger(w.window, "gradDuplicate");
    ASSERT_EQ(count + 1, w.set.Count());
    EXPECT_EQ(count, w.set.Current());
    EXPECT_EQ(w.set.Entry(kBlueGreenRed).slots, w.set.Entry(count).slots);
    EXPECT_EQ(count, w.Find<QListWidget>("gradList").currentRow());
    // Deleting the copy leaves count entries and moves the current one to the previous last entry,
    // count - 1.
    Trigger(w.window, "gradDelete");
    EXPECT_EQ(count, w.set.Count());
    EXPECT_EQ(count - 1, w.set.Current());
    EXPECT_EQ(count, w.Find<QListWidget>("gradList").count());

    w.SelectEntry(kTwoColour);
    EXPECT_FALSE(w.Find<QAction>("gradDelete").isEnabled());
    EXPECT_FALSE(w.Find<QAction>("gradEdit").isEnabled());
    // Even when triggered anyway, delete leaves the count unchanged and the two-colour entry at
    // index 0.
    Trigger(w.window, "gradDelete");
    EXPECT_EQ(count, w.set.Count());
    EXPECT_EQ(0, w.set.TwoColourIndex());
}

TEST(GradationWindow, ANewRampFromThePensColoursIsAddedOnlyByCreate)
{
    // Cancel runs first, then create, each on a fresh window so the counts compare against the
    // same start.
    for (const bool create : {false, true}) {
        GradWindow w;
        const int count = w.set.Count();
        const bool shown = AnswerDialog<GradationEditor>([&] { Trigger(w.window, "gradNew"); }, [&](GradationEditor &editor) {
            EXPECT_EQ((std::vector<uint32_t>{0x0000FF, 0xFF0000}), Colours(editor.Result())) << "red to blue, ramp order";
            editor.findChild<QLineEdit *>(QStringLiteral("gradName"))->setText(QStringLiteral("夕焼け"));
            editor.findChild<QPushButton *>(QString::fromLatin1(create ? "gradCreate" : "gradCancel"))->click();
        });
        ASSERT_TRUE(shown);
        // Cancel adds nothing. Create appends the ramp at the end, makes it current and puts its
        // name into the list.
        ASSERT_EQ(count + (create ? 1 : 0), w.set.Count()) << create;
        if (!create)
            continue;
        EXPECT_EQ(count, w.set.Current());
        EXPECT_EQ("夕焼け", w.set.Entry(count).slots.name);
        EXPECT_EQ((std::vector<uint32_t>{0x0000FF, 0xFF0000}), Colours(w.set.Entry(count).slots));
        EXPECT_EQ(QStringLiteral("夕焼け"), w.Find<QListWidget>("gradList").item(count)->text());
    }
}

TEST(GradationWindow, TheEditorStoresTheRampOnCreateAndCancelLeavesItAsItWas)
{
    // The mirror command changes the ramp inside the editor, so cancel must drop that change and
    // create must store it.
    for (const bool create : {false, true}) {
        GradWindow w;
        w.SelectEntry(kBlueGreenRed);
        const CColorSlotGroup before = w.set.Entry(kBlueGreenRed).slots;
        const uint32_t serial = w.set.Entry(kBlueGreenRed).serial;
        const bool shown = AnswerDialog<GradationEditor>([&] { Trigger(w.window, "gradEdit"); }, [&](GradationEditor &editor) {
            EXPECT_EQ(before, editor.Result());
            editor.findChild<QAction *>(QStringLiteral("gradMirror"))->trigger();
            editor.findChild<QPushButton *>(QString::fromLatin1(create ? "gradCreate" : "gradCancel"))->click();
        });
        ASSERT_TRUE(shown);
        const CColorSlotGroup &after = w.set.Entry(kBlueGreenRed).slots;
        if (!create) {
            // After cancel, both the stops and the serial are untouched.
            EXPECT_EQ(before, after);
            EXPECT_EQ(serial, w.set.Entry(kBlueGreenRed).serial);
            continue;
        }
        // Mirroring the three-stop entry reverses its colours and puts the middle stop at 0x8000,
        // half of the 0x10000 span in 16.16. Storing the ramp gives the entry a new serial.
        EXPECT_EQ((std::vector<uint32_t>{0x0000FF, 0x00FF00, 0xFF0000}), Colours(after));
        EXPECT_EQ(0x8000, after.Stop(1).position);
        EXPECT_NE(serial, w.set.Entry(kBlueGreenRed).serial);
    }
}

TEST(GradationWindow, ThePreviewSizeAndThePanelAreKeptInTheSettings)
{
    GradWindow w;
    // The list's icon size is the preview size: 120 by 18 at first, 80 by 10 after the small
    // preview is chosen.
    EXPECT_EQ(QSize(120, 18), w.Find<QListWidget>("gradList").iconSize()) << "standard at first";
    Trigger(w.window, "previewSmall");
    EXPECT_EQ(QSize(80, 10), w.Find<QListWidget>("gradList").iconSize());
    EXPECT_EQ(80, w.profile.gradWinUnitX);
    EXPECT_EQ(10, w.profile.gradWinUnitY);
    // The option panel command turns the panel off, and the profile records that.
    Trigger(w.window, "optionPanel");
    EXPECT_FALSE(w.profile.gradWinPanelVis);
    EXPECT_FALSE(w.Find<QComboBox>("gradShape").isVisible());

    // A second window on the same profile must come up with the small preview checked and the
    // panel hidden.
    GradationWindow again(nullptr, w.set, w.pen, w.profile, w.texts);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(QSize(80, 10), again.findChild<QListWidget *>()->iconSize());
    EXPECT_TRUE(again.findChild<QAction *>(QStringLiteral("previewSmall"))->isChecked());
    EXPECT_FALSE(again.findChild<QComboBox *>(QStringLiteral("gradShape"))->isVisible());
}

// A ramp of the colours at the positions (16.16), weights from the positions.
CColorSlotGroup RampOf(const std::vector<uint32_t> &colours, const std::vector<int32_t> &positions)
{
    CColorSlotGroup ramp;
    for (size_t k = 0; k < colours.size(); ++k)
        ramp.SetStop(int(k), colours[k], 255, k + 1 < colours.size() ? positions[k + 1] - positions[k] : 0);
    EXPECT_TRUE(ramp.Normalize());
    return ramp;
}

// The editor on its own.
struct Editor {
    // By default the ramp runs from black to white over the whole 0 to 0x10000 span. The editor is
    // sized and shown so that the track has its width.
    explicit Editor(const CColorSlotGroup &ramp = RampOf({0x000000, 0xFFFFFF}, {0, 0x10000}))
    {
        editor = std::make_unique<GradationEditor>(nullptr, ramp, messages, texts);
        editor->resize(400, 260);
        editor->show();
        QApplication::processEvents();
        // All mouse events below go to this track.
        track = editor->findChild<QWidget *>(QStringLiteral("gradTrack"));
    }
    // The track's point at a ramp position: the ramp spans the track but for 6 pixels each side.
    QPoint At(double position, int y = 10) const { return {int(6 + position * (track->width() - 12)), y}; }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // The left button is held on every event except release, and a move names no button of its
        // own, as a real drag reports them.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, track->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(track, &event);
    }
    std::vector<int32_t> Positions() const
    {
        // Positions are read from the editor's result on each call, so they follow every edit at
        // once.
        std::vector<int32_t> p;
        const CColorSlotGroup r = editor->Result();
        for (int k = r.First(); k >= 0; k = r.NextCounting(k))
            p.push_back(r.Stop(k).position);
        return p;
    }
    QString Shown(const char *label) const { return editor->findChild<QLabel *>(QString::fromLatin1(label))->text(); }

    KeptMessages messages;
    LanguageTable texts;
    std::unique_ptr<GradationEditor> editor;
    QWidget *track = nullptr;
};

TEST(GradationEditor, TheTrackInsertsDragsAndRemovesStops)
{
    Editor e;
    // A press in the middle of the two-stop ramp inserts a stop at about 0x8000, within 1 % of the
    // span (655). Its colour is the ramp's grey there, about 0x80.
    e.Mouse(QEvent::MouseButtonPress, e.At(0.5));
    ASSERT_EQ(3u, e.Positions().size());
    EXPECT_NEAR(0x8000, e.Positions()[1], 0x10000 / 100.0);
    EXPECT_NEAR(0x80, double(e.editor->Result().Stop(1).colour & 0xFF), 2) << "the ramp's colour there";
    // Dragging it to three quarters moves it to about 0xC000, and the position label shows the new
    // place as a percent.
    e.Mouse(QEvent::MouseMove, e.At(0.75));
    e.Mouse(QEvent::MouseButtonRelease, e.At(0.75));
    EXPECT_NEAR(0xC000, e.Positions()[1], 0x10000 / 100.0);
    EXPECT_EQ(QStringLiteral("%1 %").arg(QString::fromStdString(PositionPercent(e.Positions()[1]))), e.Shown("gradStopPosition"));

    // The end stops stay put; the arrow keys choose the stop beside.
    e.Mouse(QEvent::MouseButtonPress, e.At(1.0));
    // The last stop is dragged inward and let go below the track, yet three stops remain and the
    // last is still at 0x10000.
    e.Mouse(QEvent::MouseMove, e.At(0.2));
    e.Mouse(QEvent::MouseButtonRelease, e.At(0.2, e.track->height() + 30));
    ASSERT_EQ(3u, e.Positions().size());
    EXPECT_EQ(0x10000, e.Positions()[2]);
    // Left then selects the stop beside, and the label shows the middle stop's percent.
    QTest::keyClick(e.track, Qt::Key_Left);
    EXPECT_EQ(QStringLiteral("%1 %").arg(QString::fromStdString(PositionPercent(e.Positions()[1]))), e.Shown("gradStopPosition"));

    // Pulled off the track, the inner stop goes.
    e.Mouse(QEvent::MouseButtonPress, e.At(0.75));
    e.Mouse(QEvent::MouseMove, e.At(0.7, e.track->height() + 30));
    e.Mouse(QEvent::MouseButtonRelease, e.At(0.7, e.track->height() + 30));
    // Only the two end stops remain, and no warning was given.
    EXPECT_EQ((std::vector<int32_t>{0, 0x10000}), e.Positions());
    EXPECT_TRUE(e.messages.warnings.empty());
}

TEST(GradationEditor, AFullRampTakesNoStopAndSaysSo)
{
    // Every stop but the last at the start, so that the middle of the track is free.
    CColorSlotGroup full;
    for (int k = 0; k < CColorSlotGroup::kMaxStops; ++k)
        full.SetStop(k, uint32_t(k), 255, k == CColorSlotGroup::kMaxStops - 2 ? 1 : 0);
    ASSERT_TRUE(full.Normalize());
    Editor e(full);
    // A click where no stop lies would insert one, but the ramp already holds kMaxStops stops. The
    // ramp stays unchanged and one warning is given.
    e.Mouse(QEvent::MouseButtonPress, e.At(0.5));
    e.Mouse(QEvent::MouseButtonRelease, e.At(0.5));
    EXPECT_EQ(full, e.editor->Result());
    EXPECT_EQ((std::vector<std::string>{"これ以上色を追加できません！"}), e.messages.warnings);
}

TEST(GradationEditor, CommandsChangeTheSelectedStopOrSayTheyCannot)
{
    const struct {
        const char *name;
        double select; // where the stop to select lies
        const char *command;
        std::vector<int32_t> positions;
        std::vector<uint32_t> colours;
        bool refused;
    } cases[] = {
        {"the first stop cannot move", 0.0, "gradToMiddle", {0, 0x4000, 0x10000}, {0x000000, 0x404040, 0xFFFFFF}, true},
        {"to the middle", 0.25, "gradToMiddle", {0, 0x8000, 0x10000}, {0x000000, 0x404040, 0xFFFFFF}, false},
        {"join right", 0.25, "gradJoinRight", {0, 0x10000, 0x10000}, {0x000000, 0x404040, 0xFFFFFF}, false},
        {"copy from the left", 0.25, "gradCopyLeft", {0, 0x4000, 0x10000}, {0x000000, 0x000000, 0xFFFFFF}, false},
        {"swap with the right", 0.25, "gradSwapRight", {0, 0x4000, 0x10000}, {0x000000, 0xFFFFFF, 0x404040}, false},
        {"nothing right of the last", 1.0, "gradCopyRight", {0, 0x4000, 0x10000}, {0x000000, 0x404040, 0xFFFFFF}, true},
        {"unjoin what is not joined", 0.25, "gradUnjoin", {0, 0x4000, 0x10000}, {0x000000, 0x404040, 0xFFFFFF}, true},
        {"mirror", 0.25, "gradMirror", {0, 0xC000, 0x10000}, {0xFFFFFF, 0x404040, 0x000000}, false},
    };
    // Every case starts from stops at 0, 0x4000 and 0x10000 and selects one by clicking where it
    // lies. To the middle moves 0x4000 to 0x8000, halfway between its neighbours. Join right puts
    // it at its right neighbour's 0x10000. Mirror maps each position p to 0x10000 - p, so 0x4000
    // becomes 0xC000, and reverses the colours.
    for (const auto &c : cases) {
        Editor e(RampOf({0x000000, 0x404040, 0xFFFFFF}, {0, 0x4000, 0x10000}));
        e.Mouse(QEvent::MouseButtonPress, e.At(c.select));
        e.Mouse(QEvent::MouseButtonRelease, e.At(c.select));
        e.editor->findChild<QAction *>(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(c.positions, e.Positions()) << c.name;
        EXPECT_EQ(c.colours, Colours(e.editor->Result())) << c.name;
        // A refused command leaves positions and colours unchanged and gives exactly one warning;
        // the others give none.
        EXPECT_EQ(c.refused ? std::vector<std::string>{"操作に失敗しました！"} : std::vector<std::string>{}, e.messages.warnings)
            << c.name;
    }
}

TEST(GradationEditor, TheOpacityAndTheZoomShowAndSetTheirValues)
{
    Editor e;
    // Clicking at the end selects the last stop, stop 1 of the two.
    e.Mouse(QEvent::MouseButtonPress, e.At(1.0));
    e.Mouse(QEvent::MouseButtonRelease, e.At(1.0));
    auto &opacity = *e.editor->findChild<QSpinBox *>(QStringLiteral("gradStopOpacity"));
    EXPECT_EQ(100, opacity.value());
    // Half opacity stores PercentToByte(50) as the stop's alpha and turns its alpha on. The same
    // value appears in the top byte of the ramp's colour at the end.
    opacity.setValue(50);
    const ColorStop last = e.editor->Result().Stop(1);
    EXPECT_EQ(PercentToByte(50), last.alpha);
    EXPECT_TRUE(last.alphaEnabled);
    EXPECT_EQ(PercentToByte(50), e.editor->Result().ColourAt(0x10000) >> 24);

    EXPECT_EQ(QStringLiteral("表示範囲 : 0.0 % - 100.0 %"), e.Shown("gradVisibleRange"));
    auto &zoom = *e.editor->findChild<QComboBox *>(QStringLiteral("gradZoom"));
    // The range starts at 0 to 100 percent. Index 2 zooms four times about the middle, so the 25 %
    // window runs from 50 - 12.5 to 50 + 12.5.
    zoom.setCurrentIndex(2);
    Q_EMIT zoom.activated(2);
    EXPECT_EQ(QStringLiteral("表示範囲 : 37.5 % - 62.5 %"), e.Shown("gradVisibleRange")) << "x 4 about the middle";
}

} // namespace
} // namespace pv::test
