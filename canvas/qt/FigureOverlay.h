// The figure a tool is drawing, over the canvas: its outline with a dotted pen on white, kept
// to the paper's outline on screen, and the window region it covers.
#pragma once

#include "canvas/ToolHandler.h"

#include <QPolygonF>
#include <QRegion>

#include <vector>

class QPainter;

namespace pv {

QRegion FigureRegion(const std::vector<ToolOverlay> &overlays);
void PaintFigures(QPainter &painter, const std::vector<ToolOverlay> &overlays, const QPolygonF &paperOutline);

} // namespace pv
