// The command table: every action once, in a menu that exists, with the shortcuts the
// program promises; the enable rules against the state of the active canvas window.
#include "app/ActionTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pv {
namespace {

TEST(ActionTable, EveryActionOnceInAMenuThatExists)
{
    std::set<int> ids;
    std::set<std::string> names;
    for (const ActionRow &row : Actions()) {
        EXPECT_TRUE(ids.insert(int(row.id)).second) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_LT(size_t(row.menu), Menus().size()) << row.name;
        EXPECT_EQ(&row, &ActionOf(row.id));
        EXPECT_EQ(&row, ActionNamed(row.name));
    }
    EXPECT_EQ(nullptr, ActionNamed("actNothing"));
    const struct {
        ActionId id;
        const char *shortcut;
    } shortcuts[] = {{ActionId::FileNew, "Ctrl+N"},  {ActionId::FileClose, "Ctrl+F4"},   {ActionId::EditUndo, "Ctrl+Z"},
                     {ActionId::EditRedo, "Ctrl+Y"}, {ActionId::ViewZoomCancel, "F7"}, {ActionId::ViewAntiAlias, "F9"},
                     {ActionId::FileOpen, "Ctrl+O"}, {ActionId::FileSave, "Ctrl+S"},   {ActionId::EditCopyLayer, "Ctrl+C"},
                     {ActionId::EditCut, "Ctrl+X"},  {ActionId::LayerPasteNew, "Ctrl+V"}};
    for (const auto &s : shortcuts)
        EXPECT_STREQ(s.shortcut, ActionOf(s.id).shortcut);
}

TEST(ActionTable, RulesFollowTheActiveCanvas)
{
    ActionState none;
    EXPECT_TRUE(Enabled(EnableRule::Always, none));
    for (EnableRule rule : {EnableRule::Canvas, EnableRule::CanUndo, EnableRule::Editable, EnableRule::Playing})
        EXPECT_FALSE(Enabled(rule, none));
    ActionState drawing{true, true, false, false, true};
    EXPECT_FALSE(Enabled(EnableRule::CanUndo, drawing)) << "a stroke is open";
    EXPECT_FALSE(Enabled(EnableRule::Recording, drawing));
    ActionState idle{true, true, true, true, true};
    EXPECT_TRUE(Enabled(EnableRule::CanUndo, idle));
    EXPECT_TRUE(Enabled(EnableRule::CanRedo, idle));
    EXPECT_FALSE(Enabled(EnableRule::Zoomed, idle));
    ActionState paused{true, false, false, false, false, false, true};
    EXPECT_TRUE(Enabled(EnableRule::Paused, paused));
    EXPECT_FALSE(Enabled(EnableRule::Playing, paused));
}

TEST(ActionTable, FileAndClipboardRules)
{
    ActionState s;
    s.clipboardPicture = true;
    EXPECT_TRUE(Enabled(EnableRule::ClipboardPicture, s)) << "a new picture needs no window";
    EXPECT_FALSE(Enabled(EnableRule::ClipboardToLayer, s));
    s.canvas = s.editable = s.savable = true;
    EXPECT_TRUE(Enabled(EnableRule::ClipboardToLayer, s));
    EXPECT_FALSE(Enabled(EnableRule::SavableNamed, s)) << "a new picture is saved as";
    s.named = true;
    EXPECT_TRUE(Enabled(EnableRule::SavableNamed, s));
    EXPECT_FALSE(Enabled(EnableRule::Revertible, s)) << "nothing changed since the file";
    s.modified = true;
    EXPECT_TRUE(Enabled(EnableRule::Revertible, s));
    EXPECT_FALSE(Enabled(EnableRule::CuttableSelection, s));
    s.selection = true;
    EXPECT_TRUE(Enabled(EnableRule::CuttableSelection, s));
    s.sealed = true;
    EXPECT_FALSE(Enabled(EnableRule::CuttableSelection, s));
    EXPECT_FALSE(Enabled(EnableRule::EditableOpen, s));
    s.savable = false;
    EXPECT_FALSE(Enabled(EnableRule::Revertible, s));
}

} // namespace
} // namespace pv
