// A new picture made from an image.
#include "canvas/PictureFromImage.h"

#include <algorithm>

namespace pv {

bool NewPictureFromImage(TPaper &paper, TFlowImage &image, const std::string &name, const TMTC &picture, int32_t dpi,
                         const LayerPlacement *record, const std::string &layerName,
                         const std::optional<SEdgeRect> &clipBox)
{
    if (!picture.IsValid())
        return false;
    // The same 10,000 cap as for opened files, applied to each side on its own.
    const int32_t width = std::min(picture.Width(), 10000), height = std::min(picture.Height(), 10000);
    std::optional<LayerPlacement> placement;
    if (record)
        placement = *record;
    if (clipBox) {
        // Without a record there is no offset, so the box is used as given.
        const int32_t ox = placement ? placement->offsetX : 0, oy = placement ? placement->offsetY : 0;
        // The box into the layer image's coordinates, then cut to the image.
        const SEdgeRect box{std::max(clipBox->left + ox, 0), std::max(clipBox->top + oy, 0),
                            std::min(clipBox->right + ox, width), std::min(clipBox->bottom + oy, height)};
        // A box that is empty or lies wholly outside the image leaves the placement untouched, so
        // only the record, if any, applies.
        if (box.left < box.right && box.top < box.bottom) {
            if (!placement) {
                // With no record, a placement covering the whole image is made first, then
                // narrowed to the box.
                placement.emplace();
                placement->width = width;
                placement->height = height;
            }
            placement->paperWidth = box.right - box.left;
            placement->paperHeight = box.bottom - box.top;
            placement->offsetX = box.left;
            placement->offsetY = box.top;
        }
    }
    // The layer name is passed only when a record came. A placement built from a clip box alone
    // gets an empty name.
    return paper.InitPaperFromImage(name, image, picture, dpi, placement ? &*placement : nullptr,
                                    placement && record ? layerName : std::string());
}

} // namespace pv
