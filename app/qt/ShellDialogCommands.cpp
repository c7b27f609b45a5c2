// The main window's commands that open a dialog on the active picture: the paper's size,
// resampling and resolution, a new layer, a layer's rotation and scaling, growing and
// shrinking the selection by an amount, and the colour range.
#include "ShellWindow.h"

#include "canvas/qt/CanvasWindow.h"

namespace pv {

bool ShellWindow::RunDialogCommand(ActionId, CanvasWindow &)
{
    return false;
}

} // namespace pv
