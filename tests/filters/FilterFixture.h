// A layer image to filter: its pixels, the source copy the kernels read, an optional selection
// and the target on a chosen number of threads.
#pragma once

#include "filters/FilterTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pv::filters::test {

struct FilterFixture {
    FilterFixture(int32_t width, int32_t height, int threads = 1) : layer(width, height), source(width, height), workers(threads)
    {
        EXPECT_TRUE(layer.IsValid());
    }
    // Puts the pixels (row by row) into the layer and the source.
    void Fill(const std::vector<uint32_t> &pixels)
    {
        for (int32_t y = 0; y < layer.Height(); ++y)
            for (int32_t x = 0; x < layer.Width(); ++x)
                layer.WritePixel(x, y, pixels[size_t(y) * size_t(layer.Width()) + size_t(x)]);
        ASSERT_TRUE(source.CreateAsCopy(layer));
    }
    // A selection of value over the paper rectangle (the layer has no offsets unless set).
    void Select(SEdgeRect rect, uint8_t value)
    {
        mask = std::make_unique<CMaskData>(0, layer.Width(), layer.Height());
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            for (int32_t x = rect.left; x < rect.right; ++x)
                mask->Image()->WriteValue(x, y, value);
    }
    FilterTarget Target() { return {source, layer, mask.get(), offsetX, offsetY, protectAlpha, workers}; }
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < layer.Height(); ++y)
            for (int32_t x = 0; x < layer.Width(); ++x)
                out.push_back(layer.Pixel(x, y));
        return out;
    }

    CBlockVMTC layer, source;
    std::unique_ptr<CMaskData> mask;
    int32_t offsetX = 0, offsetY = 0;
    bool protectAlpha = false;
    Workers workers;
};

} // namespace pv::filters::test
