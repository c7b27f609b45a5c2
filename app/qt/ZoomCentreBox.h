// The zoom blur's centre box "中心": the layer image as it was when the dialog opened, fitted
// into the box of filters::kZoomBoxSide pixels a side over a dark ground, with a mark where the
// centre is. A click or drag puts the centre under the pointer, kept within the box; each box
// pixel shows the layer pixel filters::ZoomCentre makes of a click there.
#pragma once

#include "raster/ImageRect.h"

#include <QFrame>
#include <QImage>

namespace pv {

class CBlockVMTC;

class ZoomCentreBox : public QFrame {
    Q_OBJECT
public:
    // click is the box point the filter's centre follows; the box changes it and reads it back
    // whenever it paints.
    ZoomCentreBox(const CBlockVMTC &image, SPoint &click, QWidget *parent);

Q_SIGNALS:
    void Moved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void PointTo(QPoint at);

    QImage picture_;
    SPoint &click_;
};

} // namespace pv
