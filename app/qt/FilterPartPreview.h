// The Gaussian blur dialog's preview "プレビュー": a 128 x 128 part of the layer image over a
// checkerboard of 32-pixel squares (white and light grey). It shows the layer as the dialog's
// live preview has filtered it; dragging with the left button moves the part within the layer
// image, showing the unfiltered copy while it moves and the filtered layer again on release.
#pragma once

#include <QFrame>
#include <QPoint>

namespace pv {

class CBlockVMTC;

class FilterPartPreview : public QFrame {
public:
    static constexpr int kSide = 128;

    // layer: the image the preview filters; source: its copy from before the dialog.
    FilterPartPreview(const CBlockVMTC &layer, const CBlockVMTC &source, QWidget *parent);
    // The layer-image point at the part's top left.
    QPoint Origin() const { return origin_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint Clamped(QPoint origin) const;

    const CBlockVMTC &layer_, &source_;
    QPoint origin_;
    bool dragging_ = false;
    QPoint grabbedAt_, grabbedOrigin_;
};

} // namespace pv
