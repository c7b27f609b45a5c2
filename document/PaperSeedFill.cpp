// The bucket's and the magic wand's seed fill on a paper.
#include "document/PaperSeedFill.h"

#include "tools/SeedFills.h"

#include <algorithm>

namespace pv {
namespace {

// The selection when it limits the fill: enabled and with content.
const CMaskData *LimitingMask(const TPaper &paper, bool withSelection)
{
    // Null when the caller did not ask for the selection, the selection is disabled, or there is
    // no current mask or it has no content.
    if (!withSelection || !paper.selectionEnabled)
        return nullptr;
    const CMaskData *mask = paper.CurrentMask();
    return mask && mask->IsPresent() ? mask : nullptr;
}

std::optional<SeedFillRegion> Run(CSeedFillCore &fill, SeedFillRegion region, SPoint seed, const SeedFillOptions &options,
                                  const TPaper &paper)
{
    // The range is clamped first, and the limit given to Fill is 2 × range × range; a range of 10
    // gives 200.
    const int32_t range = std::clamp(options.range, SeedFillOptions::kMinRange, SeedFillOptions::kMaxRange);
    fill.SetAntiAlias(options.antiAlias);
    if (!fill.Fill(seed, uint32_t(2 * range * range)))
        return std::nullopt;
    // After an overflow the partial fill is kept and a warning is shown; the interior is filled
    // only when there was no overflow and anti-aliasing is off.
    if (fill.Overflow())
        paper.Messages().Warning(kRegionTooComplex); // the part filled so far is used
    else if (!options.antiAlias)
        fill.FillInterior();
    if (!fill.FilledBox(region.box))
        return std::nullopt;
    if (options.antiAlias) {
        // The softened outline reaches one pixel past the filled runs.
        SEdgeRect &b = region.box;
        // The box grows by one pixel on each side and is clamped to the region; a left edge of 0
        // stays 0, and a right edge at the width stays at the width.
        b = {std::max(b.left - 1, 0), std::max(b.top - 1, 0), std::min(b.right + 1, region.region->Width()),
             std::min(b.bottom + 1, region.region->Height())};
    }
    return region;
}

} // namespace

std::unique_ptr<TChannel> ZeroChannel(int32_t width, int32_t height)
{
    auto channel = std::make_unique<TChannel>(width, height);
    if (!channel->IsValid())
        return nullptr;
    channel->Fill(0);
    return channel;
}

std::optional<SeedFillRegion> FillFromSeed(const TPaper &paper, const CLayerData &layer, SPoint seed,
                                           const SeedFillOptions &options, bool withSelection)
{
    const CMaskData *mask = LimitingMask(paper, withSelection);
    SeedFillRegion result;
    // The displayed image is composed at paper size, so the region, the seed and the mask offset
    // are all already in paper coordinates.
    if (options.displayedImage) {
        TMTC composite;
        if (!paper.ComposeVisible(composite))
            return std::nullopt;
        result.region = ZeroChannel(paper.Width(), paper.Height());
        if (!result.region)
            return std::nullopt;
        if (mask) {
            CSeedFillTCWithMask fill(composite, *result.region, *mask->Image(), {mask->ox, mask->oy});
            return Run(fill, std::move(result), seed, options, paper);
        }
        CSeedFillTC fill(composite, *result.region);
        return Run(fill, std::move(result), seed, options, paper);
    }
    if (!layer.Image())
        return std::nullopt;
    result.region = ZeroChannel(layer.Image()->Width(), layer.Image()->Height());
    if (!result.region)
        return std::nullopt;
    // In layer image coordinates, x equals paper x plus the layer's offset. A seed at (10, 5) on a
    // layer offset by (3, -2) is filled from (13, 3), and the mask's origin is shifted the same
    // way.
    result.origin = {-layer.offsetX, -layer.offsetY};
    const SPoint at{seed.x + layer.offsetX, seed.y + layer.offsetY};
    if (mask) {
        CSeedFillWithMask fill(*layer.Image(), *result.region, *mask->Image(),
                               {mask->ox - layer.offsetX, mask->oy - layer.offsetY});
        return Run(fill, std::move(result), at, options, paper);
    }
    CSeedFillWithAlpha fill(*layer.Image(), *result.region);
    return Run(fill, std::move(result), at, options, paper);
}

events::ChannelFillArgs SeedFillArgs(const SeedFillRegion &fill, uint16_t layer, SPoint seed, const SeedFillOptions &options,
                                     MaskMode mode)
{
    events::ChannelFillArgs args;
    args.layer = layer;
    args.layerSize = {fill.region->Width(), fill.region->Height()};
    args.position = {seed.x, seed.y};
    args.setting1 = options.displayedImage ? 1 : 0;
    args.setting2 = options.antiAlias ? 1 : 0;
    args.setting3 = uint8_t(mode);
    // The range is stored clamped, just as Run uses it.
    args.setting4 = uint16_t(std::clamp(options.range, SeedFillOptions::kMinRange, SeedFillOptions::kMaxRange));
    return args;
}

SeedFillOptions SeedFillOptionsOf(const events::ChannelFillArgs &args)
{
    // This reverses SeedFillArgs: the range from setting4, the displayed-image switch from
    // setting1 and anti-aliasing from setting2.
    return {args.setting4, args.setting1 != 0, args.setting2 != 0};
}

MaskMode SeedFillModeOf(const events::ChannelFillArgs &args)
{
    // A mode value above Intersect falls back to Replace.
    return args.setting3 <= uint8_t(MaskMode::Intersect) ? MaskMode(args.setting3) : MaskMode::Replace;
}

} // namespace pv
