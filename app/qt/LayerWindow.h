// LayerWindow: the layers of the active picture, top layer first, each with its thumbnail,
// name, visibility, blend mode and opacity; selecting one makes it the active layer, the
// buttons add, duplicate, delete, move and merge layers, and its menu offers every layer
// command of the main window. Every change goes through the paper's operations with record,
// so it is undone and replayed like any other.
#pragma once

#include "LaterCall.h"

#include "app/ActionTable.h"
#include "app/LanguageTable.h"
#include "raster/SLayerParam.h"

#include <QDockWidget>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QSlider;


namespace pv {

class CanvasWindow;

class LayerWindow : public QDockWidget {
public:
    // Blend-mode names come from the language table under "blend0".."blend21" when it has them.
    // action: the main window's action of a command, which the buttons and the menu trigger.
    LayerWindow(QWidget *parent, const LanguageTable &texts, const std::function<QAction *(ActionId)> &action);

    // The picture whose layers are shown; null shows none.
    void ShowCanvas(CanvasWindow *canvas);
    // Shows the layers again, once the events that asked for it are handled.
    void Refresh();
    // The blend modes' names in the table's language (the other texts follow by themselves).
    void Retranslate(const LanguageTable &texts);

private:
    std::array<QString, kLayerModeCount> modeNames_; // by mode code
    void Fill();
    // The canvas when the layers may be changed now (nothing drawn, nothing replayed).
    CanvasWindow *Editable() const;
    int32_t LayerOfRow(int row) const;

    QPointer<CanvasWindow> canvas_;
    QListWidget *list_ = nullptr;
    QComboBox *mode_ = nullptr;
    QSlider *opacity_ = nullptr;
    bool filling_ = false;
    LaterCall refill_{this, [this] { Fill(); }};
};

} // namespace pv
