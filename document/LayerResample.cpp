// The layer resampling operations.
#include "document/LayerResample.h"

#include "platform/Log.h"
#include "raster/CScaleImage.h"
#include "raster/MixTables.h"
#include "selection/CMaskData.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace pv {
namespace {

// A new layer with the old one's index and mode, an image of w x h, offsets, paper size and
// (all or only the name of) its attributes; null when it cannot be made.
std::unique_ptr<CLayerData> NewLayerLike(const CLayerData &layer, int32_t w, int32_t h, SPoint offset, PaperSize paper,
                                         bool allAttributes = true)
{
    // nothrow new, so an allocation failure gives null like a failed CreateImage instead of
    // throwing.
    auto made = std::unique_ptr<CLayerData>(new (std::nothrow) CLayerData(layer.index, false));
    if (!made || !made->CreateImage(w, h, layer.Mode()))
        return nullptr;
    if (allAttributes)
        made->CopyAttributes(layer);
    else
        made->name = layer.name;
    made->offsetX = offset.x;
    made->offsetY = offset.y;
    made->paperWidth = paper.width;
    made->paperHeight = paper.height;
    return made;
}

// Run after every operation here that builds a layer: compacts its image, then fits and refreshes
// the thumbnail in the manager's thumbnail box.
void Finish(CLayerData &layer)
{
    layer.Image()->Compact();
    layer.FitThumbnail(CLayerMngr::kThumbnailBox, CLayerMngr::kThumbnailBox);
    layer.UpdateThumbnail();
}

// The 8-bit-shifted product of two 16.16 values used by the rotation.
int64_t Mul8(int64_t a, int64_t b) { return (a >> 8) * (b >> 8); }

} // namespace

// The offsets scale with the image. An image 2000 wide at offsetX 500 zoomed to width 1000 gives
// ox 250; on paper 800 wide the new image is 250 + max(800, 750) = 1050 wide, so the paper still
// fits inside it from the offset.
std::unique_ptr<CLayerData> ZoomLayer(PaperSize paper, const CLayerData &layer, int32_t width, int32_t height)
{
    const CBlockVMTC *image = layer.Image();
    // A zero-sized image would divide by zero in the offset scaling below.
    if (!image || width <= 0 || height <= 0 || image->Width() == 0 || image->Height() == 0)
        return nullptr;
    const int32_t oy = int32_t(int64_t(height) * layer.offsetY / image->Height());
    const int32_t ox = int32_t(int64_t(width) * layer.offsetX / image->Width());
    auto zoomed = NewLayerLike(layer, ox + std::max(paper.width, width - ox), oy + std::max(paper.height, height - oy),
                               {ox, oy}, paper);
    if (!zoomed)
        return nullptr;
    // The whole old image is resampled into the top-left width × height of the new one; any extra
    // area added for the paper stays as created.
    CScaleLayerImage(*image, *zoomed->Image()).Resample({0, 0, image->Width(), image->Height()}, {0, 0, width, height});
    Finish(*zoomed);
    return zoomed;
}

std::unique_ptr<CLayerData> RotateLayer(PaperSize paper, const CLayerData &layer, double degrees)
{
    const CBlockVMTC *image = layer.Image();
    if (!image)
        return nullptr;
    const double radians = degrees * M_PI / 180.0;
    // Cosine and sine in 16.16 fixed point; 90 degrees gives c = 0 and s = 65536.
    const int64_t c = int64_t(std::nearbyint(std::cos(radians) * 65536.0)), s = int64_t(std::nearbyint(std::sin(radians) * 65536.0));
    // The rotation turns about the paper's centre, held here in 16.16.
    const int64_t halfW = int64_t(paper.width) * 65536 / 2, halfH = int64_t(paper.height) * 65536 / 2;
    const SEdgeRect r = layer.ImageRectOnPaper();
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    // The four corners of the image's rectangle on the paper are rotated about the paper centre,
    // and their bounding box gives the extent the new image must cover.
    for (const auto &[px, py] : {std::pair{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}}) {
        const int64_t x = int64_t(px) * 65536 - halfW, y = int64_t(py) * 65536 - halfH;
        // Mul8 shifts each factor down 8 bits, so the product of two 16.16 values stays 16.16,
        // losing the low bits of both.
        const int64_t rx = Mul8(c, x) - Mul8(s, y), ry = Mul8(s, x) + Mul8(c, y);
        minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    }
    // When the rotated extent does not pass the paper's near edge, the image starts at the paper
    // and covers up to hi. Otherwise the overhang becomes the offset. With half = 500, lo = −700
    // and hi = 700 (in pixels), the offset is 200 and the size max(1400, 1000 + 200) = 1400.
    auto side = [](int64_t half, int64_t lo, int64_t hi, int32_t paperSide, int32_t &offset) {
        int64_t size;
        if (half - std::llabs(lo) > 0) {
            size = std::max<int64_t>((half + hi) / 65536, paperSide);
            offset = 0;
        } else {
            size = std::max<int64_t>((hi - lo) / 65536, paperSide);
            offset = int32_t((-lo - half) / 65536);
        }
        return int32_t(std::max<int64_t>(int64_t(paperSide) + offset, size));
    };
    int32_t offX = 0, offY = 0;
    const int32_t w = side(halfW, minX, maxX, paper.width, offX), h = side(halfH, minY, maxY, paper.height, offY);
    // Too large an image gives null instead of an allocation attempt.
    if (w > kMaxImageSide || h > kMaxImageSide)
        return nullptr;
    auto rotated = NewLayerLike(layer, w, h, {offX, offY}, paper);
    if (!rotated)
        return nullptr;
    // Paper centre inside the new image (Cn) and inside the old one (Co), 16.16.
    const int64_t cnX = int64_t(offX) * 65536 + halfW, cnY = int64_t(offY) * 65536 + halfH;
    // Without Cn and Co the inverse mapping below could not carry a new pixel back to the old
    // image.
    const int64_t coX = int64_t(layer.offsetX) * 65536 + halfW, coY = int64_t(layer.offsetY) * 65536 + halfH;
    CBlockVMTC &dest = *rotated->Image();
    bool ok = true;
    for (int32_t py = 0; py < h; ++py)
        for (int32_t px = 0; px < w; ++px) {
            // Each destination pixel's centre, taken relative to the new paper centre, is turned
            // back by the inverse (transposed) rotation into the old image. Half a pixel is then
            // taken off so that fx, fy name the top-left of the four bilinear neighbours.
            const int64_t vx = int64_t(px) * 65536 - cnX + 0x8000, vy = int64_t(py) * 65536 - cnY + 0x8000;
            const int64_t sx = Mul8(c, vx) + Mul8(s, vy) + coX - 0x8000, sy = -Mul8(s, vx) + Mul8(c, vy) + coY - 0x8000;
            const int64_t fx = sx >> 16, fy = sy >> 16;
            // wx is the weight of column fx, one minus the fraction; a fraction of 0x4000 (a
            // quarter) gives wx = 0xC000.
            const int64_t wx = 0x10000 - (sx & 0xFFFF), wy = 0x10000 - (sy & 0xFFFF);
            const int64_t w00 = (wx * wy) >> 16, w10 = ((0x10000 - wx) * wy) >> 16, w01 = (wx * (0x10000 - wy)) >> 16;
            // w11 takes the remainder, so the four weights always sum to exactly 0x10000 despite
            // the truncating shifts.
            const int64_t w11 = 0x10000 - w00 - w10 - w01;
            const uint32_t p00 = image->PixelOrDefault(int32_t(fx), int32_t(fy)), p10 = image->PixelOrDefault(int32_t(fx + 1), int32_t(fy));
            const uint32_t p01 = image->PixelOrDefault(int32_t(fx), int32_t(fy + 1)), p11 = image->PixelOrDefault(int32_t(fx + 1), int32_t(fy + 1));
            uint32_t out = 0;
            // Each of the four 8-bit channels, alpha included, is interpolated on its own and
            // clamped to 0..255 after the shift.
            for (int shift = 0; shift < 32; shift += 8) {
                const int64_t v = w00 * ((p00 >> shift) & 0xFF) + w10 * ((p10 >> shift) & 0xFF) +
                                  w01 * ((p01 >> shift) & 0xFF) + w11 * ((p11 >> shift) & 0xFF);
                out |= uint32_t(std::clamp<int64_t>(v, 0, 0xFF0000) >> 16) << shift;
            }
            // A default-coloured result is written only where the pixel does not already hold it.
            // A single failed write makes the whole rotation return null.
            if (out != CBlockVMTC::kDefaultColour || dest.Pixel(px, py) != out)
                ok = dest.WritePixel(px, py, out) && ok;
        }
    if (!ok)
        return nullptr;
    Finish(*rotated);
    return rotated;
}

std::unique_ptr<CLayerData> RotateLayer90(PaperSize paper, const CLayerData &layer, bool clockwise)
{
    const CBlockVMTC *image = layer.Image();
    if (!image)
        return nullptr;
    const int32_t W = paper.width, H = paper.height, iw = image->Width(), ih = image->Height();
    const SEdgeRect R = layer.ImageRectOnPaper();
    // Turning about the paper centre: clockwise, the image's overhang below the paper becomes the
    // left margin; the added half-difference of the paper sides re-centres the paper. For an 800 ×
    // 600 paper with the image exactly on it, X = −100 and Y = 100.
    int32_t X = clockwise ? R.bottom - H : layer.offsetY;
    int32_t Y = clockwise ? layer.offsetX : R.right - W;
    X += H / 2 - W / 2;
    Y += W / 2 - H / 2;
    // A negative offset cannot be stored, so the turned pixels are pushed into the new image by
    // px, py and the offset becomes 0. In the example above, px = 100 and X = 0.
    const int32_t px = X < 0 ? -X : 0, py = Y < 0 ? -Y : 0;
    X = std::max(X, 0);
    Y = std::max(Y, 0);
    // Each side is at least the paper side and the turned image side plus its push, widened
    // further if the paper at its offset would run past it. The example gives an 800 × 800 image.
    const int32_t f = std::max({W, ih, ih + px}), g = std::max({H, iw, iw + py});
    auto turned = NewLayerLike(layer, f + std::max(W + X - f, 0), g + std::max(H + Y - g, 0), {X, Y}, {W, H});
    if (!turned || !image->Rotate90Into(*turned->Image(), {px, py}, clockwise))
        return nullptr;
    Finish(*turned);
    return turned;
}

// Compacts the given layer's image in place before measuring. The result is null when there is no
// image, when the tile counts would not change, or when the new layer cannot be made.
std::unique_ptr<CLayerData> FitLayerToContent(PaperSize paper, CLayerData &layer)
{
    CBlockVMTC *image = layer.Image();
    if (!image)
        return nullptr;
    image->Compact();
    const SEdgeRect paperRect{0, 0, paper.width, paper.height};
    SEdgeRect box;
    // The visible-tile box comes in image coordinates. It is moved to paper coordinates, clipped
    // to the image, and widened to contain the whole paper; with no visible tiles the box is just
    // the paper.
    if (image->VisibleTileBox(box)) {
        box = {box.left - layer.offsetX, box.top - layer.offsetY, box.right - layer.offsetX, box.bottom - layer.offsetY};
        IntersectEdge(box, layer.ImageRectOnPaper());
        box = {std::min(box.left, 0), std::min(box.top, 0), std::max(box.right, paper.width), std::max(box.bottom, paper.height)};
    } else {
        box = paperRect;
    }
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    // Refitting is skipped when it would not change the tile grid. With tiles 32 wide (shift 5), w
    // = 1000 gives (1031 >> 5) = 32 tiles.
    const int32_t tiles = image->TileShift();
    if (((w + image->TileWidth() - 1) >> tiles) == image->TilesAcross() &&
        ((h + image->TileHeight() - 1) >> tiles) == image->TilesDown())
        return nullptr;
    // box.left and box.top are at most 0, so the new offsets are never negative; the paper's
    // origin lies at −box.left in the new image.
    auto fitted = NewLayerLike(layer, w, h, {-box.left, -box.top}, paper);
    if (!fitted)
        return nullptr;
    // The source rectangle is the box in paper coordinates moved by the old offset into the old
    // image.
    fitted->Image()->CopyFrom(*image, {0, 0}, {box.left + layer.offsetX, box.top + layer.offsetY, w, h});
    Finish(*fitted);
    return fitted;
}

// False when no layer is at index or fitting gives nothing, including when the tile count would
// stay the same.
bool ReplaceWithLayerFittedToContent(PaperSize paper, CLayerMngr &layers, int32_t index)
{
    CLayerData *layer = layers.At(index);
    if (!layer)
        return false;
    std::unique_ptr<CLayerData> fitted = FitLayerToContent(paper, *layer);
    if (!fitted)
        return false;
    fitted->serial = layer->serial; // the history knows the layer by it
    layers.Replace(index, std::move(fitted));
    return true;
}

namespace {

// f(alpha, mask value) over the pixels of the layer image that the mask's image covers.
template <class F> bool ForEachMaskedPixel(CLayerData &layer, const CMaskData &mask, F &&f)
{
    CBlockVMTC *image = layer.Image();
    if (!image || !mask.Image())
        return false;
    // The overlap is walked in paper coordinates: the mask is read there and the image at the
    // layer's offset. Only alpha is rewritten, only where it changes. Compaction and the thumbnail
    // run even when nothing overlaps; the result is true whenever both images exist.
    SEdgeRect shared = mask.Rect();
    if (IntersectEdge(shared, layer.ImageRectOnPaper()))
        for (int32_t y = shared.top; y < shared.bottom; ++y)
            for (int32_t x = shared.left; x < shared.right; ++x) {
                const int32_t lx = x + layer.offsetX, ly = y + layer.offsetY;
                const uint32_t p = image->Pixel(lx, ly), a = p >> 24, m = mask.ValueAt(x, y);
                const uint32_t next = f(a, m);
                if (next != a)
                    image->WritePixel(lx, ly, (p & 0x00FFFFFFu) | (next << 24));
            }
    image->Compact();
    layer.UpdateThumbnail();
    return true;
}

} // namespace

// Mask 255 clears and mask 0 keeps. Formula 1 scales: a = 200, m = 51 gives 200·204/255 = 160.
// Formula 0 gives 189 for the same values. Its divisor stays positive because m < 255 there, so
// a·m ≤ 255·254.
bool CutByMask(CLayerData &layer, const CMaskData &mask, int formula)
{
    if (formula != 0 && formula != 1)
        return false;
    return ForEachMaskedPixel(layer, mask, [formula](uint32_t a, uint32_t m) -> uint32_t {
        if (m == 255)
            return 0;
        if (m == 0)
            return a;
        if (formula == 1)
            return a * (255 - m) / 255;
        if (a == 255)
            return 255 - m;
        return (255 - m) * a * 255 / (65025 - a * m);
    });
}

// SetAlpha clears the whole image, so the alpha under the mask's bounds is saved first and written
// back. The product with the mask is then taken from the original alpha there.
bool KeepByMask(CLayerData &layer, const CMaskData &mask)
{
    CBlockVMTC *image = layer.Image();
    if (!image || !mask.Image())
        return false;
    // Alpha 0 outside the mask's bounds, the product inside.
    const SEdgeRect bounds = mask.Rect();
    const SEdgeRect onImage{bounds.left + layer.offsetX, bounds.top + layer.offsetY, bounds.right + layer.offsetX,
                            bounds.bottom + layer.offsetY};
    SEdgeRect inside = onImage;
    const bool meets = IntersectEdge(inside, {0, 0, image->Width(), image->Height()});
    std::vector<uint8_t> keep;
    if (meets) {
        keep.resize(size_t(inside.right - inside.left) * size_t(inside.bottom - inside.top));
        image->ReadAlpha(ToExtent(inside), keep.data());
    }
    image->SetAlpha({0, 0, image->Width(), image->Height()}, 0);
    if (meets) {
        image->WriteAlpha(ToExtent(inside), keep.data());
        const uint8_t *t = ProductTable();
        ForEachMaskedPixel(layer, mask, [t](uint32_t a, uint32_t m) -> uint32_t { return t[m * 256 + a]; });
    }
    layer.UpdateThumbnail();
    return true;
}

// The copy is built without touching the source layer; a failed allocation, copy or keep gives
// null.
std::unique_ptr<CLayerData> CopyKeptByMask(const CLayerData &layer, const CMaskData &mask)
{
    auto copy = std::unique_ptr<CLayerData>(new (std::nothrow) CLayerData(layer.index, false));
    if (!copy || !copy->CreateAsCopyOf(layer) || !KeepByMask(*copy, mask))
        return nullptr;
    copy->Image()->Compact();
    return copy;
}

// P is the new paper in old paper coordinates, and each image becomes the union of its old
// rectangle and P, so nothing is cut off. With offset (100, 50) and size 800 × 600, P = {−100,
// −50, 700, 550}; a 640 × 480 image at the origin is copied in at (100, 50), and the offset
// becomes (0, 0).
std::unique_ptr<CLayerMngr> MakeResizedLayersWithOffset(const CLayerMngr &layers, SPoint offset, PaperSize size,
                                                        bool copyAttributes)
{
    auto made = std::make_unique<CLayerMngr>();
    made->SetMessageHost(layers.Messages());
    made->SetPaperSize(size.width, size.height);
    made->SetNameCounter(layers.NameCounter());
    const SEdgeRect P{-offset.x, -offset.y, size.width - offset.x, size.height - offset.y};
    for (int32_t i = 0; i < layers.Count(); ++i) {
        const CLayerData &old = *layers.At(i);
        const SEdgeRect R = old.ImageRectOnPaper();
        const SEdgeRect U{std::min(R.left, P.left), std::min(R.top, P.top), std::max(R.right, P.right), std::max(R.bottom, P.bottom)};
        // AddLayer must put the layer at index i; any other result gives up the whole set.
        if (made->AddLayer(i, U.right - U.left, U.bottom - U.top, old.Mode(), false, old.opacity, old.visible) != i) {
            LogText("makeResizeLayerEx: Exception!\n");
            return nullptr;
        }
        CLayerData &layer = *made->At(i);
        // The new image is reset to the mode's fill before the copy, so the area outside the old
        // image takes that fill.
        layer.ResetColourToModeFill();
        layer.Image()->CopyFrom(*old.Image(), {R.left - U.left, R.top - U.top}, {0, 0, old.Image()->Width(), old.Image()->Height()});
        layer.offsetX = P.left - U.left;
        layer.offsetY = P.top - U.top;
        layer.paperWidth = size.width;
        layer.paperHeight = size.height;
        if (copyAttributes)
            layer.CopyAttributes(old);
        else
            layer.name = old.name;
        Finish(layer);
    }
    // The active layer is carried over by its index.
    made->SetActive(layers.Active());
    return made;
}

// Every layer becomes exactly the new paper size at offset 0. Old paper point (rect.x, rect.y)
// lands at (0, 0): with rect.x 100 and offsetX 20 the old image is copied at −120. Only the name
// is carried over beyond the opacity and visibility given to AddLayer.
std::unique_ptr<CLayerMngr> MakeResizedLayers(const CLayerMngr &layers, SExtent rect, PaperSize size)
{
    auto made = std::make_unique<CLayerMngr>();
    made->SetMessageHost(layers.Messages());
    made->SetPaperSize(size.width, size.height);
    made->SetNameCounter(layers.NameCounter());
    for (int32_t i = 0; i < layers.Count(); ++i) {
        const CLayerData &old = *layers.At(i);
        if (made->AddLayer(i, size.width, size.height, old.Mode(), false, old.opacity, old.visible) != i) {
            LogText("makeResizeLayer: Exception!\n");
            return nullptr;
        }
        CLayerData &layer = *made->At(i);
        layer.ResetColourToModeFill();
        layer.Image()->CopyFrom(*old.Image(), {-rect.x - old.offsetX, -rect.y - old.offsetY},
                                {0, 0, old.Image()->Width(), old.Image()->Height()});
        layer.name = old.name;
        Finish(layer);
    }
    made->SetActive(layers.Active());
    return made;
}

std::unique_ptr<CLayerMngr> MakeZoomedLayers(const CLayerMngr &layers, PaperSize size, int kind, int method)
{
    if (kind != 1 && kind != 2)
        return nullptr;
    if (method != 1 && method != 2)
        return nullptr; // any other method would leave every layer blank, which is no zoom
    auto made = std::make_unique<CLayerMngr>();
    made->SetMessageHost(layers.Messages());
    made->SetPaperSize(size.width, size.height);
    made->SetNameCounter(layers.NameCounter());
    // Each axis scales by the ratio of the paper sides, and sizes round half up; 1000 × 0.5 gives
    // 500.
    const double sx = double(size.width) / layers.PaperWidth(), sy = double(size.height) / layers.PaperHeight();
    for (int32_t i = 0; i < layers.Count(); ++i) {
        const CLayerData &old = *layers.At(i);
        const CBlockVMTC &source = *old.Image();
        const int32_t w = int32_t(std::floor(source.Width() * sx + 0.5)), h = int32_t(std::floor(source.Height() * sy + 0.5));
        if (made->AddLayer(i, w, h, old.Mode(), false, old.opacity, old.visible) != i) {
            LogText("makeZoomLayer: Exception!\n");
            return nullptr;
        }
        CLayerData &layer = *made->At(i);
        CBlockVMTC &dest = *layer.Image();
        // Method 1 reduces the source into the new image; method 2 resamples it.
        if (method == 1)
            source.ReduceInto(dest);
        else
            CScaleLayerImage(source, dest).Resample({0, 0, source.Width(), source.Height()}, {0, 0, w, h});
        layer.CopyAttributes(old);
        layer.offsetX = int32_t(std::floor(old.offsetX * sx + 0.5));
        layer.offsetY = int32_t(std::floor(old.offsetY * sy + 0.5));
        layer.paperWidth = size.width;
        layer.paperHeight = size.height;
        // A rounded offset can push the paper past the image's edge, so the offset is pulled back.
        // An image 1001 wide on paper 1000 wide at offset 3 overshoots by 2, giving offset 1.
        layer.offsetX -= std::max(layer.offsetX + size.width - dest.Width(), 0);
        layer.offsetY -= std::max(layer.offsetY + size.height - dest.Height(), 0);
        Finish(layer);
    }
    made->SetActive(layers.Active());
    return made;
}

} // namespace pv
