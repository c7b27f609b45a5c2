// The main window's commands that open a dialog on the active picture: the paper's size,
// resampling and resolution, a new layer, a layer's rotation and scaling, growing and
// shrinking the selection by an amount, and the colour range.
#include "ShellWindow.h"

#include "LayerDialogs.h"
#include "PaperDialogs.h"
#include "SelectionDialogs.h"

#include "canvas/qt/CanvasWindow.h"

namespace pv {

bool ShellWindow::RunDialogCommand(ActionId id, CanvasWindow &canvas)
{
    const LanguageTable &texts = session_.texts;
    switch (id) {
    case ActionId::EditResizePaper: ResizePaperCommand(this, canvas, texts); return true;
    case ActionId::EditChgResoPaper: ResamplePaperCommand(this, canvas, texts); return true;
    case ActionId::EditChgDPI: PaperDpiCommand(this, canvas, texts); return true;
    case ActionId::LayerCreate: NewLayerCommand(this, canvas, texts); return true;
    case ActionId::LayerRotate: RotateLayerCommand(this, canvas, texts); return true;
    case ActionId::LayerZoom: ScaleLayerCommand(this, canvas, texts); return true;
    case ActionId::SelectInflate2:
    case ActionId::SelectDeflate2: ResizeSelectionCommand(this, canvas, texts, id == ActionId::SelectInflate2, selectionMemory_); return true;
    case ActionId::SelectColorRange: ColourRangeCommand(this, canvas, texts, pen_.color(), selectionMemory_); return true;
    default: return false;
    }
}

} // namespace pv
