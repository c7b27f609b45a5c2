// PreviewWindow: the whole picture of the active canvas, scaled to fit, as a tool window; it
// follows the paper's changes at most a few times a second.
#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QTimer>

namespace pv {

class CanvasWindow;

class PreviewWindow : public QDockWidget {
public:
    explicit PreviewWindow(QWidget *parent);
    void ShowCanvas(CanvasWindow *canvas);
    // The picture changed; it is shown again soon.
    void Changed();

private:
    class View;
    View *view_ = nullptr;
    QTimer pending_;
};

} // namespace pv
