// The colour block image: tiles, pixel access, the region list, fills, copies and compact.
#include "raster/CBlockVMTC.h"

#include "raster/ColourCopies.h"
#include "raster/PixelMath.h"

#include <algorithm>
#include <array>

namespace pv {

const ptrdiff_t *CBlockVMTC::RowTable()
{
    // The table is built once, on the first call, and shared by every tile view. Entry r is r · 32
    // · 4 = r · 128, the byte length of r tile rows of 32 four-byte pixels.
    static const auto table = [] {
        std::array<ptrdiff_t, 32> rows{};
        for (int r = 0; r < 32; ++r)
            rows[r] = ptrdiff_t(r) * 32 * 4;
        return rows;
    }();
    return table.data();
}

CBlockVMTC::CBlockVMTC(int32_t width, int32_t height) : CBlockVMTC()
{
    // Create's result is not kept; a rejected size leaves IsValid false.
    Create(width, height);
}

bool CBlockVMTC::Create(int32_t width, int32_t height)
{
    const bool ok = Build(width, height);
    // The list is reset even when Build fails, and then covers a 0 x 0 image.
    regions_.Reset(Width(), Height());
    // A fresh table has only default tiles, whose alpha is 0, so an empty list is current.
    regionsStale_ = false;
    return ok;
}

bool CBlockVMTC::CreateAsCopy(const CBlockVMTC &other)
{
    if (!Create(other.Width(), other.Height()))
        return false;
    const bool ok = CopyAllTiles(other);
    // Copying can free tiles and change uniform values, which the incremental additions do not
    // follow.
    RegionsStale();
    return ok;
}

void CBlockVMTC::ShowTile(TVMTC &view, int32_t tile) const
{
    // The view is cleared first, so an unallocated tile yields an empty view.
    view.Clear();
    if (IsAllocated(tile)) {
        const SExtent r = TileRect(tile);
        // Only the valid area is shown. For example, a right-edge tile of a 100-wide image is 4
        // pixels wide.
        view.Show(reinterpret_cast<uint32_t *>(TileMemory(tile)), RowTable(), r.width, r.height);
    }
}

void CBlockVMTC::FillTileMemory(int32_t tile, uint32_t value)
{
    uint32_t *p = reinterpret_cast<uint32_t *>(TileMemory(tile));
    // The whole 32 x 32 block is filled, including the part beyond the valid area of edge tiles.
    std::fill(p, p + 32 * 32, value);
}

void CBlockVMTC::TileAllocated(int32_t tile)
{
    // While the list is current, a new tile only adds its rectangle. When the list is stale, the
    // coming rebuild picks the tile up.
    if (!regionsStale_)
        regions_.Add(ToEdge(TileRect(tile)));
}

void CBlockVMTC::FreeTile(int32_t tile, uint32_t uniform)
{
    CBlockImage::FreeTile(tile, uniform);
    // The freed tile's uniform may have alpha 0 and would then no longer belong in the list.
    RegionsStale();
}

uint32_t CBlockVMTC::Pixel(int32_t x, int32_t y) const
{
    const int32_t tile = TileIndexAt(x, y);
    // There is no bounds check here; (x, y) must lie inside the image.
    if (!IsAllocated(tile))
        return Uniform(tile);
    // Pixel (70, 33) is in tile column 2, row 1, at offset (33 & 31) · 32 + (70 & 31) = 32 + 6 =
    // 38.
    return reinterpret_cast<const uint32_t *>(TileMemory(tile))[(y & 31) * 32 + (x & 31)];
}

uint32_t CBlockVMTC::ClampedPixel(int32_t x, int32_t y) const
{
    // An empty image has no pixel to clamp to.
    if (Width() == 0 || Height() == 0)
        return kDefaultColour;
    return Pixel(std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1));
}

uint32_t CBlockVMTC::PixelOrDefault(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return kDefaultColour;
    return Pixel(x, y);
}

void CBlockVMTC::GatherRow(int32_t y, std::span<const int32_t> xs, int32_t dx, uint32_t *out) const
{
    if (y < 0 || y >= Height()) {
        std::fill_n(out, xs.size(), kDefaultColour);
        return;
    }
    // Neighbouring columns mostly share a tile: its row is looked up once.
    int32_t shownTile = -1;
    const uint32_t *tileRow = nullptr;
    uint32_t uniform = kDefaultColour;
    for (size_t j = 0; j < xs.size(); ++j) {
        // The sum is taken in 64 bits, so a large dx cannot overflow.
        const int64_t x = int64_t(xs[j]) + dx;
        if (x < 0 || x >= Width()) {
            out[j] = kDefaultColour;
            continue;
        }
        const int32_t tile = TileIndexAt(int32_t(x), y);
        if (tile != shownTile) {
            shownTile = tile;
            // A null row makes the column read the tile's uniform value.
            tileRow = IsAllocated(tile) ? reinterpret_cast<const uint32_t *>(TileMemory(tile)) + (y & 31) * 32 : nullptr;
            uniform = Uniform(tile);
        }
        out[j] = tileRow ? tileRow[x & 31] : uniform;
    }
}

uint32_t CBlockVMTC::GreyAt(int32_t x, int32_t y) const
{
    return GreyOfColour(PixelOrDefault(x, y));
}

uint32_t *CBlockVMTC::PixelAddress(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return nullptr;
    const int32_t tile = TileIndexAt(x, y);
    // Asking for an address allocates the tile and marks it changed, even when nothing is written
    // afterwards.
    if (!AllocTile(tile))
        return nullptr;
    MarkChanged(tile);
    return reinterpret_cast<uint32_t *>(TileMemory(tile)) + (y & 31) * 32 + (x & 31);
}

bool CBlockVMTC::WritePixel(int32_t x, int32_t y, uint32_t value)
{
    uint32_t *p = PixelAddress(x, y);
    if (p)
        *p = value;
    return p != nullptr;
}

bool CBlockVMTC::WriteClampedPixel(int32_t x, int32_t y, uint32_t value)
{
    if (Width() == 0 || Height() == 0)
        return false;
    // Coordinates outside the image land on the nearest edge pixel.
    return WritePixel(std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1), value);
}

void CBlockVMTC::RebuildRegions() const
{
    regions_.Reset(Width(), Height());
    for (int32_t tile = 0; tile < TileCount(); ++tile)
        if (IsAllocated(tile) || AlphaOf(Uniform(tile)) != 0)
            regions_.Add(ToEdge(TileRect(tile)));
    regionsStale_ = false;
}

const std::vector<SEdgeRect> &CBlockVMTC::Regions() const
{
    // The rebuild happens inside a const read, through the mutable members.
    if (regionsStale_)
        RebuildRegions();
    return regions_.Rects();
}

bool CBlockVMTC::DrawInto(TMTC &dest, SPoint point, uint8_t weight, bool skipTransparent, SExtent rect) const
{
    if (!IsValid() || !dest.IsValid() || !ClipCopy(point, rect, Width(), Height(), dest.Width(), dest.Height()))
        return false;
    // A zero weight changes nothing but still counts as success once clipping leaves an area.
    if (weight == 0)
        return true;
    const int32_t dx = point.x - rect.x, dy = point.y - rect.y;
    ForEachPiece(rect, [&](int32_t tile, SExtent piece, int32_t lx, int32_t ly) {
        const SExtent target{piece.x + dx, piece.y + dy, piece.width, piece.height};
        if (!IsAllocated(tile)) {
            const uint32_t u = Uniform(tile);
            if (skipTransparent && AlphaOf(u) == 0)
                return;
            // Weight 255 lays the uniform exactly, alpha included.
            if (weight == 255)
                dest.FillRect(target, u);
            else
                dest.BlendedFill(target, u, weight);
            return;
        }
        TVMTC view;
        ShowTile(view, tile);
        // The source rectangle passed here is in tile-local coordinates (lx, ly).
        DrawWithWeight(view, dest, {target.x, target.y}, weight, {lx, ly, piece.width, piece.height});
    });
    return true;
}

bool CBlockVMTC::WriteFrom(const TMTC &source, SPoint point, uint8_t weight, SExtent rect)
{
    if (!IsValid() || !source.IsValid() || !ClipCopy(point, rect, source.Width(), source.Height(), Width(), Height()))
        return false;
    if (weight == 0)
        return true;
    const int32_t dx = rect.x - point.x, dy = rect.y - point.y;
    // Every touched destination tile is allocated and marked changed, including tiles that were
    // uniform before.
    const bool ok = ForEachWritablePiece({point.x, point.y, rect.width, rect.height}, [&](int32_t tile, SExtent piece, int32_t lx, int32_t ly) {
        TVMTC view;
        ShowTile(view, tile);
        // Here the tile view is the destination at local (lx, ly), and the rectangle is in source
        // coordinates.
        DrawWithWeight(source, view, {lx, ly}, weight, {piece.x + dx, piece.y + dy, piece.width, piece.height});
    });
    // Weighted drawing can change alpha anywhere in the rectangle.
    RegionsStale();
    return ok;
}

bool CBlockVMTC::CopyFrom(const CBlockVMTC &other, SPoint point, SExtent rect)
{
    bool ok = true, any = false;
    ForEachPiecePair(other, point, rect, [&](int32_t tile, SExtent piece, int32_t lx, int32_t ly, int32_t srcTile, int32_t slx, int32_t sly) {
        any = true;
        // This fast path applies only when both pieces are uniform and the piece covers the whole
        // destination tile. Partial pieces and allocated destinations fall through to pixel work.
        if (!other.IsAllocated(srcTile) && !IsAllocated(tile) && CoversTile(tile, piece, lx, ly)) {
            SetUniform(tile, other.Uniform(srcTile));
            return;
        }
        if (!AllocTile(tile)) {
            ok = false;
            return;
        }
        MarkChanged(tile);
        TVMTC view;
        ShowTile(view, tile);
        if (other.IsAllocated(srcTile)) {
            TVMTC source;
            other.ShowTile(source, srcTile);
            CopyColourRect(view, source, {lx, ly}, {slx, sly, piece.width, piece.height});
        } else {
            // A uniform source piece is laid as its colour over the allocated destination.
            view.FillRect({lx, ly, piece.width, piece.height}, other.Uniform(srcTile));
        }
    });
    RegionsStale();
    // Returns false when clipping left no piece to visit.
    return ok && any;
}

bool CBlockVMTC::MaskedFill(SExtent rect, uint32_t mask, uint32_t value)
{
    // For SetAlpha(128), mask 0xFF000000 and set 0x80000000 turn pixel 0x12345678 into 0x80345678.
    const uint32_t set = mask & value;
    const bool ok = TransformRect<uint32_t>(rect, [&](uint32_t *p, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            p[i] = set | (~mask & p[i]);
    });
    RegionsStale();
    return ok;
}

bool CBlockVMTC::XorRect(SExtent rect, uint32_t value)
{
    const bool ok = TransformRect<uint32_t>(rect, [&](uint32_t *p, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            p[i] ^= value;
    });
    RegionsStale();
    return ok;
}

void CBlockVMTC::SetEveryTile(uint32_t colour)
{
    for (int32_t tile = 0; tile < TileCount(); ++tile) {
        if (IsAllocated(tile)) {
            // Allocated tiles keep their memory and are only refilled.
            FillTileMemory(tile, colour);
            MarkChanged(tile);
        } else {
            SetUniform(tile, colour);
        }
    }
    RegionsStale();
}

int32_t CBlockVMTC::Compact()
{
    int32_t freed = 0;
    for (int32_t tile = 0; tile < TileCount(); ++tile) {
        if (!IsAllocated(tile))
            continue;
        TVMTC view;
        ShowTile(view, tile);
        // Every valid pixel is compared with the top-left one; the padding of edge tiles is not
        // examined.
        const uint32_t first = view.At(0, 0);
        bool uniform = true;
        for (int32_t y = 0; y < view.Height() && uniform; ++y) {
            const uint32_t *row = view.RowPixels(y);
            uniform = std::all_of(row, row + view.Width(), [&](uint32_t p) { return p == first; });
        }
        if (uniform) {
            // The tile's uniform value becomes the shared pixel value, so the picture reads the
            // same afterwards.
            FreeTile(tile, first);
            ++freed;
        }
    }
    if (freed)
        RegionsStale();
    return freed;
}

bool CBlockVMTC::VisibleTileBox(SEdgeRect &box) const
{
    bool found = false;
    for (int32_t tile = 0; tile < TileCount(); ++tile) {
        bool visible = false;
        if (!IsAllocated(tile)) {
            // An unallocated tile counts as visible when its uniform value has non-zero alpha.
            visible = AlphaOf(Uniform(tile)) != 0;
        } else {
            TVMTC view;
        ShowTile(view, tile);
            for (int32_t y = 0; y < view.Height() && !visible; ++y) {
                const uint32_t *row = view.RowPixels(y);
                visible = std::any_of(row, row + view.Width(), [](uint32_t p) { return AlphaOf(p) != 0; });
            }
        }
        if (!visible)
            continue;
        const SEdgeRect r = ToEdge(TileRect(tile));
        // The box uses the full tile size even for edge tiles. It can therefore pass the image
        // edge: the tile at x 96 in a 100-wide image gives right 128.
        const SEdgeRect aligned{r.left, r.top, r.left + TileWidth(), r.top + TileHeight()};
        // The first visible tile starts the box; each later one widens it to the union.
        box = found ? SEdgeRect{std::min(box.left, aligned.left), std::min(box.top, aligned.top),
                                std::max(box.right, aligned.right), std::max(box.bottom, aligned.bottom)}
                    : aligned;
        found = true;
    }
    return found;
}

} // namespace pv
