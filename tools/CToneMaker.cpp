// CToneMaker: lattice search, spot buffer, density thresholds and the paper-to-tile fold.
#include "tools/CToneMaker.h"

#include "tools/ToneSpots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pv {

namespace {
double DistanceToInteger(double x)
{
    return std::fabs(x - std::round(x));
}

// The cell multiplier: the smallest whole number of screen cells whose lattice vector lands
// near integer pixels, so the tile repeats on whole pixels. The bound keeps the tile under
// about 512 pixels on a side.
int32_t FindCellMultiplier(double a, double b)
{
    // For a = 3.5 and b = 6.06, last is int(512 / 6.06) − 1 = 83. The search returns the first k
    // with a combined error under 0.05; otherwise it returns the k with the smallest error. With a
    // = 0 and b = 10, k = 1 already has error 0.
    const int32_t last = static_cast<int32_t>(512 / std::max(a, b)) - 1;
    int32_t best = 1;
    double bestError = 0;
    for (int32_t k = 1; k <= last; ++k) {
        const double error = DistanceToInteger(k * a) + DistanceToInteger(k * b);
        if (error < 0.05)
            return k;
        // k == 1 seeds the best choice, so best is never left unset while last ≥ 1.
        if (k == 1 || error < bestError)
            best = k, bestError = error;
    }
    return best;
}

double Frac(double x)
{
    return x - std::floor(x);
}
} // namespace

bool CToneMaker::Set(const SToneAttr &attr)
{
    if (!ValidToneAttr(attr))
        return false;
    // An invalid tile counts as a changed lattice, so the first call builds everything.
    const bool latticeChanged = !IsValid() || attr.resolution != attr_.resolution ||
                                attr.lines != attr_.lines || attr.angle != attr_.angle;
    if (latticeChanged)
        BuildLattice(attr.Pitch(), attr.angle);
    // The spot buffer depends on the lattice and the shape, and the density table depends on the
    // spot buffer. Both are rebuilt together so the table never describes an older spot buffer.
    if (latticeChanged || attr.shape != attr_.shape) {
        BuildSpots(attr.shape);
        BuildDensityTable();
    }
    // The tile is rebuilt on every successful call; density is truncated to a whole percent.
    BuildTile(static_cast<int32_t>(attr.density), attr.softness);
    attr_ = attr;
    return true;
}

void CToneMaker::BuildLattice(double pitch, double angleDegrees)
{
    const double radians = angleDegrees * std::numbers::pi / 180;
    const double a = pitch * std::sin(radians), b = pitch * std::cos(radians);
    n_ = FindCellMultiplier(a, b);
    // Adding 0.15 and truncating rounds up only fractions of at least 0.85: 6.9 becomes 7, while
    // 6.8 becomes 6.
    a_ = static_cast<int32_t>(n_ * a + 0.15);
    b_ = static_cast<int32_t>(n_ * b + 0.15);
    // Sine and cosine come from the rounded integer vector, so the spot rotation matches the
    // integer lattice that TileCoordinates folds by.
    length_ = std::sqrt(double(a_) * a_ + double(b_) * b_);
    sine_ = a_ / length_;
    cosine_ = b_ / length_;
    rowOffset_ = (b_ - a_) / 2;
    // The tile is a + b wide and max(a, b) high; TileCoordinates folds every paper pixel into this
    // rectangle.
    tile_.Resize(a_ + b_, std::max(a_, b_));
}

void CToneMaker::BuildSpots(int32_t shape)
{
    const int32_t width = tile_.Width(), height = tile_.Height();
    // The pitch of one screen cell; the integer vector spans n_ cells.
    const double pitch = length_ / n_;
    spots_.assign(size_t(width) * height, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The pixel centre, shifted by the same rowOffset_ that TileCoordinates subtracts, is
            // turned into cell units. Frac(u) and Frac(v) are then mapped to −1..1 across each
            // cell.
            const double px = x + 0.5, py = y + rowOffset_ + 0.5;
            const double u = (cosine_ * px - sine_ * py) / pitch;
            const double v = (sine_ * px + cosine_ * py) / pitch;
            spots_[size_t(y) * width + x] = float(-ToneSpot(shape, 2 * Frac(u) - 1, 2 * Frac(v) - 1));
        }
    // The values are normalised to 0..1. A buffer with no range becomes all 0.
    const auto [low, high] = std::minmax_element(spots_.begin(), spots_.end());
    const float minimum = *low, range = *high - *low;
    for (float &spot : spots_)
        spot = range > 0 ? (spot - minimum) / range : 0;
}

void CToneMaker::BuildDensityTable()
{
    std::vector<float> sorted = spots_;
    std::sort(sorted.begin(), sorted.end());
    const size_t count = sorted.size();
    // Entry i is the value at percentile i of the sorted spots, clamped to the last element. With
    // 400 values, i = 100 gives index 400, which is clamped to 399.
    for (size_t i = 0; i <= 100; ++i)
        densities_[i] = {sorted[std::min(i * count / 100, count - 1)], 0, 0};
    for (int32_t i = 0; i <= 100; ++i) {
        auto &entry = densities_[i];
        // These loops count how many neighbouring percents on each side share this entry's value.
        while (i - entry.equalBelow > 0 && densities_[i - entry.equalBelow - 1].value == entry.value)
            ++entry.equalBelow;
        while (i + entry.equalAbove < 100 && densities_[i + entry.equalAbove + 1].value == entry.value)
            ++entry.equalAbove;
    }
}

void CToneMaker::BuildTile(int32_t density, int32_t softness)
{
    density = std::clamp(density, 0, 100);
    const auto &entry = densities_[density];
    // The soft band reaches at least softness percents, and at least across equal values, on each
    // side. It is cut to stay within 0..100. When low equals high, every v is either ≤ low or ≥
    // high, so the division below is never reached.
    const int32_t below = std::min(std::max(entry.equalBelow, softness), density);
    const int32_t above = std::min(std::max(entry.equalAbove, softness), 100 - density);
    const float low = densities_[density - below].value, high = densities_[density + above].value;
    const int32_t width = tile_.Width();
    for (int32_t y = 0; y < tile_.Height(); ++y)
        for (int32_t x = 0; x < width; ++x) {
            const float v = spots_[size_t(y) * width + x];
            // Spots at or below low give 0 and spots at or above high give 255; the values between
            // are spread linearly.
            tile_.At(x, y) = v <= low ? 0 : v >= high ? 255 : uint8_t((v - low) * 255 / (high - low));
        }
}

void CToneMaker::TileCoordinates(int32_t x, int32_t y, int32_t &tileX, int32_t &tileY) const
{
    // i and j count lattice cells along the period vectors (b, −a) and (a, b) of the integer
    // lattice. Subtracting them leaves the pixel inside one rotated cell near the origin.
    const double px = x + 0.5, py = y + 0.5;
    const int64_t i = static_cast<int64_t>(std::floor((px * cosine_ - py * sine_) / length_));
    const int64_t j = static_cast<int64_t>(std::floor((px * sine_ + py * cosine_) / length_));
    int64_t tx = x - (i * b_ + j * a_);
    int64_t c = y - (-i * a_ + j * b_) - rowOffset_;
    const int64_t a = a_, b = b_;
    // Each branch adds a whole lattice vector, such as (a, b), (−b, a), their sum (a − b, a + b)
    // or a negation, so the folded pixel keeps its spot value while landing in the a + b by max(a,
    // b) rectangle.
    if (c < 0) {
        const int64_t g = c + b;
        if (tx < b) {
            if (b < -c)
                tx += a - b, c = g + a;
            else
                tx += a, c = g;
        } else if (a < -c) {
            tx += a - b, c = g + a;
        } else {
            tx -= b, c += a;
        }
    } else if (tx >= a && c >= b) {
        tx -= a, c -= b;
    } else if (tx < a && c >= a) {
        tx += b, c -= a;
    }
    tileX = static_cast<int32_t>(tx);
    tileY = static_cast<int32_t>(c);
}

uint8_t CToneMaker::Value(int32_t x, int32_t y) const
{
    if (!IsValid())
        return 255;
    int32_t tx = 0, ty = 0;
    TileCoordinates(x, y, tx, ty);
    // The tile value is inverted: tile 0, where spots are at or below the low threshold, answers
    // 255.
    return uint8_t(255 - tile_.ClampedAt(tx, ty));
}

} // namespace pv
