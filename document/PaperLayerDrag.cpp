// Composing while a layer is dragged: what lies below the layer does not move, so it is
// composed once for the part of the paper the window shows, and every drag step starts from
// it instead of from the paper colour and all the layers.
#include "document/TPaper.h"

#include "raster/StagedCompose.h"

#include <algorithm>

namespace pv {

bool TPaper::ComposeBelow(int32_t layer, SEdgeRect &rect, TMTC &below) const
{
    if (!IntersectEdge(rect, {0, 0, width_, height_}) || !below.Resize(rect.right - rect.left, rect.bottom - rect.top))
        return false;
    PrepareRegions();
    ComposeThroughStage(host_.Pool(), below, {0, 0, below.Width(), below.Height()}, 0xFF000000 | paperColour_,
                        [&](TMTC &stage, SExtent block) {
                            ComposeLayers(stage, {block.x + rect.left, block.y + rect.top, block.width, block.height}, 0, layer);
                        });
    return true;
}

void TPaper::RecomposeOver(const TMTC *below, SEdgeRect belowRect, int32_t layer)
{
    SEdgeRect rect = belowRect;
    if (!IntersectEdge(rect, {0, 0, width_, height_}) || !composite_.IsValid())
        return;
    if (!below || below->Width() != belowRect.right - belowRect.left || below->Height() != belowRect.bottom - belowRect.top) {
        Recompose(rect);
        host_.InvalidateRect(rect);
        return;
    }
    PrepareRegions();
    ComposeThroughStage(host_.Pool(), composite_, ToExtent(rect), 0xFF000000 | paperColour_, [&](TMTC &stage, SExtent block) {
        for (int32_t j = 0; j < block.height; ++j)
            std::copy_n(below->RowPixels(block.y + j - belowRect.top) + (block.x - belowRect.left), block.width, stage.RowPixels(j));
        ComposeLayers(stage, block, layer, layers_->Count());
    });
    if (gridVisible)
        DrawGrid(rect);
    host_.InvalidateRect(rect);
}

} // namespace pv
