// Printing the picture: the composite as large as the printable page allows, upright and kept
// in proportion, in the page's middle.
#pragma once

#include "raster/TTC.h"

#include <QRect>

class QPrinter;

namespace pv {

// Where a picture of the size goes on a page of that rectangle.
QRect PlaceOnPage(QSize picture, QRect page);
// False when the printer could not begin the page.
bool PrintPicture(const TTC &composite, QPrinter &printer);

} // namespace pv
