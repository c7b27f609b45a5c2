// LayerWindow: the layers of the active picture, top layer first, each with its thumbnail,
// name, visibility, blend mode and opacity; selecting one makes it the active layer, and the
// buttons add, duplicate, delete, move and merge layers. Every change goes through the
// paper's operations with record, so it is undone and replayed like any other.
#pragma once

#include "app/LanguageTable.h"
#include "raster/SLayerParam.h"

#include <QDockWidget>
#include <QPointer>

#include <array>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QSlider;


namespace pv {

class CanvasWindow;

class LayerWindow : public QDockWidget {
public:
    // Blend-mode names come from the language table under "blend0".."blend21" when it has them.
    LayerWindow(QWidget *parent, const LanguageTable &texts);

    // The picture whose layers are shown; null shows none.
    void ShowCanvas(CanvasWindow *canvas);
    // Shows the layers again, once the events that asked for it are handled.
    void Refresh();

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
    bool refreshQueued_ = false;
};

} // namespace pv
