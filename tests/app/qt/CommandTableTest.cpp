// The command table in the main window under Qt's offscreen platform: the menu bar and the
// filter menu's submenus as the table orders them; every document command, forced on with no
// picture open, does nothing and says nothing; freeing the undo history asks first; the
// show-window commands show their tool window and are checked while it is shown; the language
// switch changes the menus and the windows at once and back; the settings dialog keeps its
// fields only when they pass its checks; printing puts the picture on the page in proportion.
#include "EnvDialog.h"
#include "PicturePrint.h"
#include "ShellFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <fstream>

namespace pv {
namespace {

// Finds the window's action whose object name is the table row's name for id; the result is null
// when the window has no child of that name.
QAction *ActionOfWindow(const Start &start, ActionId id)
{
    return start.window->findChild<QAction *>(QString::fromUtf8(ActionOf(id).name));
}

// Top-level captions come from the Menus() rows with no parent, in table order, so a reordered
// table must reorder the bar the same way.
TEST(CommandTable, TheMenuBarAndTheFilterSubmenusAsTheTableOrdersThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    QStringList bar;
    for (const QAction *menu : start.window->menuBar()->actions())
        bar << menu->text();
    QStringList expected;
    for (const MenuRow &menu : Menus())
        if (menu.parent == MenuId::None)
            expected << QString::fromUtf8(menu.caption);
    EXPECT_EQ(expected, bar);
    QStringList submenus;
    // Indexing the bar by int(MenuId::Filter) relies on each top-level menu's id being its
    // position in the bar. Only entries that carry a submenu are collected, so plain commands
    // between them do not count.
    for (const QAction *entry : start.window->menuBar()->actions()[int(MenuId::Filter)]->menu()->actions())
        if (entry->menu())
            submenus << entry->text();
    EXPECT_EQ((QStringList{"色調(&T)", "ぼかし(&B)", "シャープ(&S)", "回転・反転(&M)"}), submenus);
    start.End();
}

TEST(CommandTable, WithoutAPictureEveryDocumentCommandDoesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    // A row is skipped when even a full document state leaves it off, or when the no-picture state
    // (only a clipboard picture, a printer and a home page) turns it on. The rows left are the
    // ones that need an open picture.
    for (const ActionRow &row : Actions()) {
        // The commands of the program itself open their dialogs or act on the program.
        if (!Enabled(row.rule, ActionState{.canvas = true, .canUndo = true, .canRedo = true, .editable = true,
                                          .recording = true, .playing = true, .paused = true, .zoomed = true,
                                          .rotated = true, .savable = true, .named = true, .modified = true,
                                          .selection = true, .clipboardPicture = true, .selectionImage = true}) ||
            Enabled(row.rule, ActionState{.clipboardPicture = true, .printer = true, .homePage = true}))
            continue;
        QAction *action = ActionOfWindow(start, row.id);
        ASSERT_TRUE(action) << row.name;
        EXPECT_FALSE(action->isEnabled()) << row.name;
        // Forcing the action on and firing it checks that the handler itself copes with having no
        // picture, not only that the menu greys it out. No canvas may appear afterwards.
        action->setEnabled(true);
        action->trigger();
        EXPECT_EQ(nullptr, start.Canvas()) << row.name;
    }
    // None of the forced commands may warn or ask, so a handler that reports a missing picture
    // fails here.
    EXPECT_TRUE(start.messages.warnings.empty());
    EXPECT_TRUE(start.messages.questions.empty());
    start.End();
}

TEST(CommandTable, FreeingTheUndoHistoryAsksFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    // A 64 by 48 picture at 72 gives the layer and undo commands a document to act on.
    CanvasWindow *canvas = start.window->NewPicture({64, 48}, 72);
    ASSERT_TRUE(canvas);
    // The new window becomes the active picture once the window system says so.
    QAction *newLayer = ActionOfWindow(start, ActionId::CreateLayerStd);
    ASSERT_TRUE(QTest::qWaitFor([newLayer] { return newLayer->isEnabled(); }, 20000));
    newLayer->trigger();
    // Creating a layer leaves one undo step, so the clear command has something to free and is
    // enabled.
    ASSERT_TRUE(canvas->CanUndo());
    // No comes first: refusing must keep the history, and only then does Yes free it. In the other
    // order the second pass would find the command disabled.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        start.messages.answer = answer;
        QAction *clear = ActionOfWindow(start, ActionId::EditUndoClear);
        ASSERT_TRUE(clear->isEnabled());
        clear->trigger();
        EXPECT_EQ(answer == MessageAnswer::No, canvas->CanUndo());
    }
    // One question is asked per trigger, so both answers count.
    EXPECT_EQ(2u, start.messages.questions.size());
    EXPECT_FALSE(ActionOfWindow(start, ActionId::EditUndoClear)->isEnabled()) << "nothing left to free";
    start.messages.answer = MessageAnswer::No; // the picture is not saved at the end
    start.End();
}

TEST(CommandTable, TheShowWindowCommandsShowTheirToolWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Start start(folder);
    // Each command is paired with the object name of the dock it shows.
    for (const auto &[id, name] : {std::pair{ActionId::ShowLayerWindow, "layerWindow"}, std::pair{ActionId::ShowCtrlWindow, "optionWindow"},
                                   std::pair{ActionId::ShowToolBox, "toolWindow"}}) {
        QDockWidget *dock = start.Dock(name);
        ASSERT_TRUE(dock) << name;
        // Closing the dock first means the trigger has to show it again, and the checked state has
        // to follow.
        dock->close();
        ActionOfWindow(start, ActionId::EditUndo)->menu(); // an idle update comes after
        // Running pending events lets that update see the closed dock before the command fires.
        QApplication::processEvents();
        ActionOfWindow(start, id)->trigger();
        EXPECT_TRUE(dock->isVisible()) << name;
        EXPECT_TRUE(ActionOfWindow(start, id)->isChecked()) << name;
    }
    start.End();
}

TEST(CommandTable, TheLanguageChangesAtOnceAndBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Start reads language files from lang under the given folder. This one holds only the keys
    // the lambda below reads, one tab-separated key and text per line.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("lang")));
    std::ofstream(folder.filePath("lang/pictavella3.enu").toStdString())
        << "mnuFile\t&File\nactFileNew\t&New...\ntoolWindow\tTools\ntool0\tBrush (B)|Paints\nlayerNew\tNew\nblend3\tNormal\n"
        << "selectWindow\tSelection\nbuttonDuplicate\tCopy\ngradShapeAngular\tAngular\ngradCount\ttimes (&C)\n";
    Start start(folder);
    // Collects the shown texts in a fixed order. It matches either language's text, so the same
    // list works before and after the switch. As the expected lists show, the tool button keeps
    // only the text before the bar, and the count's accessible name drops the bracketed mnemonic.
    const auto shown = [&] {
        QStringList texts{start.window->menuBar()->actions()[0]->text(), ActionOfWindow(start, ActionId::FileNew)->text(),
                          start.Dock("toolWindow")->windowTitle()};
        for (const QToolButton *button : start.Dock("toolWindow")->findChildren<QToolButton *>())
            if (button->text().startsWith(QStringLiteral("Brush")) || button->text().startsWith(QStringLiteral("筆")))
                texts << button->text();
        for (const QPushButton *button : start.Dock("layerWindow")->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("New") || button->text() == QStringLiteral("新規"))
                texts << button->text();
        // The selection window's title and short button (read aloud too), a choice of the
        // gradation window and the control its label names.
        QDockWidget *selections = start.Dock("selectWindow");
        texts << selections->windowTitle();
        for (const QToolButton *button : selections->findChildren<QToolButton *>())
            if (button->defaultAction() == ActionOfWindow(start, ActionId::SelectDuplicate))
                texts << button->text() << button->accessibleName();
        QDockWidget *gradations = start.Dock("gradWindow");
        texts << gradations->findChild<QComboBox *>(QStringLiteral("gradShape"))->itemText(1)
              << gradations->findChild<QSpinBox *>(QStringLiteral("gradCount"))->accessibleName();
        return texts;
    };
    // The Japanese texts are taken once and compared again after switching back, so the return
    // must restore every one exactly.
    const QStringList japanese = shown();
    EXPECT_EQ((QStringList{"ファイル(&F)", "新規作成(&N)...", "ツール", "筆で描画(B)", "新規", "選択範囲", "複製", "複製", "放射形", "回"}),
              japanese);
    ActionOfWindow(start, ActionId::LangEnglish)->trigger();
    EXPECT_EQ((QStringList{"&File", "&New...", "Tools", "Brush (B)", "New", "Selection", "Copy", "Copy", "Angular", "times"}), shown());
    EXPECT_TRUE(ActionOfWindow(start, ActionId::LangEnglish)->isChecked());
    ActionOfWindow(start, ActionId::LangJapanese)->trigger();
    EXPECT_EQ(japanese, shown());
    EXPECT_TRUE(start.messages.warnings.empty());
    start.End();
}

// The tool windows share the main window's keyboard: a menu key of theirs would take Alt and
// its letter from the menu bar.
TEST(CommandTable, TheToolWindowsLeaveTheAltKeysToTheMenus)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("lang")));
    // The shipped English file is copied in so that every dock text has an English form to check.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_RESOURCES "/lang/pictavella3.enu"), folder.filePath("lang/pictavella3.enu")));
    Start start(folder);
    // Japanese is checked first, then English, each right after its switch. Each check covers
    // every dock and all the labels and buttons within it.
    for (const ActionId language : {ActionId::LangJapanese, ActionId::LangEnglish}) {
        ActionOfWindow(start, language)->trigger();
        for (const QDockWidget *dock : start.window->findChildren<QDockWidget *>()) {
            QStringList captions;
            for (const QLabel *label : dock->findChildren<QLabel *>())
                captions << label->text();
            for (const QAbstractButton *button : dock->findChildren<QAbstractButton *>())
                captions << button->text();
            // QKeySequence::mnemonic gives the Alt sequence an ampersand would create, and an
            // empty one otherwise. So any caption with a mnemonic fails, and the failure names its
            // dock.
            for (const QString &caption : captions)
                EXPECT_TRUE(QKeySequence::mnemonic(caption).isEmpty()) << dock->objectName().toStdString() << ": " << caption.toStdString();
        }
    }
    EXPECT_TRUE(start.messages.warnings.empty());
    start.End();
}

TEST(CommandTable, TheSettingsDialogKeepsOnlyWhatPassesItsChecks)
{
    // The dialog works directly on a default profile and a kept message list, with no main window.
    CAppProfile profile;
    LanguageTable texts;
    KeptMessages messages;
    EnvDialog dialog(nullptr, profile, texts, messages);
    auto *grid = dialog.findChild<QLineEdit *>(QStringLiteral("gridW"));
    auto *undo = dialog.findChild<QLineEdit *>(QStringLiteral("undoMax"));
    ASSERT_TRUE(grid && undo);
    // A grid width of 1 lies below the range, so OK is refused with one warning. The dialog stays
    // open with a Rejected result, and the profile keeps its value of 25.
    grid->setText(QStringLiteral("1"));
    dialog.accept();
    EXPECT_EQ(std::vector<std::string>{"ｸﾞﾘｯﾄﾞは 2 ～ 500 にしてください！"}, messages.warnings);
    EXPECT_EQ(QDialog::Rejected, dialog.result()) << "still open";
    EXPECT_EQ(25, profile.gridW);
    // With both fields valid, OK closes the dialog and writes each value into the profile.
    grid->setText(QStringLiteral("40"));
    undo->setText(QStringLiteral("12"));
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(40, profile.gridW);
    EXPECT_EQ(12, profile.undoMax);
}

TEST(PicturePrint, ThePictureFillsThePageInProportionInItsMiddle)
{
    // Each case expects the largest rectangle with the picture's proportions inside the page,
    // centred. For example, 200 by 100 on a 1000 square scales by 5 to 1000 by 500, with top (1000
    // - 500) / 2 = 250. 100 by 200 on a page at (10, 20) becomes 500 by 1000 at left 10 + 250 =
    // 260. A zero side gives an empty rectangle.
    const struct {
        QSize picture;
        QRect page, placed;
    } cases[] = {
        {{200, 100}, {0, 0, 1000, 1000}, {0, 250, 1000, 500}},
        {{100, 200}, {10, 20, 1000, 1000}, {260, 20, 500, 1000}},
        {{50, 50}, {0, 0, 300, 200}, {50, 0, 200, 200}},
        {{0, 50}, {0, 0, 300, 200}, {}},
    };
    // The picture size is printed with each failure to tell the cases apart.
    for (const auto &c : cases)
        EXPECT_EQ(c.placed, PlaceOnPage(c.picture, c.page)) << c.picture.width() << "x" << c.picture.height();
}

} // namespace
} // namespace pv
