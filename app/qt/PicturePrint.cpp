// The picture on the printer's page.
#include "PicturePrint.h"

#include "canvas/qt/BottomUpImage.h"

#include <QPainter>
#include <QPrinter>

namespace pv {

// Empty in either size gives a null rect. Example: a 400x200 picture on page (0,0,1000,1000)
// scales to 1000x500 and is centred at (0,250,1000,500).
QRect PlaceOnPage(QSize picture, QRect page)
{
    if (picture.isEmpty() || page.isEmpty())
        return {};
    const QSize fitted = picture.scaled(page.size(), Qt::KeepAspectRatio);
    return {page.x() + (page.width() - fitted.width()) / 2, page.y() + (page.height() - fitted.height()) / 2, fitted.width(),
            fitted.height()};
}

bool PrintPicture(const TTC &composite, QPrinter &printer)
{
    QPainter painter;
    if (!composite.IsValid() || !painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's corner, so only this rect's size is used and
    // placement starts at 0,0.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target = PlaceOnPage({composite.Width(), composite.Height()}, {0, 0, page.width(), page.height()});
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintBottomUp(painter, composite, target, QRect(0, 0, composite.Width(), composite.Height()));
    // painter.end()'s result is the result, so a failure in finishing the page reports false.
    return painter.end();
}

} // namespace pv
