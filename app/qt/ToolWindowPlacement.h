// Where the tool windows are kept between sessions. The docking layout lists, side after side
// of the main window, one site for each place along the side where tool windows are docked: the
// side (as the site's active value: 1 left, 2 right, 4 top, 8 bottom), how wide or tall the
// place is, and its tool windows — one, or those sharing the place as tabs, the tab shown first.
// A tool window in no site floats; its place, size and whether it is shown go to the window
// section of the settings, as do the main window's.
#pragma once

#include "app/CAppProfile.h"
#include "platform/SettingsStore.h"

#include <span>

class QDockWidget;
class QMainWindow;

namespace pv {

struct ToolWindowSlot {
    int32_t id; // the tool window's client id in the docking layout
    QDockWidget *window;
    // The window section's fields for it; null where the section keeps none.
    int32_t *x, *y, *w = nullptr, *h = nullptr;
    bool *visible = nullptr;
};

// At exit: the docking layout written (its site count into the profile), the floating tool
// windows' and the main window's places into the profile.
void KeepToolWindows(QMainWindow &main, std::span<const ToolWindowSlot> windows, CAppProfile &profile,
                     SettingsStore &store);
// At start, before the main window is shown: the kept layout, when it matches; false (the
// designed layout left as it is) when there is none.
bool RestoreToolWindows(QMainWindow &main, std::span<const ToolWindowSlot> windows, const CAppProfile &profile,
                        const SettingsStore &store);
// The main window's kept place and size; whether it was maximised.
bool RestoreMainWindow(QMainWindow &main, const CAppProfile &profile);

} // namespace pv
