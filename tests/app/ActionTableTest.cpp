// The command table against what the program promises: every action by its name and category,
// each menu's actions in order (submenus where they stand), the shortcuts, and the few actions
// this program adds; the enable and check rules against the state of the active canvas window.
#include "app/ActionTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace pv {
namespace {

using Names = std::vector<std::string>;

// The actions by category, as the program's command set names them.
const std::map<ActionCategory, Names> kByCategory = {
    {ActionCategory::File,
     {"actFileNew", "actFileOpen", "actFileReopen", "actFileSave", "actFileSaveAs", "actFileClose", "actShowEnvWindow",
      "actCloseApp", "actPrinterSetup", "actPrintOut", "actScanner"}},
    {ActionCategory::Edit,
     {"actEditUndo", "actEditRedo", "actEditUndoClear", "actEditCopy", "actEditCopyLayer", "actEditCut", "actPasteNew",
      "actEditResizePaper", "actEditChgResoPaper", "actEditChgDPI", "actEditChgPaperColor", "actVisFlipLR", "actVisFlipTB",
      "actVisRot180", "actVisNeg", "actAllRot90", "actAllRot270"}},
    {ActionCategory::Select,
     {"actSelectAll", "actSelectDelete", "actSelectInvert", "actSelectImgFill", "actSelectImgDelete", "actSelectColorRange",
      "actSelectSplitLayer", "actSelectNewLayer", "actSelectInflate", "actSelectDeflate", "actSelectInflate2",
      "actSelectDeflate2", "actSelectEnable", "actSelectVisible", "actSelectInsert", "actSelectRemove", "actSelectDuplicate",
      "actSelectFromLayerValue", "actSelectFromLayerMask", "actSelectCopyLayerMask", "actSelectCutOutside"}},
    {ActionCategory::Layer,
     {"actCreateLayerStd", "actCreateLayerMul", "actCreateLayerAdd", "actCreateLayerSub", "actLayerCreate",
      "actDeleteCurLayer", "actLayerDuplicate", "actLayerBindLower", "actLayerBindBelow", "actLayerBindAll", "actLayerPaste",
      "actLayerPasteNew", "actLayerCutOutside", "actLayerSave", "actLayerVisAll", "actLayerHideAll", "actLayerVisOnly",
      "actLayerVisFlip", "actLayerRot90", "actLayerRot270", "actLayerRotate", "actLayerZoom", "actProtectLayerMask",
      "actLayerMaskNega", "actLayerMaskFill", "actLayerMaskClear"}},
    {ActionCategory::Filter,
     {"actFilterBlur", "actFilterBlurStrong", "actFilterBlurMove", "actFilterBlurZoom", "actFilterGauss", "actFilterSharp",
      "actFilterSharpStrong", "actFilterSharpCustom", "actFilterMono", "actFilterGamma", "actFilterPoster", "actFilterLevel",
      "actFilterContrast", "actFilterHLS", "actFilterNoize", "actFilterMosaic", "actFilterTwist", "actFilterWave",
      "actFilterLighting", "actFilterEmboss", "actFilterTile", "actFilterCloud", "actFilterRock", "actFilterFloor",
      "actFilterFlipLR", "actFilterFlipTB", "actFilterNega", "actFilterRot180"}},
    {ActionCategory::Event,
     {"actFileOpenEvent", "actFileSaveEvent", "actFileSaveEventGuard", "actEventRecStop", "actEventPlayPause",
      "actEventPlayResume", "actEventPlayStop", "actEventWait"}},
    {ActionCategory::View,
     {"actViewZoomIn", "actViewZoomOut", "actViewZoomCancel", "actWindowSizeFit", "actViewAntiAlias", "actShowGrid"}},
    {ActionCategory::Window,
     {"actShowToolBox", "actShowPenWindow", "actShowCtrlWindow", "actShowPreviewWindow", "actShowLayerWindow",
      "actShowSelectWindow", "actShowColorWindow", "actShowRgbWindow", "actShowHsvWindow", "actShowPalWindow",
      "actShowPatWindow", "actShowGradWindow", "actShowToneWindow", "actShowNetWindow", "actWindowInitAllPos",
      "actWindowCascade", "actWindowTileVertical", "actWindowTileHorizontal", "actWindowArrange", "actWindowMinimizeAll"}},
    {ActionCategory::None,
     {"actSaveAutoBmp", "actOpenHtmlHelp", "actWebHomePage", "actWebRegEvent", "actAboutBox", "actLangJapanese",
      "actLangEnglish"}},
};

// What this program adds to the command set: turning the view.
const Names kAdded = {"actViewRotateLeft", "actViewRotateRight", "actViewRotateCancel"};

// Each menu of the menu bar as it lists its actions, submenus flattened where they stand.
const std::map<MenuId, Names> kMenuOrder = {
    {MenuId::File,
     {"actFileNew", "actFileOpen", "actFileReopen", "actFileSave", "actFileSaveAs", "actFileClose", "actSaveAutoBmp",
      "actScanner", "actPrinterSetup", "actPrintOut", "actShowEnvWindow", "actCloseApp"}},
    {MenuId::Edit,
     {"actEditUndo", "actEditRedo", "actEditUndoClear", "actEditCopyLayer", "actEditCopy", "actEditCut", "actLayerPasteNew",
      "actPasteNew", "actEditResizePaper", "actEditChgResoPaper", "actEditChgDPI", "actEditChgPaperColor", "actVisFlipLR",
      "actVisFlipTB", "actVisRot180", "actVisNeg", "actAllRot90", "actAllRot270"}},
    {MenuId::Select,
     {"actSelectAll", "actSelectDelete", "actSelectInvert", "actSelectImgFill", "actSelectImgDelete", "actSelectColorRange",
      "actSelectSplitLayer", "actSelectNewLayer", "actSelectInflate", "actSelectDeflate", "actSelectInflate2",
      "actSelectDeflate2", "actSelectEnable", "actSelectVisible"}},
    {MenuId::Filter,
     {"actFilterLevel", "actFilterGamma", "actFilterContrast", "actFilterHLS", "actFilterMono", "actFilterBlur",
      "actFilterBlurStrong", "actFilterBlurMove", "actFilterBlurZoom", "actFilterGauss", "actFilterSharp",
      "actFilterSharpStrong", "actFilterSharpCustom", "actFilterTwist", "actFilterWave", "actFilterLighting",
      "actFilterEmboss", "actFilterFloor", "actFilterTile", "actFilterCloud", "actFilterRock", "actFilterNoize",
      "actFilterMosaic", "actFilterPoster", "actFilterNega", "actFilterFlipLR", "actFilterFlipTB", "actLayerRot90",
      "actFilterRot180", "actLayerRot270", "actLayerRotate", "actLayerZoom"}},
    {MenuId::Event,
     {"actFileOpenEvent", "actFileSaveEvent", "actFileSaveEventGuard", "actWebRegEvent", "actEventRecStop",
      "actEventPlayPause", "actEventPlayResume", "actEventPlayStop", "actEventWait"}},
    {MenuId::View,
     {"actViewZoomIn", "actViewZoomOut", "actViewZoomCancel", "actWindowSizeFit", "actViewAntiAlias", "actShowGrid",
      "actShowPenWindow", "actShowCtrlWindow", "actShowPreviewWindow", "actShowLayerWindow", "actShowSelectWindow",
      "actShowColorWindow", "actShowRgbWindow", "actShowHsvWindow", "actShowPalWindow", "actShowGradWindow",
      "actShowToneWindow"}},
    {MenuId::Window,
     {"actWindowCascade", "actWindowTileVertical", "actWindowTileHorizontal", "actWindowArrange", "actWindowMinimizeAll",
      "actWindowInitAllPos"}},
    {MenuId::Help, {"actOpenHtmlHelp", "actWebHomePage", "actAboutBox"}},
};

// Menu entries this program adds: the turns of the view, the tool window itself, the languages.
const std::set<std::string> kAddedToMenus = {"actViewRotateLeft", "actViewRotateRight", "actViewRotateCancel",
                                             "actShowToolBox", "actLangJapanese", "actLangEnglish"};

// Folds a submenu into its parent so its actions count under the top menu; a menu whose parent is
// None maps to itself. Only one level of nesting is followed.
MenuId TopMenu(MenuId menu) { return MenuOf(menu).parent == MenuId::None ? menu : MenuOf(menu).parent; }

TEST(ActionTable, EveryActionOnceByNameAndCategory)
{
    // Seeding with the added names makes the set compared at the end hold the promised names plus
    // this program's own.
    std::set<std::string> expected(kAdded.begin(), kAdded.end());
    size_t promised = 0;
    for (const auto &[category, names] : kByCategory) {
        promised += names.size();
        for (const std::string &name : names) {
            expected.insert(name);
            // ASSERT rather than EXPECT, because the row is dereferenced on the next line and a
            // missing name must stop the test there.
            const ActionRow *row = ActionNamed(name);
            ASSERT_NE(nullptr, row) << name;
            EXPECT_EQ(int(category), int(row->category)) << name;
        }
    }
    // The category lists hold 11 + 17 + 21 + 26 + 28 + 8 + 6 + 20 + 7 names; an entry lost from
    // them changes this sum.
    EXPECT_EQ(144u, promised);
    std::set<std::string> names;
    for (const ActionRow &row : Actions()) {
        // insert reports false for a name already seen, which flags a row that appears twice in
        // the table.
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        // The address comparison requires ActionOf to return the table's own row for each id, not
        // an equal copy.
        EXPECT_EQ(&row, &ActionOf(row.id));
        // Every row's name must be one of the promised or added names; a stray row fails here.
        EXPECT_EQ(1u, expected.count(row.name)) << row.name << " is no command of the program";
        // A row is checked by window visibility exactly when it names a tool window; either
        // without the other fails.
        EXPECT_EQ(row.check == CheckRule::WindowShown, row.toolWindow >= 0) << row.name;
    }
    // Set equality checks both directions: no expected name is missing from the table and the
    // table adds none.
    EXPECT_EQ(expected, names);
    // An unknown name must give null rather than some fallback row.
    EXPECT_EQ(nullptr, ActionNamed("actNothing"));
}

TEST(ActionTable, EachMenuListsItsActionsInOrder)
{
    std::map<MenuId, Names> shown;
    // Rows with a menu, minus this program's additions, are grouped under their top menu in table
    // order, so the table's order must already be the menu order.
    for (const ActionRow &row : Actions())
        if (row.menu != MenuId::None && !kAddedToMenus.count(row.name))
            shown[TopMenu(row.menu)].push_back(row.name);
    // Map equality requires exactly these top menus, each with its actions in the same order.
    EXPECT_EQ(kMenuOrder, shown);
    // The filter menu's submenus, in order of their first actions.
    std::vector<MenuId> submenus;
    // A submenu is recorded only when it differs from the last one recorded, so a submenu whose
    // actions are split by another one would appear twice and fail the list below.
    for (const ActionRow &row : Actions())
        if (row.menu != MenuId::None && MenuOf(row.menu).parent == MenuId::Filter &&
            (submenus.empty() || submenus.back() != row.menu))
            submenus.push_back(row.menu);
    EXPECT_EQ((std::vector<MenuId>{MenuId::FilterTone, MenuId::FilterBlur, MenuId::FilterSharp, MenuId::FilterTurn}),
              submenus);
    // As with actions, MenuOf must return the table's own row for each menu id.
    for (const MenuRow &menu : Menus())
        EXPECT_EQ(&menu, &MenuOf(menu.id)) << menu.name;
}

TEST(ActionTable, TheShortcuts)
{
    // Every shortcut the table gives must be listed here and each listed one must be given; an
    // extra or missing key fails the map comparison.
    const std::map<std::string, std::string> shortcuts = {
        {"actFileNew", "Ctrl+N"},      {"actFileOpen", "Ctrl+O"},     {"actFileSave", "Ctrl+S"},
        {"actFileClose", "Ctrl+F4"},   {"actEditUndo", "Ctrl+Z"},     {"actEditRedo", "Ctrl+Y"},
        {"actEditCopyLayer", "Ctrl+C"}, {"actEditCut", "Ctrl+X"},     {"actLayerPasteNew", "Ctrl+V"},
        {"actVisFlipLR", "Ctrl+R"},    {"actSelectAll", "Ctrl+A"},    {"actSelectDelete", "Ctrl+D"},
        {"actEventWait", "Ctrl+W"},    {"actOpenHtmlHelp", "F1"},     {"actViewZoomCancel", "F7"},
        {"actWindowSizeFit", "F8"},    {"actViewAntiAlias", "F9"},
        // This program's own: the Ctrl+Shift keys the canvas answers as well.
        {"actFileSaveAs", "Ctrl+Shift+S"}, {"actEditCopy", "Ctrl+Shift+C"},
    };
    std::map<std::string, std::string> given;
    // Only rows whose shortcut text has a first character count as having a shortcut.
    for (const ActionRow &row : Actions())
        if (*row.shortcut)
            given[row.name] = row.shortcut;
    EXPECT_EQ(shortcuts, given);
}

TEST(ActionTable, RulesFollowTheActiveCanvas)
{
    // A default state has no canvas; among the rules tried here only Always holds for it.
    const ActionState none;
    EXPECT_TRUE(Enabled(EnableRule::Always, none));
    for (EnableRule rule : {EnableRule::Canvas, EnableRule::CanUndo, EnableRule::Editable, EnableRule::Playing,
                            EnableRule::UndoHistory, EnableRule::Fittable, EnableRule::EditableSelection})
        EXPECT_FALSE(Enabled(rule, none)) << "no document command without a canvas";
    // Unavailable stays off even with the first five state fields all set.
    EXPECT_FALSE(Enabled(EnableRule::Unavailable, ActionState{true, true, true, true, true}));
    ActionState drawing{true, true, false, false, true};
    // While drawing, CanUndo, UndoHistory and Recording all refuse.
    EXPECT_FALSE(Enabled(EnableRule::CanUndo, drawing)) << "a stroke is open";
    EXPECT_FALSE(Enabled(EnableRule::UndoHistory, drawing));
    EXPECT_FALSE(Enabled(EnableRule::Recording, drawing));
    // In this state there is something to redo but nothing to undo, so CanRedo holds and CanUndo
    // does not.
    ActionState idle{true, false, true, true, true};
    EXPECT_FALSE(Enabled(EnableRule::CanUndo, idle));
    EXPECT_TRUE(Enabled(EnableRule::CanRedo, idle));
    EXPECT_TRUE(Enabled(EnableRule::UndoHistory, idle)) << "something to redo is history too";
    // Neither Zoomed nor EditableSelection holds until its own flag is set; EditableSelection
    // turns on with selectionImage.
    EXPECT_FALSE(Enabled(EnableRule::Zoomed, idle));
    EXPECT_FALSE(Enabled(EnableRule::EditableSelection, idle));
    idle.selectionImage = true;
    EXPECT_TRUE(Enabled(EnableRule::EditableSelection, idle));
    EXPECT_TRUE(Enabled(EnableRule::Fittable, idle));
    // A maximised window cannot be fitted, so Fittable turns off.
    idle.maximised = true;
    EXPECT_FALSE(Enabled(EnableRule::Fittable, idle));
    // Seven positional values: the seventh set makes Paused hold while Playing does not.
    ActionState paused{true, false, false, false, false, false, true};
    EXPECT_TRUE(Enabled(EnableRule::Paused, paused));
    EXPECT_FALSE(Enabled(EnableRule::Playing, paused));
    EXPECT_FALSE(Enabled(EnableRule::PrintablePicture, paused));
    // PrintablePicture needs the printer flag on top of the paused canvas state.
    paused.printer = true;
    EXPECT_TRUE(Enabled(EnableRule::PrintablePicture, paused));
    // Designated initialisation leaves every other field at its default, so the printer alone
    // enables Printer but not PrintablePicture.
    EXPECT_FALSE(Enabled(EnableRule::PrintablePicture, ActionState{.printer = true}));
    EXPECT_TRUE(Enabled(EnableRule::Printer, ActionState{.printer = true}));
}

TEST(ActionTable, FileAndClipboardRules)
{
    ActionState s;
    s.clipboardPicture = true;
    // ClipboardPicture holds with no canvas at all, while ClipboardToLayer needs a canvas that can
    // take the layer.
    EXPECT_TRUE(Enabled(EnableRule::ClipboardPicture, s)) << "a new picture needs no window";
    EXPECT_FALSE(Enabled(EnableRule::ClipboardToLayer, s));
    // The chained assignment sets canvas, editable and savable together.
    s.canvas = s.editable = s.savable = true;
    EXPECT_TRUE(Enabled(EnableRule::ClipboardToLayer, s));
    // SavableNamed also needs the named flag.
    EXPECT_FALSE(Enabled(EnableRule::SavableNamed, s)) << "a new picture is saved as";
    s.named = true;
    EXPECT_TRUE(Enabled(EnableRule::SavableNamed, s));
    // Revertible needs the modified flag as well as a named, savable picture.
    EXPECT_FALSE(Enabled(EnableRule::Revertible, s)) << "nothing changed since the file";
    s.modified = true;
    EXPECT_TRUE(Enabled(EnableRule::Revertible, s));
    // CuttableSelection needs a selection, and the sealed flag then blocks it along with
    // EditableOpen.
    EXPECT_FALSE(Enabled(EnableRule::CuttableSelection, s));
    s.selection = true;
    EXPECT_TRUE(Enabled(EnableRule::CuttableSelection, s));
    s.sealed = true;
    EXPECT_FALSE(Enabled(EnableRule::CuttableSelection, s));
    EXPECT_FALSE(Enabled(EnableRule::EditableOpen, s));
    // Clearing savable turns Revertible off even though the picture is named and modified.
    s.savable = false;
    EXPECT_FALSE(Enabled(EnableRule::Revertible, s));
}

TEST(ActionTable, CheckMarksFollowTheStateTheyShow)
{
    ActionState s;
    s.smooth = s.grid = s.selectionEnabled = true;
    // Marks are off without a canvas even when the flags they show are set.
    EXPECT_FALSE(Checked(ActionOf(ActionId::ViewAntiAlias), s)) << "no canvas, no mark";
    s.canvas = true;
    EXPECT_TRUE(Checked(ActionOf(ActionId::ViewAntiAlias), s));
    EXPECT_TRUE(Checked(ActionOf(ActionId::ShowGrid), s));
    EXPECT_TRUE(Checked(ActionOf(ActionId::SelectEnable), s));
    // SelectVisible stays unmarked because its flag is not set, and ZoomIn is not checkable at
    // all.
    EXPECT_FALSE(Checked(ActionOf(ActionId::SelectVisible), s));
    EXPECT_FALSE(Checked(ActionOf(ActionId::ViewZoomIn), s)) << "not checkable";
    // shownWindows is a bit mask; only bit 10 is set here.
    s.shownWindows = 1u << 10;
    EXPECT_TRUE(Checked(ActionOf(ActionId::ShowToneWindow), s));
    // ShowToneWindow and ShowPatWindow both follow bit 10, while ShowGradWindow follows another
    // bit.
    EXPECT_TRUE(Checked(ActionOf(ActionId::ShowPatWindow), s)) << "the same window";
    EXPECT_FALSE(Checked(ActionOf(ActionId::ShowGradWindow), s));
    // With english unset the Japanese mark is on; setting it moves the mark to English.
    EXPECT_TRUE(Checked(ActionOf(ActionId::LangJapanese), s));
    s.english = true;
    EXPECT_FALSE(Checked(ActionOf(ActionId::LangJapanese), s));
    EXPECT_TRUE(Checked(ActionOf(ActionId::LangEnglish), s));
}

} // namespace
} // namespace pv
