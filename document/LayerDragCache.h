// LayerDragCache: what stays fixed while a layer is dragged across a window — the view and the
// window size it was made for, the paper rectangle the window shows, and the layers below the
// dragged one composed once over the paper colour. A view that copies whole pixels gets them
// for the whole rectangle; an upright view that shows fewer pixels than the paper has (zoomed
// out, not smooth) samples the composite on a grid, and then only the grid's pixels are
// composed, the layers above picked at it once too.
#pragma once

#include "document/PaperView.h"
#include "raster/TMTC.h"

#include <memory>
#include <vector>

namespace pv {

struct LayerDragCache {
    int32_t layer = -1;
    int32_t clientW = 0, clientH = 0;
    PaperView view;
    SEdgeRect rect{};                          // the paper rectangle the window shows
    std::vector<int32_t> columns, rows;        // the grid's paper columns and rows, ascending
    std::unique_ptr<TMTC> below;               // the rectangle's size, or the grid's
    std::vector<std::unique_ptr<TMTC>> above;  // on the grid: each layer above, picked there
    std::unique_ptr<TMTC> moved, stage;        // on the grid: the dragged layer, the result
    bool OnGrid() const { return !columns.empty(); }
};

} // namespace pv
