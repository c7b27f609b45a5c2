// The pixel pipeline every dab pixel passes through: the selection mask, the screen tone and
// the gradation colour (each chosen once per stroke, so an unused stage costs nothing), then
// the final operation that puts coverage and colour into the pixel. A renderer call builds one
// for its stroke and hands it to its dabs; it holds pointers into the paper only for the span
// of that call, and nothing of it is shared between papers or threads.
#pragma once

#include "raster/PixelMath.h"
#include "raster/PixelWriters.h"
#include "tools/DabProfiles.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pv {

class CBlockVCH;
class PipelineSources;
class PixelPipeline;
class TStroke;
struct FlowPixels;
struct StrokeDabState;
struct StrokeSurface;

// The last stage: coverage (0..255) and colour (0xAARRGGBB) into one pixel. The pipeline is
// there for the operations that read more than the pixel (the exposure curve).
using FinalColourOp = void (*)(uint32_t &pixel, uint32_t coverage, uint32_t colour, const PixelPipeline &pipeline);

// Plain mix of the colour channels with weight = coverage; alpha kept.
void PlainMixOp(uint32_t &pixel, uint32_t coverage, uint32_t colour, const PixelPipeline &);
// ceil(2^24 / d): for n below 2^16, (n · kReciprocals[d]) >> 24 is n / d exactly (the error,
// below n / 2^24 < 1/256, never reaches the 1/d that separates a quotient from the next).
inline constexpr auto kReciprocals = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t d = 1; d < 256; ++d)
        table[d] = ((1u << 24) + d - 1) / d;
    return table;
}();

// Paint that fills transparency: alpha grows by (255 - a) c / 255 and the colour is weighted
// by how much of the new alpha the paint brings. Inline for the loops that paint whole rows.
inline void TransparentPaint(uint32_t &pixel, uint32_t coverage, uint32_t colour)
{
    if (coverage == 0)
        return;
    const uint32_t a = AlphaOf(pixel);
    if (coverage >= 255) {
        pixel = 0xFF000000u | (colour & 0xFFFFFF);
        return;
    }
    if (a == 0) { // the general form's weight is then 255 and the new alpha the coverage
        pixel = (colour & 0xFFFFFF) | (coverage << 24);
        return;
    }
    if (a == 255) {
        pixel = ExactMixColour(colour, pixel, coverage);
        return;
    }
    const uint32_t grown = a + mul255(255 - a, coverage); // >= coverage > 0
    const uint32_t weight = std::min(255u, uint32_t((uint64_t(coverage * 255) * kReciprocals[grown]) >> 24));
    pixel = (ExactMixColour(colour, pixel, weight) & 0xFFFFFF) | (grown << 24);
}
void TransparentPaintOp(uint32_t &pixel, uint32_t coverage, uint32_t colour, const PixelPipeline &);
// Removes alpha: a - a c / 255; colour kept.
inline void AlphaErase(uint32_t &pixel, uint32_t coverage)
{
    const uint32_t a = AlphaOf(pixel);
    pixel = (pixel & 0xFFFFFF) | ((a - mul255(a, coverage)) << 24);
}
void AlphaEraseOp(uint32_t &pixel, uint32_t coverage, uint32_t colour, const PixelPipeline &);
// Mixes the colour's own alpha in too; the colour channels only where alpha remains.
inline void AlphaMix(uint32_t &pixel, uint32_t coverage, uint32_t colour)
{
    const uint32_t a = ExactMix(AlphaOf(colour), AlphaOf(pixel), coverage);
    if (a == 0) {
        pixel &= 0xFFFFFF;
        return;
    }
    pixel = (ExactMixColour(colour, pixel, coverage) & 0xFFFFFF) | (a << 24);
}
void AlphaMixOp(uint32_t &pixel, uint32_t coverage, uint32_t colour, const PixelPipeline &);

class PixelPipeline {
public:
    // No stage: the exact writers and the plain mix.
    PixelPipeline() = default;
    // Becomes the pipeline of a stroke of the pen on the surface's target layer: the selection
    // when it limits drawing, the paper's tone and gradation when the pen uses them, the
    // profile of the pen (kept in the stroke's dab state, built again only when it changes).
    void Build(const StrokeSurface &surface, const FlowPixels &image, const TStroke &pen, StrokeDabState &dabState,
               bool protectAlpha, bool plainMix);
    PixelPipeline(const PixelPipeline &) = delete;
    PixelPipeline &operator=(const PixelPipeline &) = delete;

    // The writers the discs and dabs draw through; they read this pipeline.
    const SPixelWriters &Writers() const { return writers_; }
    // Whether coverage goes straight into the channel (no mask or tone stage): a write then
    // keeps the larger of the two values.
    bool PlainCoverage() const;
    // Whether colour pixels go straight to the final operation (no mask, tone or gradation
    // stage), so a dab may put whole rows through it itself.
    bool PlainColourWrites() const;
    // The same, with transparent paint as the final operation.
    bool PlainTransparentPaint() const;
    bool HasGradation() const { return gradation_; }

    // The colour and coverage of the gradation at a pixel when it is on; otherwise unchanged.
    void GradationColour(int32_t x, int32_t y, uint32_t &coverage, uint32_t &colour) const;
    void Final(uint32_t &pixel, uint32_t coverage, uint32_t colour) const { finalOp(pixel, coverage, colour, *this); }
    // Pixels from..from + count - 1 of row j (inside the image) with coverages[k] and colours[k],
    // a coverage of 0 leaving its pixel: the row form of the final operation when no stage
    // stands before it and it has one (alpha mixing, alpha erase, plain mix), else pixel by
    // pixel through the colour writer.
    void ColourRow(TMTC &image, int32_t j, int32_t from, int32_t count, const uint8_t *coverages,
                   const uint32_t *colours) const;

    // The soft dabs' density profile.
    const ProfileTable &Profile() const { return *profile_; }

    FinalColourOp finalOp = PlainMixOp;
    FinalColourOp strokeFinalOp = PlainMixOp; // the final operation of the stroke as built
    const ProfileTable *exposure = nullptr;   // the darken and lighten pens' curve, while they draw

private:
    template <bool Mask, bool Tone> uint32_t Screen(int32_t x, int32_t y, uint32_t coverage) const;
    template <bool Mask, bool Tone>
    static void ChannelWrite(const void *context, TChannel &channel, int32_t x, int32_t y, uint8_t weight, uint8_t value);
    template <bool Mask, bool Tone, bool Gradation>
    static void ColourWrite(const void *context, TMTC &image, int32_t x, int32_t y, uint8_t weight, uint32_t colour);
    template <bool Mask, bool Tone> static ColourWriter ColourWriterFor(bool gradation);

    const CBlockVCH *mask_ = nullptr; // the selection, looked up at (x + maskX, y + maskY)
    int32_t maskX_ = 0, maskY_ = 0;
    const PipelineSources *sources_ = nullptr;
    // Work-image pixel + this = paper pixel: tones and gradations lie on the paper, not on
    // the layer, so a moved layer does not carry them along.
    int32_t paperX_ = 0, paperY_ = 0;
    bool tone_ = false, gradation_ = false;
    const ProfileTable *profile_ = &DefaultProfile();
    SPixelWriters writers_;
};

// A dab that needs another final operation sets it for its own duration.
class ScopedFinalOp {
public:
    ScopedFinalOp(PixelPipeline &pipeline, FinalColourOp op) : pipeline_(pipeline), saved_(pipeline.finalOp)
    {
        pipeline.finalOp = op;
    }
    ~ScopedFinalOp() { pipeline_.finalOp = saved_; }
    ScopedFinalOp(const ScopedFinalOp &) = delete;
    ScopedFinalOp &operator=(const ScopedFinalOp &) = delete;

private:
    PixelPipeline &pipeline_;
    FinalColourOp saved_;
};

} // namespace pv
