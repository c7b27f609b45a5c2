// The player's filter packets: the filter applied again with the recorded arguments, which the
// filter holds to its dialog's ranges (a posterise or mosaic that would change nothing is
// refused, as live), and without recording.
#include "document/EventPlayer.h"

#include <algorithm>

namespace pv {

using namespace events;

namespace {

template <size_t count>
std::optional<std::pair<int32_t, filters::FilterCall>> Decoded(uint8_t packetCode, std::span<const uint8_t> payload)
{
    const auto record = DecodePayload<FilterArgsRecord<count>>(payload);
    const auto code = filters::FilterCode(packetCode);
    if (!record || filters::ArgumentCount(code) != int(count))
        return std::nullopt;
    filters::FilterCall call{code, {}};
    std::copy(record->args.begin(), record->args.end(), call.args.begin());
    return std::pair<int32_t, filters::FilterCall>{int32_t(record->layer), call};
}

} // namespace

bool EventPlayer::ApplyFilter(const Packet &packet)
{
    std::optional<std::pair<int32_t, filters::FilterCall>> filter;
    switch (PacketGroup(packet.group)) {
    case PacketGroup::Filter4: filter = Decoded<0>(packet.code, packet.payload); break;
    case PacketGroup::Filter12: filter = Decoded<2>(packet.code, packet.payload); break;
    case PacketGroup::Filter20: filter = Decoded<4>(packet.code, packet.payload); break;
    default: filter = Decoded<6>(packet.code, packet.payload); break;
    }
    if (!filter)
        return false;
    redrawHints_ |= redraw_hint::kLayerThumbnails | redraw_hint::kPreview;
    return paper_.ApplyFilter(image_, filter->first, filter->second, false);
}

} // namespace pv
