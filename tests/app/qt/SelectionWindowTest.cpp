// The selection window under Qt's offscreen platform, on a picture in a canvas window: each of
// the commands it offers changes the masks as one recorded step, the list follows, and the
// recording replays to the same masks and layers; nothing changes while the picture may not be
// edited.
#include "SelectionWindow.h"
#include "WindowTestParts.h"

#include "../KeptMessages.h"
#include "../../document/ReplayFixture.h"

#include "canvas/PictureCommands.h"
#include "canvas/qt/CanvasWindow.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QToolButton>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <map>
#include <memory>

namespace pv::test {
namespace {

// A picture of 90 x 70 with a black square at its top-left corner and a selection reaching its
// right edge, shown in the selection window.
struct MaskWindow {
    MaskWindow()
    {
        // The pen gets the pencil's defaults before the constructor fills the square with it.
        pen.ApplyDefaults(kPenPencil);
        canvas->resize(300, 240);
        canvas->show();
        TPaper &p = paper();
        EXPECT_TRUE(p.FillShape(canvas->WorkImage(), pen, Figure::Rectangle, {0, 0}, {30, 30}, true));
        // The selection spans x 50 to 90 and y 10 to 30, so on this 90-wide picture its last
        // column is 89 and it touches the right edge.
        EXPECT_TRUE(p.SelectShape(Figure::Rectangle, {50, 10}, {90, 30}, MaskMode::Replace, true));
        // The hook is set before the window shows the canvas, so every later mask change refreshes
        // the window and the list checks can see it.
        canvas->masksChanged = [this] { window.Refresh(); };
        window.ShowCanvas(canvas.get());
        window.show();
        // Pending events are run so the shown windows are built before the tests look for their
        // children.
        QApplication::processEvents();
    }
    TPaper &paper() { return canvas->Paper(); }
    // The main window's command as the main window runs it: on the picture, while it may be
    // edited.
    QAction *Action(ActionId id)
    {
        // Each id gets one QAction, made on first use and kept in the map. The window receives
        // these same pointers through the factory at the window member, which is why Run can match
        // buttons by comparing pointers.
        std::unique_ptr<QAction> &action = actions[id];
        if (!action) {
            action = std::make_unique<QAction>();
            QObject::connect(action.get(), &QAction::triggered, [this, id] {
                // The command does nothing while the picture may not be edited, so no step is
                // recorded then; the stroke test relies on this.
                if (canvas->EditAllowed())
                    RunPictureCommand(id, canvas->Paper(), canvas->WorkImage(), pen);
            });
        }
        return action.get();
    }
    // A main-window command the window offers, run from its button or its menu.
    void Run(ActionId id)
    {
        // Buttons are tried before menus; the comma form runs the click, then the event loop, then
        // returns. A command found nowhere only adds a failure, so the test goes on.
        for (QToolButton *button : window.findChildren<QToolButton *>())
            if (button->defaultAction() == Action(id))
                return button->click(), QApplication::processEvents();
        for (const QMenu *menu : window.findChildren<QMenu *>())
            if (menu->actions().contains(Action(id)))
                return Action(id)->trigger(), QApplication::processEvents();
        ADD_FAILURE() << "the window does not offer command " << int(id);
    }
    // There is no bounds check here; callers check Count first.
    CMaskData &mask(int32_t i) { return *paper().Masks().At(i); }
    QListWidget &list() { return *window.findChild<QListWidget *>(QStringLiteral("selectList")); }
    // The list as the window shows it: one row a mask, named, the current one chosen.
    void ExpectListFollows()
    {
        // Queued refreshes run first. The ASSERT on the counts returns from this helper before it
        // could index rows that do not exist.
        QApplication::processEvents();
        CMaskMngr &masks = paper().Masks();
        ASSERT_EQ(masks.Count(), list().count());
        EXPECT_EQ(masks.CurrentIndex(), list().currentRow());
        for (int32_t i = 0; i < masks.Count(); ++i)
            EXPECT_EQ(masks.At(i)->name, list().item(i)->text().toStdString()) << i;
    }

    KeptMessages messages;
    CModeMngr modes;
    const CAppProfile settings;
    TStroke pen;
    LanguageTable texts;
    // Members are built in declaration order, so the pen, messages, modes and settings exist
    // before the canvas takes them. The map and texts exist before the window, whose factory calls
    // Action.
    std::unique_ptr<CanvasWindow> canvas{CanvasWindow::NewPicture("masks", 90, 70, 72, {pen, messages, modes, settings})};
    std::map<ActionId, std::unique_ptr<QAction>> actions;
    SelectionWindow window{nullptr, texts, [this](ActionId id) { return Action(id); }};
};

TEST(SelectionWindow, EachCommandIsOneRecordedStepThatReplays)
{
    MaskWindow w;
    TPaper &paper = w.paper();
    CMaskMngr &masks = paper.Masks();
    // aboutToShow is emitted as opening the menu would, before looking up the submenu named after
    // the target index. A failing ASSERT here returns only from the lambda.
    const auto transfer = [&](int32_t target, const char *mode) {
        auto *menu = w.window.findChild<QMenu *>(QStringLiteral("selTransfer"));
        ASSERT_NE(nullptr, menu);
        Q_EMIT menu->aboutToShow();
        auto *modes = menu->findChild<QMenu *>(QStringLiteral("selTransferTo%1").arg(target));
        ASSERT_NE(nullptr, modes);
        modes->findChild<QAction *>(QString::fromLatin1(mode))->trigger();
    };
    // The steps run in this order, and each check relies on the masks and indices the earlier
    // steps left behind.
    const struct {
        const char *name;
        std::function<void()> command;
        std::function<void()> check;
    } steps[] = {
        {"duplicate", [&] { w.Run(ActionId::SelectDuplicate); },
         [&] {
             EXPECT_EQ(2, masks.Count());
             EXPECT_EQ(1, masks.CurrentIndex());
             // The duplicate of mask 0 becomes mask 1 and current; (89,29) is the selection's last
             // column and last row.
             EXPECT_EQ(255, w.mask(1).ValueAt(89, 29));
         }},
        {"grow by one: past the paper", [&] { w.Run(ActionId::SelectInflate); },
         [&] {
             // Growing by one sets column 49, one left of the edge at 50, and moves the right
             // bound to 91, past the width of 90. Mask 0 keeps column 49 clear.
             EXPECT_EQ(255, w.mask(1).ValueAt(49, 15));
             EXPECT_EQ(91, w.mask(1).Rect().right);
             EXPECT_EQ(0, w.mask(0).ValueAt(49, 15));
         }},
        {"cut outside", [&] { w.Run(ActionId::SelectCutOutside); },
         [&] {
             // Cutting outside clips the right bound back to the width of 90 and keeps the grown
             // column.
             EXPECT_EQ(90, w.mask(1).Rect().right);
             EXPECT_EQ(255, w.mask(1).ValueAt(49, 15));
         }},
        {"shrink by one", [&] { w.Run(ActionId::SelectDeflate); },
         [&] {
             // Shrinking by one clears column 49 again and keeps column 50.
             EXPECT_EQ(0, w.mask(1).ValueAt(49, 15));
             EXPECT_EQ(255, w.mask(1).ValueAt(50, 15));
         }},
        {"new", [&] { w.Run(ActionId::SelectInsert); },
         [&] {
             EXPECT_EQ(3, masks.Count());
             EXPECT_EQ(2, masks.CurrentIndex());
             EXPECT_FALSE(w.mask(2).IsPresent());
         }},
        {"up", [&] { Trigger(w.window, "selUp"); },
         [&] {
             // Moving the current empty mask up swaps it with the grown mask, so the empty one is
             // at index 1 and the grown one at index 2.
             EXPECT_EQ(1, masks.CurrentIndex());
             EXPECT_FALSE(w.mask(1).IsPresent());
             EXPECT_TRUE(w.mask(2).IsPresent());
         }},
        {"down", [&] { Trigger(w.window, "selDown"); }, [&] { EXPECT_EQ(2, masks.CurrentIndex()); }},
        {"invert", [&] { w.Run(ActionId::SelectInvert); }, [&] { EXPECT_EQ(255, w.mask(2).ValueAt(0, 0)); }},
        {"show", [&] { w.window.findChild<QCheckBox *>(QStringLiteral("selVisible"))->click(); },
         [&] { EXPECT_TRUE(paper.SelectionFlags() & TPaper::kSelectionVisible); }},
        {"enable", [&] { w.window.findChild<QCheckBox *>(QStringLiteral("selEnable"))->click(); },
         [&] { EXPECT_TRUE(paper.SelectionFlags() & TPaper::kSelectionEnabled); }},
        {"from the layer's brightness", [&] { w.Run(ActionId::SelectFromLayerValue); },
         [&] {
             // The brightness mask is 255 at (5,5) inside the black square and 0 at (50,50)
             // outside it.
             EXPECT_EQ(4, masks.Count());
             EXPECT_EQ(3, masks.CurrentIndex());
             EXPECT_EQ(255, w.mask(3).ValueAt(5, 5));
             EXPECT_EQ(0, w.mask(3).ValueAt(50, 50));
         }},
        {"from the layer's transparency", [&] { w.Run(ActionId::SelectFromLayerMask); },
         [&] {
             EXPECT_EQ(5, masks.Count());
             EXPECT_EQ(255, w.mask(4).ValueAt(5, 5));
         }},
        {"made current in the list", [&] { w.list().setCurrentRow(1); }, [&] { EXPECT_EQ(1, masks.CurrentIndex()); }},
        {"to the layer's mask", [&] { w.Run(ActionId::SelectCopyLayerMask); },
         [&] {
             // Mask 1, the grown then cut then shrunk copy, is current here. It covers (60,15) but
             // not (5,5), so the layer keeps full alpha only at (60,15).
             EXPECT_EQ(0u, paper.LayerAt(0)->Image()->Pixel(5, 5) >> 24) << "in the square, outside the mask";
             EXPECT_EQ(255u, paper.LayerAt(0)->Image()->Pixel(60, 15) >> 24);
         }},
        {"the brightness mask made current", [&] { w.list().setCurrentRow(3); }, [&] { EXPECT_EQ(3, masks.CurrentIndex()); }},
        {"transfer: add into the first", [&] { transfer(0, "selTransferAdd"); },
         [&] {
             // Adding mask 3 into mask 0 gives mask 0 the square as well as its own selection; the
             // current mask stays 3.
             EXPECT_EQ(255, w.mask(0).ValueAt(5, 5));
             EXPECT_EQ(255, w.mask(0).ValueAt(89, 29));
             EXPECT_EQ(3, masks.CurrentIndex());
         }},
        {"renamed in the list", [&] { w.list().item(0)->setText(QStringLiteral("ふち")); },
         [&] { EXPECT_EQ("ふち", w.mask(0).name); }},
        {"delete", [&] { w.Run(ActionId::SelectRemove); },
         [&] {
             // Deleting the current brightness mask at index 3 leaves four masks and moves the
             // transparency mask up to index 3.
             EXPECT_EQ(4, masks.Count());
             EXPECT_EQ(0u, w.mask(3).name.find("ﾏｽｸ(")) << "the transparency's mask moved up: " << w.mask(3).name;
         }},
    };
    // Each command must add exactly one recorded step. The loop stops at the first step with a
    // failure and names it, because every later check depends on the earlier state.
    for (const auto &step : steps) {
        const int32_t before = paper.Events().StepCount();
        step.command();
        EXPECT_EQ(before + 1, paper.Events().StepCount()) << step.name;
        step.check();
        w.ExpectListFollows();
        if (HasFailure())
            FAIL() << "after " << step.name;
    }
    EXPECT_TRUE(w.messages.warnings.empty());

    // The recording is replayed through an event file for as many steps as were recorded. The
    // played picture must match the original in pixels, masks, selection flags and mask names.
    Replay replay(ThroughEventFile(paper), uint32_t(paper.Events().StepCount()));
    ASSERT_EQ(PlaybackStart::Started, replay.start);
    ASSERT_EQ(PlaybackStep::Finished, PlayToEnd(replay.player, replay.now)) << replay.player.Error();
    TPaper &played = *replay.picture.paper;
    ExpectSamePicture(paper, played);
    EXPECT_EQ(Masks(paper), Masks(played));
    EXPECT_EQ(paper.SelectionFlags(), played.SelectionFlags());
    for (int32_t i = 0; i < masks.Count(); ++i)
        EXPECT_EQ(masks.At(i)->name, played.Masks().At(i)->name) << i;
}

TEST(SelectionWindow, NothingChangesWhileAStrokeIsDrawn)
{
    MaskWindow w;
    TPaper &paper = w.paper();
    const MaskSnapshot before = Masks(paper);
    const int32_t steps = paper.Events().StepCount();
    QWidget *viewport = w.canvas->viewport();
    // Pressing at the viewport's centre begins a stroke, and the assertion confirms that editing
    // is refused from here on.
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    ASSERT_FALSE(w.canvas->EditAllowed());
    // These commands go through Action's edit check. Moving down, renaming and the checkbox go
    // through the window itself.
    for (const ActionId command : {ActionId::SelectInsert, ActionId::SelectDuplicate, ActionId::SelectInvert,
                                   ActionId::SelectInflate, ActionId::SelectFromLayerValue, ActionId::SelectCopyLayerMask})
        w.Run(command);
    Trigger(w.window, "selDown");
    w.list().item(0)->setText(QStringLiteral("x"));
    w.window.findChild<QCheckBox *>(QStringLiteral("selEnable"))->click();
    // Nothing may change: not the masks, not the step count, not the flags. Through
    // ExpectListFollows the list must still show the old name, and the clicked checkbox must be
    // unchecked again.
    EXPECT_EQ(before, Masks(paper));
    EXPECT_EQ(steps, paper.Events().StepCount());
    EXPECT_FALSE(paper.SelectionFlags() & TPaper::kSelectionEnabled);
    w.ExpectListFollows();
    EXPECT_FALSE(w.window.findChild<QCheckBox *>(QStringLiteral("selEnable"))->isChecked());
    // Releasing the button pressed above ends the stroke before the fixture is destroyed.
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace
} // namespace pv::test
