// The preview window.
#include "PreviewWindow.h"

#include "canvas/qt/BottomUpImage.h"
#include "canvas/qt/CanvasWindow.h"
#include "raster/TTC.h"


namespace pv {

// Paints the canvas's composite, scaled to fit and centred, over the window's background.
class PreviewWindow::View : public QWidget {
public:
    explicit View(QWidget *parent) : QWidget(parent) { setMinimumSize(120, 90); }
    // A QPointer becomes null when the canvas window is destroyed, so paintEvent sees no canvas
    // rather than a dangling one.
    QPointer<CanvasWindow> canvas;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!canvas)
            return;
        const TTC &composite = canvas->Paper().Composite();
        if (composite.Width() < 1 || composite.Height() < 1)
            return;
        // The smaller ratio keeps the whole picture visible. Example: a 200x100 view and a 400x400
        // composite give min(0.5, 0.25) = 0.25, so the picture is 100x100 with a horizontal offset
        // of 50.
        const double scale = std::min(double(width()) / composite.Width(), double(height()) / composite.Height());
        const QSizeF size(composite.Width() * scale, composite.Height() * scale);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        PaintBottomUp(painter, composite, target, QRectF(0, 0, composite.Width(), composite.Height()));
    }
};

PreviewWindow::PreviewWindow(QWidget *parent) : QDockWidget(QStringLiteral("プレビュー"), parent)
{
    setObjectName(QStringLiteral("previewWindow"));
    view_ = new View(this);
    setWidget(view_);
    // Single-shot and started only when idle, so a burst of Changed calls gives one repaint, at
    // most 250 ms after the first.
    pending_.setSingleShot(true);
    pending_.setInterval(250);
    // view_ is the context, so the connection goes away with the view.
    connect(&pending_, &QTimer::timeout, view_, [this] { view_->update(); });
}

void PreviewWindow::ShowCanvas(CanvasWindow *canvas)
{
    // Switching canvases repaints at once, without the throttle that Changed uses.
    view_->canvas = canvas;
    view_->update();
}

void PreviewWindow::Changed()
{
    if (!pending_.isActive())
        pending_.start();
}

} // namespace pv
