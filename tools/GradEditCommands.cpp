// The gradation editor's commands.
#include "tools/GradEditCommands.h"

#include <utility>
#include <vector>

namespace pv {

namespace {

// The distance Unjoin opens between the two stops of a joined pair, in the ramp's position units.
constexpr int32_t kUnjoinGap = 100;
// The bounds SplitRight accepts for its part count: from 2 to 16 parts.
constexpr int kMinParts = 2, kMaxParts = 16;

// A slot is usable only when the ramp is valid, the slot lies in 0..Highest() and its stop counts.
// Every command checks this before it reads Stop(selected).
bool Selectable(const CColorSlotGroup &ramp, int selected)
{
    return ramp.Valid() && selected >= 0 && selected <= ramp.Highest() && ramp.Stop(selected).Counts();
}

// Gives the nearest counting slot on that side. It is negative when there is none, and the callers
// test for that.
int Neighbour(const CColorSlotGroup &ramp, int selected, Side side)
{
    return side == Side::Left ? ramp.PreviousCounting(selected) : ramp.NextCounting(selected);
}

} // namespace

// There must be room for at least one more slot below kMaxStops.
bool RampCanGrow(const CColorSlotGroup &ramp) { return ramp.Highest() + 1 < CColorSlotGroup::kMaxStops; }

std::string CannotAddStopMessage()
{
    constexpr const char *kCannotAddMore = "これ以上%sを追加できません！";
    constexpr const char *kStops = "色";
    std::string text = kCannotAddMore;
    // The "%s" is filled by a plain string replace rather than a printf call; the literal always
    // contains it, so find cannot fail.
    text.replace(text.find("%s"), 2, kStops);
    return text;
}

int InsertRampColour(CColorSlotGroup &ramp, int before, int32_t position)
{
    // The colour is read before the insert, so it is the ramp's own colour there. Its top byte is
    // the opacity and its low 24 bits are the colour.
    const uint32_t colour = ramp.ColourAt(position);
    const int at = ramp.InsertStop(before, position, true, colour & 0xFFFFFF);
    // The opacity is written only when the insert gave a slot.
    if (at >= 0)
        ramp.Stop(at).alpha = uint8_t(colour >> 24);
    return at;
}

bool SplitRight(CColorSlotGroup &ramp, int selected, int parts)
{
    if (!Selectable(ramp, selected) || parts < kMinParts || parts > kMaxParts)
        return false;
    const int right = ramp.NextCounting(selected);
    if (right < 0)
        return false;
    const int64_t a = ramp.Stop(selected).position, b = ramp.Stop(right).position;
    // Each part must span at least 100, so the gap must be at least 100 × parts. For example, a =
    // 0 and b = 1000 with 4 parts put stops at 250, 500 and 750. The parts − 1 new stops also need
    // Highest() + parts to stay within kMaxStops.
    if (b - a < int64_t(parts) * 100 || ramp.Highest() + parts > CColorSlotGroup::kMaxStops)
        return false;
    // Each new stop goes in front of the right neighbour, which moves up one slot each time.
    int before = right;
    for (int k = 1; k < parts; ++k) {
        // The product k × (b − a) is worked in 64 bits.
        const int at = InsertRampColour(ramp, before, int32_t(a + k * (b - a) / parts));
        if (at < 0)
            return false;
        // The right neighbour now sits one slot past the stop just inserted.
        before = at + 1;
    }
    return true;
}

bool MoveToMiddle(CColorSlotGroup &ramp, int selected)
{
    // The first and last stops never move.
    if (!Selectable(ramp, selected) || selected == ramp.First() || selected == ramp.Last())
        return false;
    // The midpoint is computed as a + (b − a) / 2. For example, neighbours at 200 and 600 give
    // 400.
    const int32_t a = ramp.Stop(ramp.PreviousCounting(selected)).position, b = ramp.Stop(ramp.NextCounting(selected)).position;
    return ramp.MoveStop(selected, a + (b - a) / 2);
}

bool JoinWith(CColorSlotGroup &ramp, int selected, Side side)
{
    if (!Selectable(ramp, selected) || selected == ramp.First() || selected == ramp.Last())
        return false;
    // MoveStop decides whether the stop may land on its neighbour's position.
    return ramp.MoveStop(selected, ramp.Stop(Neighbour(ramp, selected, side)).position);
}

bool Unjoin(CColorSlotGroup &ramp, int selected)
{
    if (!Selectable(ramp, selected))
        return false;
    // A partner at the same position is looked for on the right first, then on the left. Either
    // way `second` is the right-hand stop of the pair, and it is the one that moves.
    int first = selected, second = ramp.NextCounting(selected);
    if (second < 0 || ramp.Stop(second).position != ramp.Stop(selected).position) {
        second = selected;
        first = ramp.PreviousCounting(selected);
        if (first < 0 || ramp.Stop(first).position != ramp.Stop(selected).position)
            return false;
    }
    // The moved stop must not pass its right neighbour, and the last stop stays at 1.0.
    const int after = ramp.NextCounting(second);
    // For example, a pair at 500 with the next stop at 700 moves the second stop to 600. With the
    // next stop at 550 it fails.
    const int64_t target = int64_t(ramp.Stop(first).position) + kUnjoinGap;
    if (after < 0 || target > ramp.Stop(after).position)
        return false;
    return ramp.MoveStop(second, int32_t(target));
}

bool CopyFrom(CColorSlotGroup &ramp, int selected, Side side)
{
    if (!Selectable(ramp, selected))
        return false;
    const int from = Neighbour(ramp, selected, side);
    if (from < 0)
        return false;
    ColorStop &to = ramp.Stop(selected);
    const ColorStop &source = ramp.Stop(from);
    // Only the colour and opacity are copied; the stop keeps its position.
    to.colour = source.colour;
    to.alpha = source.alpha;
    to.alphaEnabled = source.alphaEnabled;
    return ramp.Normalize();
}

bool SwapWith(CColorSlotGroup &ramp, int selected, Side side)
{
    if (!Selectable(ramp, selected))
        return false;
    const int other = Neighbour(ramp, selected, side);
    if (other < 0)
        return false;
    ColorStop &a = ramp.Stop(selected);
    ColorStop &b = ramp.Stop(other);
    // The positions stay where they are, so the two stops only trade looks.
    std::swap(a.colour, b.colour);
    std::swap(a.alpha, b.alpha);
    std::swap(a.alphaEnabled, b.alphaEnabled);
    return ramp.Normalize();
}

bool MirrorAll(CColorSlotGroup &ramp)
{
    if (!ramp.Valid())
        return false;
    std::vector<ColorStop> stops;
    // The counting stops are collected in ramp order; stops that do not count are dropped.
    for (int k = ramp.First(); k >= 0; k = ramp.NextCounting(k))
        stops.push_back(ramp.Stop(k));
    // The new ramp is filled from slot 0 with the same capacity and name as the old one.
    CColorSlotGroup mirrored(ramp.Capacity());
    mirrored.name = ramp.name;
    const int n = int(stops.size());
    for (int k = 0; k < n; ++k) {
        const ColorStop &old = stops[size_t(n - 1 - k)];
        // New segment k is old segment n - 2 - k.
        const int32_t weight = k + 1 < n ? stops[size_t(n - 2 - k)].length : 0;
        // For example, with n = 3 the new stop 0 (old stop 2) takes old stop 1's length, new stop
        // 1 takes old stop 0's length, and new stop 2 takes 0.
        mirrored.SetStop(k, old.colour, old.alpha, weight);
        mirrored.Stop(k).alphaEnabled = old.alphaEnabled;
    }
    // The ramp is replaced only after Normalize succeeds, so a failure leaves it as it was.
    if (!mirrored.Normalize())
        return false;
    ramp = mirrored;
    return true;
}

} // namespace pv
