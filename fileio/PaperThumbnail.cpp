// The paper's thumbnail.
#include "fileio/PaperThumbnail.h"

#include "raster/CScaleImage.h"

namespace pv::fileio {

// The size fields are filled before the resize, so when Resize fails the result still has its
// sizes but no pixels.
events::EventThumbnail PaperThumbnail(TPaper &paper)
{
    events::EventThumbnail thumbnail;
    thumbnail.form = 2;
    thumbnail.paperWidth = paper.Width();
    thumbnail.paperHeight = paper.Height();
    events::ThumbnailSize(paper.Width(), paper.Height(), thumbnail.width, thumbnail.height);
    TMTC small;
    if (!small.Resize(thumbnail.width, thumbnail.height))
        return thumbnail;
    // RedrawGrid runs only when the grid was shown, and only after the resample has read the
    // composite.
    const bool grid = paper.gridVisible;
    if (grid)
        paper.RecomposeAll(false);
    CScaleImageTMTC(&paper.Composite(), &small).Resample({0, 0, paper.Width(), paper.Height()},
                                                        {0, 0, thumbnail.width, thumbnail.height});
    if (grid)
        paper.RedrawGrid();
    thumbnail.pixels.reserve(size_t(thumbnail.width) * size_t(thumbnail.height));
    for (int32_t y = 0; y < thumbnail.height; ++y)
        for (int32_t x = 0; x < thumbnail.width; ++x)
            thumbnail.pixels.push_back(small.At(x, y) | 0xFF000000u);
    return thumbnail;
}

} // namespace pv::fileio
