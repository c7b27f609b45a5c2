// Keeping and restoring the places of the tool windows and the main window.
#include "ToolWindowPlacement.h"

#include "app/DockingLayout.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace pv {

namespace {

// Sides are saved in this order; a site's active value is the Qt enum itself, so 1 is left, 2
// right, 4 top and 8 bottom.
constexpr Qt::DockWidgetArea kSides[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                         Qt::BottomDockWidgetArea};

// Left and right sides stack their places top to bottom; top and bottom sides set them side by
// side.
bool Upright(Qt::DockWidgetArea side) { return side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea; }

// A kept place is used only while some screen still shows its corner.
bool OnSomeScreen(QPoint at)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Only a screen's available area counts, so a corner under a taskbar or off every screen
    // fails.
    return std::any_of(screens.begin(), screens.end(), [at](const QScreen *s) { return s->availableGeometry().contains(at); });
}

// The tab of its place that shows: the others stand aside out of sight, not hidden.
bool ShownTab(const QDockWidget &window) { return !window.isHidden() && !window.visibleRegion().isEmpty(); }

} // namespace

void KeepToolWindows(QMainWindow &main, std::span<const ToolWindowSlot> windows, CAppProfile &profile, SettingsStore &store)
{
    DockingLayout layout;
    for (const Qt::DockWidgetArea side : kSides) {
        std::vector<const ToolWindowSlot *> docked;
        // Floating windows take no part in any site.
        for (const ToolWindowSlot &slot : windows)
            if (!slot.window->isFloating() && main.dockWidgetArea(slot.window) == side)
                docked.push_back(&slot);
        // In the order they stand along the side.
        std::stable_sort(docked.begin(), docked.end(), [side](const ToolWindowSlot *a, const ToolWindowSlot *b) {
            // The sort is stable, so tabs sharing one position keep their slot order.
            return Upright(side) ? a->window->y() < b->window->y() : a->window->x() < b->window->x();
        });
        // Marks windows already put in a site, so a tab group is saved once and not again for each
        // of its tabs.
        std::vector<bool> sited(docked.size(), false);
        for (size_t first = 0; first < docked.size(); ++first) {
            if (sited[first])
                continue;
            // One site for the window and those sharing its place as tabs, the one shown first.
            const QList<QDockWidget *> tabs = main.tabifiedDockWidgets(docked[first]->window);
            std::vector<const ToolWindowSlot *> group;
            for (size_t i = first; i < docked.size(); ++i)
                if (i == first || (!sited[i] && tabs.contains(docked[i]->window))) {
                    sited[i] = true;
                    group.push_back(docked[i]);
                }
            // The shown tab moves to the front, and the others keep their order;
            // RestoreToolWindows raises each site's first window again.
            std::stable_partition(group.begin(), group.end(), [](const ToolWindowSlot *slot) { return ShownTab(*slot->window); });
            DockSite site;
            site.active = int32_t(side);
            for (const ToolWindowSlot *slot : group) {
                site.clients.push_back(slot->id);
                // The site's size is the largest width and height in its group.
                site.w = std::max(site.w, int32_t(slot->window->width()));
                site.h = std::max(site.h, int32_t(slot->window->height()));
            }
            layout.sites.push_back(std::move(site));
        }
    }
    // The count that Save returns is needed by Load to read the sites back.
    profile.dockSiteCount = layout.Save(store);

    for (const ToolWindowSlot &slot : windows) {
        // Visibility is kept for every window that has a field for it, docked or floating.
        if (slot.visible)
            *slot.visible = !slot.window->isHidden();
        // The place of a docked window is kept by the layout, not by its fields.
        if (!slot.window->isFloating())
            continue;
        // The frame's corner, which is what move() places.
        *slot.x = slot.window->pos().x(), *slot.y = slot.window->pos().y();
        if (slot.w)
            *slot.w = slot.window->width(), *slot.h = slot.window->height();
    }
    profile.mainWinMax = main.isMaximized();
    const bool normal = !main.isMaximized() && !main.isMinimized();
    // When maximised or minimised, the normal geometry is kept, so a restart restores the size
    // from before maximising, not the screen's.
    const QRect kept = normal ? QRect(main.pos(), main.size()) : main.normalGeometry();
    profile.mainWinX = kept.x(), profile.mainWinY = kept.y();
    profile.mainWinW = kept.width(), profile.mainWinH = kept.height();
}

bool RestoreToolWindows(QMainWindow &main, std::span<const ToolWindowSlot> windows, const CAppProfile &profile,
                        const SettingsStore &store)
{
    DockingLayout layout;
    // Nothing is moved when there is no layout to load.
    if (!DockingLayout::Load(store, profile.dockSiteCount, layout))
        return false;
    // Once a window is placed it is marked, so an id repeated in a later site is skipped.
    std::vector<bool> docked(windows.size(), false);
    std::vector<QDockWidget *> tabsShown; // each site's first window, the tab it showed
    for (const DockSite &site : layout.sites) {
        const auto side = Qt::DockWidgetArea(site.active);
        // A site whose active value is not one of the four sides is skipped.
        if (std::find(std::begin(kSides), std::end(kSides), side) == std::end(kSides))
            continue;
        QList<QDockWidget *> placed;
        for (const int32_t id : site.clients)
            for (size_t i = 0; i < windows.size(); ++i)
                if (windows[i].id == id && !docked[i]) {
                    docked[i] = true;
                    windows[i].window->setFloating(false);
                    if (placed.isEmpty())
                        main.addDockWidget(side, windows[i].window, Upright(side) ? Qt::Vertical : Qt::Horizontal);
                    else
                        main.tabifyDockWidget(placed.first(), windows[i].window);
                    placed << windows[i].window;
                }
        if (placed.isEmpty())
            continue;
        tabsShown.push_back(placed.first());
        // Left and right sites get their width back, top and bottom ones their height: a left site
        // kept as 200 by 600 is set 200 wide.
        if (site.w > 0 && site.h > 0)
            main.resizeDocks({placed.first()}, {Upright(side) ? site.w : site.h}, Upright(side) ? Qt::Horizontal : Qt::Vertical);
    }
    for (size_t i = 0; i < windows.size(); ++i) {
        const ToolWindowSlot &slot = windows[i];
        if (slot.visible)
            slot.window->setVisible(*slot.visible);
        if (docked[i])
            continue;
        // Every window in no site floats. It is moved only when a place was kept (x not -1) and
        // its corner still lies on a screen; otherwise it stays where Qt puts it.
        slot.window->setFloating(true);
        if (*slot.x != -1 && OnSomeScreen(QPoint(*slot.x, *slot.y)))
            slot.window->move(*slot.x, *slot.y);
        if (slot.w && *slot.w > 0 && *slot.h > 0)
            slot.window->resize(*slot.w, *slot.h);
    }
    // Raising comes after all tabifying, so each site's kept tab ends in front; hidden ones are
    // skipped.
    for (QDockWidget *shown : tabsShown)
        if (!shown->isHidden())
            shown->raise();
    return true;
}

bool RestoreMainWindow(QMainWindow &main, const CAppProfile &profile)
{
    if (profile.mainWinW > 0 && profile.mainWinH > 0)
        main.resize(profile.mainWinW, profile.mainWinH);
    if (profile.mainWinX != -1 && OnSomeScreen(QPoint(profile.mainWinX, profile.mainWinY)))
        main.move(profile.mainWinX, profile.mainWinY);
    // The window is only resized and moved here; the caller decides from the result how to show
    // it.
    return profile.mainWinMax;
}

} // namespace pv
