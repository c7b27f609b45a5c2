// The marching ants of an outline as device pixels: which pixels of a clip rectangle to set,
// and in which colour, for one view and the outline's current phase. The shell paints the
// list (or lets PaintAnts write it into a 32-bit buffer) on every repaint and animation tick.
#pragma once

#include "raster/ImageRect.h"
#include "selection/CAntPoints.h"
#include "selection/SAntView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pv {

struct SAntPixel {
    int32_t x = 0, y = 0;
    bool black = false;
};

// Every ant pixel inside clip (a device area such as the window's, right and bottom
// exclusive), each once. Only points whose device position falls inside clip are drawn, so
// the work is one look at each point and the list never outgrows the clip. Nothing without
// an outline.
std::vector<SAntPixel> AntPixels(const CAntPoints &ants, const SAntView &view, SEdgeRect clip);

// The same pixels written into a buffer of width x height 32-bit pixels (rows strideBytes
// apart, top row first) whose pixel (0, 0) is device (0, 0): black 0xFF000000, white
// 0xFFFFFFFF. The clip is cut to the buffer.
void PaintAnts(const CAntPoints &ants, const SAntView &view, SEdgeRect clip, uint32_t *pixels, int32_t width,
               int32_t height, ptrdiff_t strideBytes);

} // namespace pv
