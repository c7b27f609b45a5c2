// The pixel pipeline: the writers for each combination of mask, tone and gradation, the
// final operations, and building the pipeline for a stroke.
#include "tools/PixelPipeline.h"

#include "raster/PixelMath.h"
#include "tools/FinalRows.h"
#include "tools/PipelineSources.h"
#include "tools/StrokeDabState.h"
#include "tools/StrokeSurface.h"
#include "tools/TStroke.h"

namespace pv {
namespace {

bool Inside(const CDibCore &image, int32_t x, int32_t y)
{
    // Casting to unsigned turns negative coordinates into huge values, so one comparison per axis
    // rejects both x < 0 and x >= width.
    return uint32_t(x) < uint32_t(image.Width()) && uint32_t(y) < uint32_t(image.Height());
}

} // namespace

template <bool Mask, bool Tone>
uint32_t PixelPipeline::Screen(int32_t x, int32_t y, uint32_t coverage) const
{
    // Mask and tone each scale the coverage through mul255. With both template flags false the
    // coverage passes through unchanged, so the plain writer pays nothing for them.
    if constexpr (Mask)
        coverage = mul255(coverage, mask_->ValueOrZero(x + maskX_, y + maskY_));
    if constexpr (Tone)
        coverage = mul255(coverage, sources_->ToneAt(x + paperX_, y + paperY_));
    return coverage;
}

template <bool Mask, bool Tone>
void PixelPipeline::ChannelWrite(const void *context, TChannel &channel, int32_t x, int32_t y, uint8_t weight,
                                 uint8_t value)
{
    if (!Inside(channel, x, y))
        return;
    const auto &pipeline = *static_cast<const PixelPipeline *>(context);
    const uint32_t coverage = pipeline.Screen<Mask, Tone>(x, y, mul255(weight, value));
    uint8_t &pixel = channel.At(x, y);
    // Coverage only rises, so overlapping dabs keep the strongest value instead of building up. A
    // write of 200 followed by 120 leaves 200.
    if (pixel < coverage)
        pixel = uint8_t(coverage);
}

template <bool Mask, bool Tone, bool Gradation>
void PixelPipeline::ColourWrite(const void *context, TMTC &image, int32_t x, int32_t y, uint8_t weight, uint32_t colour)
{
    if (!Inside(image, x, y))
        return;
    const auto &pipeline = *static_cast<const PixelPipeline *>(context);
    uint32_t coverage = pipeline.Screen<Mask, Tone>(x, y, weight);
    // The gradation replaces the pen colour entirely, and its alpha scales the coverage: alpha 128
    // brings a coverage of 200 to about 100.
    if constexpr (Gradation) {
        const uint32_t g = pipeline.sources_->GradationAt(x + pipeline.paperX_, y + pipeline.paperY_);
        coverage = mul255(coverage, AlphaOf(g));
        colour = g;
    }
    // A zero coverage skips the final operation, so fully masked or toned-out pixels are left
    // untouched.
    if (coverage)
        pipeline.Final(image.At(x, y), coverage, colour);
}

template <bool Mask, bool Tone>
ColourWriter PixelPipeline::ColourWriterFor(bool gradation)
{
    return gradation ? ColourWrite<Mask, Tone, true> : ColourWrite<Mask, Tone, false>;
}

void PixelPipeline::Build(const StrokeSurface &surface, const FlowPixels &image, const TStroke &pen,
                          StrokeDabState &dabState, bool protectAlpha, bool plainMix)
{
    mask_ = surface.mask;
    // These offsets move work-image coordinates into selection coordinates; they stay 0 without a
    // mask.
    maskX_ = mask_ ? surface.maskX - image.offsetX : 0;
    maskY_ = mask_ ? surface.maskY - image.offsetY : 0;
    sources_ = surface.sources;
    paperX_ = -image.offsetX;
    paperY_ = -image.offsetY;
    const PenCapabilities caps = pen.capabilities();
    // Tone needs the pen setting, the capability, a source and a pattern. A gradation fill turns
    // gradation on whatever the pen says, but it still needs a source with a gradation.
    tone_ = pen.useTone() && caps.toneAvailable && sources_ && sources_->HasTone();
    gradation_ = (surface.gradationFill || (pen.useGradation() && caps.gradationAvailable)) && sources_ &&
                 sources_->HasGradation();
    profile_ = &dabState.profile.For(pen.airMap());
    // Both the current and the stroke's final operation start as plain mix when alpha is protected
    // or plain mixing is asked for, and as transparent paint otherwise.
    strokeFinalOp = finalOp = (protectAlpha || plainMix) ? PlainMixOp : TransparentPaintOp;
    const bool masked = mask_ != nullptr;
    // The writers get this pipeline as their context, so it must stay at this address while they
    // are in use; copying is deleted for that reason.
    writers_.context = this;
    writers_.channel = masked ? (tone_ ? ChannelWrite<true, true> : ChannelWrite<true, false>)
                              : (tone_ ? ChannelWrite<false, true> : ChannelWrite<false, false>);
    writers_.colour = masked ? (tone_ ? ColourWriterFor<true, true>(gradation_) : ColourWriterFor<true, false>(gradation_))
                             : (tone_ ? ColourWriterFor<false, true>(gradation_) : ColourWriterFor<false, false>(gradation_));
}

bool PixelPipeline::PlainCoverage() const
{
    // Comparing function pointers tells whether any stage was chosen: only the unmasked, untoned
    // instantiation counts as plain.
    return writers_.channel == &ChannelWrite<false, false>;
}

bool PixelPipeline::PlainColourWrites() const
{
    return writers_.colour == &ColourWrite<false, false, false>;
}

bool PixelPipeline::PlainTransparentPaint() const
{
    return PlainColourWrites() && finalOp == TransparentPaintOp;
}

void PixelPipeline::ColourRow(TMTC &image, int32_t j, int32_t from, int32_t count, const uint8_t *coverages,
                              const uint32_t *colours) const
{
    // The row forms apply only when no stage stands before the final operation. Transparent paint
    // and any other operation fall through to the per-pixel loop below.
    if (PlainColourWrites()) {
        uint32_t *pixels = image.RowPixels(j) + from;
        if (finalOp == AlphaMixOp)
            return AlphaMixRow(pixels, coverages, colours, count);
        if (finalOp == AlphaEraseOp)
            return AlphaEraseRow(pixels, coverages, count);
        if (finalOp == PlainMixOp)
            return PlainMixRow(pixels, coverages, colours, count);
    }
    // Each nonzero coverage goes through the chosen colour writer, with its stage chain and
    // finalOp.
    for (int32_t k = 0; k < count; ++k)
        if (coverages[k])
            writers_.Colour(image, from + k, j, coverages[k], colours[k]);
}

void PixelPipeline::GradationColour(int32_t x, int32_t y, uint32_t &coverage, uint32_t &colour) const
{
    // Without gradation both outputs stay as passed in, so callers may call this whatever the pen
    // uses.
    if (!gradation_)
        return;
    const uint32_t g = sources_->GradationAt(x + paperX_, y + paperY_);
    coverage = mul255(coverage, AlphaOf(g));
    colour = g;
}

// None of the final operations reads the pipeline argument; each hands the pixel to its inline
// helper.
void PlainMixOp(uint32_t &pixel, uint32_t coverage, uint32_t colour, const PixelPipeline &)
{
    pixel = ExactMixColour(colour, pixel, coverage);
}

void TransparentPaintOp(uint32_t &pixel, uint32_t coverage, uint32_t colour, const PixelPipeline &)
{
    TransparentPaint(pixel, coverage, colour);
}

void AlphaEraseOp(uint32_t &pixel, uint32_t coverage, uint32_t, const PixelPipeline &)
{
    AlphaErase(pixel, coverage);
}

void AlphaMixOp(uint32_t &pixel, uint32_t coverage, uint32_t colour, const PixelPipeline &)
{
    AlphaMix(pixel, coverage, colour);
}

} // namespace pv
