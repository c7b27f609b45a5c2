// The view samplers.
#include "raster/ViewSamplers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pv {
namespace {

int64_t ToFixed(double v) { return int64_t(std::nearbyint(v * 65536.0)); }

// View rows a worker's piece.
constexpr int32_t kRowsPerPiece = 32;

// Where the nearest walk of destination row i starts (at column 0) and how it steps, 16.16.
struct NearestWalk {
    int64_t x, y, dx, dy;
};

NearestWalk NearestRowWalk(int32_t destW, int32_t destH, int32_t i, double offsetX, double offsetY, double scale, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double C = scale * (i - destH / 2), B = -scale * (destW / 2);
    return {int64_t((c * B - s * C + offsetX) * 65536.0), int64_t((s * B + c * C + offsetY) * 65536.0),
            int64_t(scale * c * 65536.0), int64_t(scale * s * 65536.0)};
}

} // namespace

void RotatedNearestView(const Workers &workers, const TMTC &source, TMTC &dest, uint32_t backdrop, double offsetX,
                        double offsetY, double scale, double angle)
{
    RotatedNearestView(workers, source, dest, backdrop, {0, 0, dest.Width(), dest.Height()}, offsetX, offsetY, scale,
                       angle);
}

void RotatedNearestView(const Workers &workers, const TMTC &source, TMTC &dest, uint32_t backdrop, SExtent rect,
                        double offsetX, double offsetY, double scale, double angle)
{
    if (!dest.IsValid() || !ClipToImage(rect, dest.Width(), dest.Height()))
        return;
    const uint64_t limitX = uint64_t(source.Width()) << 16, limitY = uint64_t(source.Height()) << 16;
    workers.ForEach((rect.height + kRowsPerPiece - 1) / kRowsPerPiece, [&](int64_t piece) {
        const int32_t top = rect.y + int32_t(piece) * kRowsPerPiece;
        for (int32_t i = top; i < std::min(top + kRowsPerPiece, rect.y + rect.height); ++i) {
            const NearestWalk walk = NearestRowWalk(dest.Width(), dest.Height(), i, offsetX, offsetY, scale, angle);
            const int64_t dx = walk.dx, dy = walk.dy;
            int64_t x = walk.x + dx * rect.x, y = walk.y + dy * rect.x;
            uint32_t *row = dest.RowPixels(i);
            for (int32_t j = rect.x; j < rect.x + rect.width; ++j, x += dx, y += dy)
                row[j] = (uint64_t(x) < limitX && uint64_t(y) < limitY) ? source.At(int32_t(x >> 16), int32_t(y >> 16))
                                                                        : backdrop;
        }
    });
}

void NearestViewGrid(int32_t destW, int32_t destH, int32_t sourceW, int32_t sourceH, double offsetX, double offsetY,
                     double scale, std::vector<int32_t> &columns, std::vector<int32_t> &rows)
{
    // Upright, a row's walk runs along one source row and every row starts at the same column.
    columns.assign(size_t(std::max(destW, 0)), -1);
    rows.assign(size_t(std::max(destH, 0)), -1);
    const uint64_t limitX = uint64_t(std::max(sourceW, 0)) << 16, limitY = uint64_t(std::max(sourceH, 0)) << 16;
    for (int32_t i = 0; i < destH; ++i) {
        const NearestWalk walk = NearestRowWalk(destW, destH, i, offsetX, offsetY, scale, 0);
        if (uint64_t(walk.y) < limitY)
            rows[size_t(i)] = int32_t(walk.y >> 16);
        if (i == 0) {
            int64_t x = walk.x;
            for (int32_t j = 0; j < destW; ++j, x += walk.dx)
                if (uint64_t(x) < limitX)
                    columns[size_t(j)] = int32_t(x >> 16);
        }
    }
}

bool RotatedAreaView(const Workers &workers, TMTC &dest, const TMTC &source, CScaleImageTMTC &resampler,
                     uint32_t backdrop, double zoom, double angle, SExtent rect, double offsetX, double offsetY)
{
    if (!dest.IsValid() || zoom <= 0 || !ClipToImage(rect, dest.Width(), dest.Height()))
        return false;
    resampler.Bind(&source, &dest);
    const int64_t s = ToFixed(std::sin(angle)), c = ToFixed(std::cos(angle)), g = ToFixed(1.0 / zoom);
    const int64_t half = -(g / 2), ox = ToFixed(offsetX), oy = ToFixed(offsetY);
    const int64_t halfW = int64_t(dest.Width()) << 15, halfH = int64_t(dest.Height()) << 15;
    auto mul = [](int64_t a, int64_t b) { return (a * b) >> 16; };
    // A turned view row runs diagonally through the source, a new source row (and page) every
    // few pixels; small blocks of the view keep what they read close together. In each block
    // row the squares' corners come first, then the piece is sampled in one call. A row of
    // blocks is one worker's piece.
    constexpr int32_t kBlockW = 32, kBlockH = kRowsPerPiece;
    // A corner is a sum of a part that depends on the column alone and one that depends on the
    // row alone; the columns' parts are worked out once.
    std::vector<int64_t> columnX(size_t(rect.width)), columnY(size_t(rect.width));
    for (int32_t i = 0; i < rect.width; ++i) {
        const int64_t A = mul((int64_t(rect.x + i) << 16) + 0x8000 - halfW, g);
        columnX[size_t(i)] = mul(A, c) + ox + half;
        columnY[size_t(i)] = mul(A, s) + oy + half;
    }
    workers.ForEach((rect.height + kBlockH - 1) / kBlockH, [&](int64_t piece) {
        const int32_t by = rect.y + int32_t(piece) * kBlockH, h = std::min(kBlockH, rect.y + rect.height - by);
        int64_t lefts[kBlockW], tops[kBlockW];
        for (int32_t bx = rect.x; bx < rect.x + rect.width; bx += kBlockW) {
            const int32_t w = std::min(kBlockW, rect.x + rect.width - bx);
            const size_t column = size_t(bx - rect.x);
            for (int32_t y = by; y < by + h; ++y) {
                const int64_t B = mul((int64_t(y) << 16) + 0x8000 - halfH, g), rowX = mul(B, s), rowY = mul(B, c);
                for (int32_t i = 0; i < w; ++i) {
                    lefts[i] = columnX[column + size_t(i)] - rowX;
                    tops[i] = columnY[column + size_t(i)] + rowY;
                }
                resampler.SampleSquares(dest.RowPixels(y) + bx, w, lefts, tops, g, backdrop);
            }
        }
    });
    return true;
}

} // namespace pv
