// The main window's commands as data (app/ActionList.def): each action's name, category,
// caption (the menu text with its accelerator letter after "&"), shortcut, place in the menus,
// the rule that enables it and the one that checks it. The desktop shell builds its menus,
// shortcuts and context menus from this table and joins each action to its handler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pv {

enum class ActionId {
#define PV_ACTION(Id, ...) Id,
#include "app/ActionList.def"
#undef PV_ACTION
};

enum class ActionCategory { None, File, Edit, Select, Layer, Filter, Event, View, Window };

// The menus: the eight of the menu bar, then the filter menu's submenus.
enum class MenuId { None = -1, File, Edit, Select, Filter, Event, View, Window, Help, FilterTone, FilterBlur, FilterSharp, FilterTurn };

// When an action can be used, from the state of the program and its active canvas window.
enum class EnableRule {
    Always,
    Unavailable,   // never: what this program does not offer
    Canvas,        // a canvas window is active
    CanUndo,       // ... and its picture has something to undo, and may be edited
    CanRedo,       // ... something to redo
    UndoHistory,   // ... something to undo or to redo
    Editable,      // ... and it may be edited (no stroke open, no replay playing)
    EditableSelection, // ... and its current selection holds an image
    Recording,     // ... and it is recording
    Playing,       // ... and a replay is playing (not paused)
    Paused,        // ... and a replay is paused
    Zoomed,        // ... and its view is not at 100 %
    Rotated,       // ... and its view is turned
    Fittable,      // ... and its window is not maximised
    Savable,       // ... and its picture can be saved (not sealed, no replay playing)
    SavableNamed,  // ... and it has a file name
    Revertible,    // ... and it has been changed since
    EditableOpen,  // ... and it may be edited and its recording is not sealed
    CuttableSelection, // ... and its selection is active too
    PrintablePicture,  // ... and there is a printer
    ClipboardPicture,  // the clipboard holds a picture
    ClipboardToLayer,  // ... and the active picture may be edited
    Printer,       // there is a printer
    HomePage,      // the program knows its home page
};

// When a checkable action is shown checked.
enum class CheckRule {
    None,
    SmoothView,
    Grid,
    SelectionEnabled,
    SelectionShown,
    EventWait,
    LayerProtected,
    WindowShown,
    LanguageJapanese,
    LanguageEnglish,
};

struct MenuRow {
    MenuId id;
    const char *name; // as the language table knows it
    const char *caption;
    MenuId parent;    // MenuId::None for a menu of the menu bar
};

struct ActionRow {
    ActionId id;
    const char *name;     // as the settings and the language table know it
    ActionCategory category;
    MenuId menu;
    bool separatorBefore;
    const char *caption;
    const char *shortcut; // in the portable form "Ctrl+N"; empty for none
    EnableRule rule;
    CheckRule check;
    int toolWindow;       // the tool window a show-window action shows, or -1
    bool Checkable() const { return check != CheckRule::None; }
};

std::span<const MenuRow> Menus();
const MenuRow &MenuOf(MenuId id);
std::span<const ActionRow> Actions();
// The row of an action; its name, when asked by name, or null.
const ActionRow &ActionOf(ActionId id);
const ActionRow *ActionNamed(std::string_view name);

// The state the enable and check rules read.
struct ActionState {
    bool canvas = false, canUndo = false, canRedo = false, editable = false, recording = false;
    bool playing = false, paused = false, zoomed = false, rotated = false;
    bool savable = false, named = false, modified = false, sealed = false, selection = false;
    bool clipboardPicture = false;
    bool selectionImage = false, maximised = false, printer = false, homePage = false;
    bool smooth = false, grid = false, selectionEnabled = false, selectionShown = false, layerProtected = false;
    bool eventWait = false, english = false;
    uint32_t shownWindows = 0; // bit n: the tool window n is shown
};
bool Enabled(EnableRule rule, const ActionState &state);
bool Checked(const ActionRow &row, const ActionState &state);

} // namespace pv
