// The state of a picture that its operations may change — every layer's pixels, place and
// attributes, the masks' values on the paper, the paper colour and the composite — and what
// differs between two such states, for tests that compare a picture with its replay, its undo
// or its redo.
#pragma once

#include "ReplayFixture.h"

#include <string>
#include <vector>

namespace pv::test {

// Everything an operation may change of a layer.
struct LayerState {
    std::string name;
    int32_t offsetX, offsetY, width, height;
    bool visible, protect, dither;
    uint8_t opacity, mode, ditherAmount;
    uint32_t ditherSeed; // where the dither's random state starts; nothing while it is off
    std::vector<uint32_t> pixels;
    bool operator==(const LayerState &) const = default;
};

// Everything an operation may change of the picture. Masks are compared by their values on
// the paper: an undo may leave a mask's image cut to the paper.
struct PictureState {
    int32_t width, height;
    int32_t active;
    uint32_t paperColour;
    std::vector<LayerState> layers;
    std::vector<uint32_t> composite;
    std::vector<std::vector<uint8_t>> masks;
    int32_t currentMask;
    uint8_t selectionFlags;
};

inline PictureState StateOf(TPaper &paper)
{
    PictureState s{paper.Width(), paper.Height(), paper.ActiveLayerIndex(), paper.PaperColour(), {}, CompositePixels(paper), {},
                   paper.Masks().CurrentIndex(), paper.SelectionFlags()};
    for (int32_t i = 0; i < paper.LayerCount(); ++i) {
        const CLayerData &l = *paper.LayerAt(i);
        s.layers.push_back({l.name, l.offsetX, l.offsetY, l.Image()->Width(), l.Image()->Height(), l.visible,
                            l.protectTransparency, l.dither, l.opacity, uint8_t(l.Mode()), l.ditherAmount,
                            l.dither ? l.random.seed : 0, Pixels(*l.Image())});
    }
    for (int32_t i = 0; i < paper.Masks().Count(); ++i) {
        const CMaskData &mask = *paper.Masks().At(i);
        std::vector<uint8_t> values;
        for (int32_t y = 0; y < paper.Height(); ++y)
            for (int32_t x = 0; x < paper.Width(); ++x)
                values.push_back(mask.IsPresent() ? mask.ValueAt(x, y) : 0);
        s.masks.push_back(std::move(values));
    }
    return s;
}

// Whether the composite shows the layers as they are: the paper composes them afresh.
inline bool CompositeIsCurrent(const TPaper &paper)
{
    TMTC fresh;
    if (!paper.ComposeVisible(fresh))
        return false;
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < fresh.Height(); ++y)
        pixels.insert(pixels.end(), fresh.RowPixels(y), fresh.RowPixels(y) + fresh.Width());
    return pixels == CompositePixels(paper);
}

// What differs, expected first; empty when nothing does. An undo selects the layer its record
// concerns and keeps the selection switches as they are, so those are compared only for the
// whole state.
inline std::string Difference(const PictureState &expected, const PictureState &actual, bool wholeState = true)
{
    const auto pair = [](auto a, auto b) { return " (" + std::to_string(a) + " / " + std::to_string(b) + ")"; };
    if (expected.width != actual.width || expected.height != actual.height)
        return "paper size" + pair(expected.width, actual.width) + pair(expected.height, actual.height);
    if (wholeState && expected.active != actual.active)
        return "active layer" + pair(expected.active, actual.active);
    if (expected.layers.size() != actual.layers.size())
        return "layer count" + pair(expected.layers.size(), actual.layers.size());
    for (size_t i = 0; i < expected.layers.size(); ++i) {
        const LayerState &a = expected.layers[i], &b = actual.layers[i];
        const std::string layer = " of layer " + std::to_string(i);
        if (a.width != b.width || a.height != b.height)
            return "size" + layer + pair(a.width, b.width) + pair(a.height, b.height);
        if (a.offsetX != b.offsetX || a.offsetY != b.offsetY)
            return "offset" + layer + pair(a.offsetX, b.offsetX) + pair(a.offsetY, b.offsetY);
        if (a.pixels != b.pixels)
            return "pixels" + layer;
        if (a.name != b.name)
            return "name" + layer + " (" + a.name + " / " + b.name + ")";
        if (!(a == b))
            return "attributes" + layer;
    }
    if (expected.masks.size() != actual.masks.size())
        return "mask count" + pair(expected.masks.size(), actual.masks.size());
    for (size_t i = 0; i < expected.masks.size(); ++i)
        if (expected.masks[i] != actual.masks[i])
            return "values of mask " + std::to_string(i);
    if (expected.currentMask != actual.currentMask)
        return "current mask" + pair(expected.currentMask, actual.currentMask);
    if (wholeState && expected.selectionFlags != actual.selectionFlags)
        return "selection flags" + pair(int(expected.selectionFlags), int(actual.selectionFlags));
    if (expected.paperColour != actual.paperColour)
        return "paper colour";
    return expected.composite != actual.composite ? "composite" : "";
}

} // namespace pv::test
