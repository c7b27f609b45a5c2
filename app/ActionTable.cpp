// The command table's rows, its menus and the enable and check rules.
#include "app/ActionTable.h"

#include <algorithm>
#include <array>

namespace pv {

namespace {

// Each row's position must equal its MenuId's value, because MenuOf indexes this array by id. The
// first eight rows have parent MenuId::None and sit on the menu bar; the last four have parent
// Filter and are its submenus.
constexpr std::array<MenuRow, 12> kMenus{{
    {MenuId::File, "mnuFile", "ファイル(&F)", MenuId::None},
    {MenuId::Edit, "mnuEdit", "編集(&E)", MenuId::None},
    {MenuId::Select, "mnuSelect", "選択範囲(&S)", MenuId::None},
    {MenuId::Filter, "mnuFilter", "フィルタ(&T)", MenuId::None},
    {MenuId::Event, "mnuEvent", "イベント(&N)", MenuId::None},
    {MenuId::View, "mnuView", "表示(&V)", MenuId::None},
    {MenuId::Window, "mnuWindow", "ウインドウ(&W)", MenuId::None},
    {MenuId::Help, "mnuHelp", "ヘルプ(&H)", MenuId::None},
    {MenuId::FilterTone, "mnuFilterTone", "色調(&T)", MenuId::Filter},
    {MenuId::FilterBlur, "mnuFilterBlur", "ぼかし(&B)", MenuId::Filter},
    {MenuId::FilterSharp, "mnuFilterSharp", "シャープ(&S)", MenuId::Filter},
    {MenuId::FilterTurn, "mnuFilterTurn", "回転・反転(&M)", MenuId::Filter},
}};

using R = EnableRule;
using C = CheckRule;

// Each PV_ACTION entry of ActionList.def becomes one row. The name is "act" followed by the
// identifier, so an entry X is named "actX", and the integer separator flag becomes a bool.
// ActionId is generated from the same file in the same order, so row i holds the action whose id
// is i, which ActionOf relies on.
constexpr ActionRow kActions[] = {
#define PV_ACTION(Id, category, menu, separator, caption, shortcut, rule, check, window)                                 \
    {ActionId::Id, "act" #Id, ActionCategory::category, MenuId::menu, separator != 0, caption, shortcut, R::rule, C::check, window},
#include "app/ActionList.def"
#undef PV_ACTION
};

} // namespace

// Every menu row, menu-bar menus first and then the filter submenus, in MenuId order.
std::span<const MenuRow> Menus() { return kMenus; }

// The id is used as an index with no lookup or check. MenuId::None (−1) is not a valid argument.
const MenuRow &MenuOf(MenuId id) { return kMenus[size_t(id)]; }

std::span<const ActionRow> Actions() { return kActions; }

// A direct index, correct only while kActions keeps ActionList.def's order.
const ActionRow &ActionOf(ActionId id) { return kActions[size_t(id)]; }

const ActionRow *ActionNamed(std::string_view name)
{
    // A linear search that compares against the "act"-prefixed names and returns the first match.
    // Any other text finds nothing and yields null.
    const auto row = std::find_if(std::begin(kActions), std::end(kActions), [name](const ActionRow &r) { return name == r.name; });
    return row == std::end(kActions) ? nullptr : &*row;
}

// Every rule except Always, Unavailable, ClipboardPicture, Printer and HomePage also requires an
// active canvas. For example, CanUndo with canvas and canUndo set but editable clear gives false,
// so undo stays off while a stroke is open or a replay plays.
bool Enabled(EnableRule rule, const ActionState &s)
{
    switch (rule) {
    case R::Always: return true;
    case R::Unavailable: return false;
    case R::Canvas: return s.canvas;
    case R::CanUndo: return s.canvas && s.editable && s.canUndo;
    case R::CanRedo: return s.canvas && s.editable && s.canRedo;
    case R::UndoHistory: return s.canvas && s.editable && (s.canUndo || s.canRedo);
    case R::Editable: return s.canvas && s.editable;
    case R::EditableSelection: return s.canvas && s.editable && s.selectionImage;
    case R::Recording: return s.canvas && s.editable && s.recording;
    case R::Playing: return s.canvas && s.playing;
    case R::Paused: return s.canvas && s.paused;
    case R::Zoomed: return s.canvas && s.zoomed;
    case R::Rotated: return s.canvas && s.rotated;
    case R::Fittable: return s.canvas && !s.maximised;
    case R::Savable: return s.canvas && s.savable;
    case R::SavableNamed: return s.canvas && s.savable && s.named;
    case R::Revertible: return s.canvas && s.savable && s.named && s.modified;
    case R::EditableOpen: return s.canvas && s.editable && !s.sealed;
    case R::CuttableSelection: return s.canvas && s.editable && !s.sealed && s.selection;
    case R::PrintablePicture: return s.canvas && s.printer;
    case R::ClipboardPicture: return s.clipboardPicture;
    case R::ClipboardToLayer: return s.canvas && s.editable && s.clipboardPicture;
    case R::Printer: return s.printer;
    case R::HomePage: return s.homePage;
    }
    // Reached only for a value outside the enumerators; such a rule leaves the action disabled.
    return false;
}

// Takes the whole row rather than only its rule, because WindowShown also needs the row's
// toolWindow.
bool Checked(const ActionRow &row, const ActionState &s)
{
    switch (row.check) {
    case C::None: return false;
    case C::SmoothView: return s.canvas && s.smooth;
    case C::Grid: return s.canvas && s.grid;
    case C::SelectionEnabled: return s.canvas && s.selectionEnabled;
    case C::SelectionShown: return s.canvas && s.selectionShown;
    case C::EventWait: return s.eventWait;
    case C::LayerProtected: return s.canvas && s.layerProtected;
    // >> binds tighter than &, so this tests bit toolWindow of shownWindows. With toolWindow 3 and
    // shownWindows 0b1000 the action is checked. The range test keeps −1 or a number of 32 or more
    // from shifting past the 32-bit word; such a row is never checked.
    case C::WindowShown: return row.toolWindow >= 0 && row.toolWindow < 32 && (s.shownWindows >> row.toolWindow & 1);
    // Both language rules read the same flag, so exactly one of the two language actions is
    // checked at any time.
    case C::LanguageJapanese: return !s.english;
    case C::LanguageEnglish: return s.english;
    }
    return false;
}

} // namespace pv
