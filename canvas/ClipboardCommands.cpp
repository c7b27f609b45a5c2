// Copy and paste through the clipboard's formats.
#include "canvas/ClipboardCommands.h"

#include "canvas/PictureFiles.h"
#include "canvas/PictureFromImage.h"
#include "document/LayerResample.h"
#include "fileio/ClipboardRecords.h"

#include <algorithm>
#include <cstring>

namespace pv {
namespace {

// The warning Offered shows when the offered DIB bytes give no picture.
constexpr const char *kNoBitmap = "ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｰﾀがｸﾘｯﾌﾟﾎﾞｰﾄﾞにありません!";

// The larger left and top with the smaller right and bottom; {0,0,10,10} and {5,5,20,20} give
// {5,5,10,10}, and rectangles that do not meet give one that Empty reports.
SEdgeRect Intersection(SEdgeRect a, SEdgeRect b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Empty(SEdgeRect r) { return r.left >= r.right || r.top >= r.bottom; }

// The paper rectangle around what the mask selects (empty when nothing).
SEdgeRect SelectionBox(const CMaskData &mask)
{
    SEdgeRect box;
    // NonZeroBox finds the box in the mask image; subtracting the mask's ox and oy shifts it, so a
    // box left of 12 with ox 2 gives 10.
    if (!mask.Image() || !mask.Image()->NonZeroBox(box))
        return {};
    return {box.left - mask.ox, box.top - mask.oy, box.right - mask.ox, box.bottom - mask.oy};
}

// PackClipBox yields a fixed 16-byte record, copied into a vector because every format here is a
// vector, where empty means absent.
std::vector<uint8_t> BoxBytes(SEdgeRect box)
{
    const std::array<uint8_t, 16> bytes = fileio::PackClipBox(box);
    return {bytes.begin(), bytes.end()};
}

std::optional<ClipboardFormats> CopySelectedPart(TPaper &paper)
{
    const CLayerData *layer = paper.ActiveLayer();
    const CMaskData *mask = paper.CurrentMask();
    if (!layer || !layer->Image() || !mask)
        return std::nullopt;
    const std::unique_ptr<CLayerData> kept = CopyKeptByMask(*layer, *mask);
    if (!kept)
        return std::nullopt;
    const std::unique_ptr<TMTC> picture = LayerPicture(*kept);
    if (!picture)
        return std::nullopt;
    const CBlockVMTC &image = *layer->Image();
    // The layer's image on the paper, placed by its negated offsets: an image 100 wide with
    // offsetX 10 covers paper x from -10 to 90, so the clip box never reaches past the layer.
    const SEdgeRect layerRect{-layer->offsetX, -layer->offsetY, image.Width() - layer->offsetX, image.Height() - layer->offsetY};
    ClipboardFormats copy;
    copy.dib = fileio::PackClipboardDib(*picture, {0, 0, picture->Width(), picture->Height()}, true);
    copy.layerAttributes = fileio::PackLayerAttributes(*layer);
    copy.clipBox = BoxBytes(Intersection(SelectionBox(*mask), layerRect));
    // The records are packed first, but an empty DIB still fails the whole copy, so nothing
    // partial reaches the clipboard.
    if (copy.dib.empty())
        return std::nullopt;
    return copy;
}

// On failure it warns and returns nothing, so every paste returns false without touching the
// paper; callers dereference twice, once for the optional and once for the pointer.
std::optional<std::unique_ptr<TMTC>> Offered(TPaper &paper, const ClipboardFormats &offered)
{
    std::unique_ptr<TMTC> picture = fileio::UnpackClipboardDib(offered.dib);
    if (!picture) {
        paper.Messages().Warning(kNoBitmap);
        return std::nullopt;
    }
    return picture;
}

} // namespace

bool SelectionActive(TPaper &paper)
{
    const CMaskData *mask = paper.CurrentMask();
    return paper.selectionEnabled && mask && mask->IsPresent();
}

std::optional<ClipboardFormats> CopyComposite(TPaper &paper)
{
    // The grid is drawn again at the end when it shows, after the composite has been read.
    paper.RecomposeAll(false);
    const TTC &composite = paper.Composite();
    const int32_t width = composite.Width(), height = composite.Height();
    ClipboardFormats copy;
    if (!SelectionActive(paper)) {
        copy.dib = fileio::PackClipboardDib(composite, {0, 0, width, height}, false);
    } else {
        TMTC picture(width, height);
        // When the picture cannot be allocated, the DIB stays empty and the copy returns nothing.
        if (picture.IsValid()) {
            for (int32_t y = 0; y < height; ++y)
                std::memcpy(picture.RowPixels(y), composite.RowPixels(y), size_t(width) * 4);
            const CMaskData &mask = *paper.CurrentMask();
            // When the selection's box misses the composite, no clip box record is written and the
            // whole composite counts as the opaque box.
            SEdgeRect opaque = Intersection(SelectionBox(mask), {0, 0, width, height});
            if (!Empty(opaque))
                copy.clipBox = BoxBytes(opaque);
            else
                opaque = {0, 0, width, height};
            // The composite's own alpha means nothing to other programs: inside the box the
            // picture is opaque, and the selection then decides how much of it goes.
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    uint32_t &pixel = picture.At(x, y);
                    const bool inside = x >= opaque.left && x < opaque.right && y >= opaque.top && y < opaque.bottom;
                    const uint32_t alpha = inside ? 255 : pixel >> 24;
                    // Alpha is scaled by the mask value and rounded: alpha 255 with mask value 128
                    // gives (32640 + 127) / 255 = 128.
                    pixel = (pixel & 0x00FFFFFF) | ((alpha * mask.ValueAt(x, y) + 127) / 255) << 24;
                }
            copy.dib = fileio::PackClipboardDib(picture, {0, 0, width, height}, true);
        }
    }
    if (paper.gridVisible)
        paper.RedrawGrid();
    if (copy.dib.empty())
        return std::nullopt;
    return copy;
}

std::optional<ClipboardFormats> CopyActiveLayer(TPaper &paper)
{
    // With an active selection only the selected part goes, with its clip box.
    if (SelectionActive(paper))
        return CopySelectedPart(paper);
    const CLayerData *layer = paper.ActiveLayer();
    if (!layer || !layer->Image())
        return std::nullopt;
    const std::unique_ptr<TMTC> picture = LayerPicture(*layer);
    if (!picture)
        return std::nullopt;
    ClipboardFormats copy;
    copy.layerAttributes = fileio::PackLayerAttributes(*layer);
    copy.dib = fileio::PackClipboardDib(*picture, {0, 0, picture->Width(), picture->Height()}, true);
    if (copy.dib.empty())
        return std::nullopt;
    return copy;
}

std::optional<ClipboardFormats> CutSelectedPart(TPaper &paper, TFlowImage &image)
{
    if (!SelectionActive(paper))
        return std::nullopt;
    std::optional<ClipboardFormats> copy = CopySelectedPart(paper);
    // The layer is cut only after the copy succeeded, so a failed copy leaves it as it was.
    if (copy)
        paper.CutSelection(image, paper.ActiveLayerIndex(), -1, true);
    return copy;
}

bool PasteIntoActiveLayer(TPaper &paper, TFlowImage &image, const ClipboardFormats &offered)
{
    const auto picture = Offered(paper, offered);
    return picture && paper.PasteIntoLayer(image, paper.ActiveLayerIndex(), **picture, nullptr, {}, true);
}

bool PasteAsNewLayer(TPaper &paper, TFlowImage &image, const ClipboardFormats &offered)
{
    const auto picture = Offered(paper, offered);
    if (!picture)
        return false;
    // A missing or unreadable layer record pastes with no placement and an empty name; a negative
    // layer index from the paper counts as failure.
    const std::optional<fileio::ClipboardLayer> record = fileio::UnpackLayerAttributes(offered.layerAttributes);
    return paper.PasteAsNewLayer(image, **picture, record ? &record->placement : nullptr, record ? record->name : std::string(),
                                 true) >= 0;
}

bool PasteAsNewPicture(TPaper &paper, TFlowImage &image, const std::string &name, const ClipboardFormats &offered)
{
    const auto picture = Offered(paper, offered);
    if (!picture)
        return false;
    const std::optional<fileio::ClipboardLayer> record = fileio::UnpackLayerAttributes(offered.layerAttributes);
    // The clip box is unpacked from whatever the clipboard offered, which may be an absent, empty
    // format.
    return NewPictureFromImage(paper, image, name, **picture, 0, record ? &record->placement : nullptr,
                               record ? record->name : std::string(), fileio::UnpackClipBox(offered.clipBox));
}

} // namespace pv
