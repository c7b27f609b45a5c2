// The main window's commands as data: each action's name, caption (the menu text with its
// accelerator letter after "&"), shortcut, menu and the rule that enables it. The desktop
// shell builds its menus and shortcuts from this table and joins each action to its handler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pv {

enum class ActionId {
    FileNew,
    FileClose,
    CloseApp,
    EditUndo,
    EditRedo,
    FileOpenEvent,
    FileSaveEvent,
    EventRecStop,
    EventPlayPause,
    EventPlayResume,
    EventPlayStop,
    ViewZoomIn,
    ViewZoomOut,
    ViewZoomCancel,
    ViewAntiAlias,
    ShowGrid,
    WindowCascade,
    WindowTileVertical,
    WindowTileHorizontal,
    WindowMinimizeAll,
    ViewRotateLeft,
    ViewRotateRight,
    ViewRotateCancel,
    FileOpen,
    FileReopen,
    FileSave,
    FileSaveAs,
    SaveAutoBmp,
    LayerSave,
    EditCopy,
    EditCopyLayer,
    EditCut,
    PasteNew,
    LayerPasteNew,
    LayerPaste,
    FilterLevel,
    FilterGamma,
    FilterContrast,
    FilterHLS,
    FilterMono,
    FilterBlur,
    FilterBlurStrong,
    FilterBlurMove,
    FilterBlurZoom,
    FilterGauss,
    FilterSharp,
    FilterSharpStrong,
    FilterNoize,
    FilterMosaic,
    FilterPoster,
};

// When an action can be used, from the state of the active canvas window.
enum class EnableRule {
    Always,
    Canvas,        // a canvas window is active
    CanUndo,       // ... and its picture has something to undo, and may be edited
    CanRedo,       // ... something to redo
    Editable,      // ... and it may be edited (no stroke open, no replay playing)
    Recording,     // ... and it is recording
    Playing,       // ... and a replay is playing (not paused)
    Paused,        // ... and a replay is paused
    Zoomed,        // ... and its view is not at 100 %
    Rotated,       // ... and its view is turned
    Savable,       // ... and its picture can be saved (not sealed, no replay playing)
    SavableNamed,  // ... and it has a file name
    Revertible,    // ... and it has been changed since
    EditableOpen,  // ... and it may be edited and its recording is not sealed
    CuttableSelection, // ... and its selection is active too
    ClipboardPicture,  // the clipboard holds a picture
    ClipboardToLayer,  // ... and the active picture may be edited
};

struct MenuRow {
    const char *name; // as the language table knows it
    const char *caption;
};

struct ActionRow {
    ActionId id;
    const char *name;     // as the settings and the language table know it
    const char *caption;
    const char *shortcut; // in the portable form "Ctrl+N"; empty for none
    int menu;             // index into Menus()
    EnableRule rule;
    bool checkable = false;
};

std::span<const MenuRow> Menus();
std::span<const ActionRow> Actions();
// The row of an action; its name, when asked by name, or null.
const ActionRow &ActionOf(ActionId id);
const ActionRow *ActionNamed(std::string_view name);

// The state of the active canvas window an enable rule reads.
struct ActionState {
    bool canvas = false, canUndo = false, canRedo = false, editable = false, recording = false;
    bool playing = false, paused = false, zoomed = false, rotated = false;
    bool savable = false, named = false, modified = false, sealed = false, selection = false;
    bool clipboardPicture = false;
};
bool Enabled(EnableRule rule, const ActionState &state);

} // namespace pv
