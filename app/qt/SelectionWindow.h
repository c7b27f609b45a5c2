// SelectionWindow: the masks of the active picture in list order, each with its thumbnail and
// name, the current one (the selection) chosen in the list. It makes masks current, renames
// them in place (F2 or a double click), reorders them (drag, or the up and down commands),
// combines one into another (drop it on the other, or the transfer menu), and offers the main
// window's mask-list commands and the selection's show and enable switches. Every change goes
// through the paper's operations with record, only while the picture may be edited.
#pragma once

#include "LaterCall.h"

#include "app/ActionTable.h"
#include "app/LanguageTable.h"
#include "app/MaskListDrop.h"
#include "events/CommandPayloads.h"
#include "events/PacketTable.h"

#include <QDockWidget>
#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QMenu;

namespace pv {

class CanvasWindow;

class SelectionWindow : public QDockWidget {
public:
    // action: the main window's action of a command, which the buttons, switches and menu
    // trigger.
    SelectionWindow(QWidget *parent, const LanguageTable &texts, const std::function<QAction *(ActionId)> &action);

    // The picture whose masks are shown; null shows none.
    void ShowCanvas(CanvasWindow *canvas);
    // Shows the masks again, once the events that asked for it are handled.
    void Refresh();

private:
    class MaskList;

    void Fill();
    // The canvas when its picture may be changed now (nothing drawn, nothing replayed).
    CanvasWindow *Editable() const;
    // A command of the list's own through the paper, recorded; then the masks shown again.
    void Run(events::PacketId id, const events::IndexPairValuesRecord &args);
    // The four ways of combining the current mask into the target, each a command.
    QMenu *TransferModes(int32_t target, QWidget *parent);
    // A drag of the current mask let go by a row.
    void Dropped(int row, DropPlace place, QPoint screen);

    const LanguageTable &texts_;
    QPointer<CanvasWindow> canvas_;
    MaskList *list_ = nullptr;
    QCheckBox *visible_ = nullptr;
    QCheckBox *enabled_ = nullptr;
    QMenu *menu_ = nullptr;
    QMenu *transfer_ = nullptr;
    QAction *up_ = nullptr;
    QAction *down_ = nullptr;
    bool filling_ = false;
    LaterCall refill_{this, [this] { Fill(); }};
};

} // namespace pv
