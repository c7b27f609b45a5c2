// The seed fill the bucket and the magic wand share: on the active layer's image (alpha-aware,
// within the selection where the caller asks for it) or on the visible layers composed at
// paper size, with the overflow told and the outline finished by the options; and the tool
// settings a recorded channel carries, both ways.
#pragma once

#include "document/TPaper.h"

#include <memory>
#include <optional>

namespace pv {

struct SeedFillRegion {
    std::unique_ptr<TChannel> region; // coverage, in the filled image's coordinates
    SPoint origin;                    // the paper position of its pixel (0, 0)
    SEdgeRect box;                    // where it is not 0
};

inline constexpr const char *kRegionTooComplex = "領域が複雑すぎます！";

// A channel of width x height holding zeros; null when there is no memory for it.
std::unique_ptr<TChannel> ZeroChannel(int32_t width, int32_t height);

// Nothing when the seed lies outside, nothing was filled or memory ran short.
std::optional<SeedFillRegion> FillFromSeed(const TPaper &paper, const CLayerData &layer, SPoint seed,
                                           const SeedFillOptions &options, bool withSelection);

// The channel packet's arguments: the target, the anti-alias switch, the mode and the range in
// its setting fields, the seed as its position.
events::ChannelFillArgs SeedFillArgs(const SeedFillRegion &fill, uint16_t layer, SPoint seed, const SeedFillOptions &options,
                                     MaskMode mode);
SeedFillOptions SeedFillOptionsOf(const events::ChannelFillArgs &args);
MaskMode SeedFillModeOf(const events::ChannelFillArgs &args);

} // namespace pv
