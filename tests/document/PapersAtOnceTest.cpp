// Papers paint and compose on their own: nothing a stroke or a compose uses is shared between
// papers, so two papers painted at the same time on two threads give exactly the pictures
// each gives alone.
#include "document/TPaper.h"
#include "raster/SRandomRecord.h"
#include "tools/DabEngines.h"

#include <gtest/gtest.h>

#include <thread>

namespace pv::test {
namespace {

// A paper with a striped, dithered layer, painted with strokes of one pen kind, inside a selection
// when masked.
struct Painting {
    // Each Painting holds its own host, pens, image, paper and track, so the test itself passes
    // nothing of one painting to another thread.
    Painting(int kind, int airMap, bool masked, uint32_t colour) : paper(TPaper::CreatePaper(host, 8, appPen))
    {
        paper->SetDabEngine(DabEngine::Current, CurrentEngine);
        EXPECT_TRUE(paper->InitPaper("at once", image, 72, 160, 120, 160, 120));
        CLayerData &layer = *paper->ActiveLayer();
        // Stripes for the pens that move or change what is there.
        for (int32_t k = 0; k < 8; ++k)
            layer.Image()->MaskedFill({20 * k, 0, 10, 120}, 0xFFFFFFFF, 0xFF000000u | uint32_t(k * 0x1F2E3D));
        layer.dither = true;
        layer.ditherAmount = 170;
        // The random record is seeded from the pen kind (kind 3 gives 3*7919+1 = 23758), so a kind
        // dithers the same on every run, which the alone-versus-together comparison relies on.
        layer.random = SeededRandomRecord(uint32_t(kind) * 7919 + 1);
        if (masked) {
            CMaskMngr &masks = paper->Masks();
            // Current() is dereferenced just below, so a mask is selected first when none is
            // current.
            if (!masks.Current())
                masks.Select(masks.Count());
            CMaskData &mask = *masks.Current();
            EXPECT_TRUE(mask.CreateImage(160, 120));
            // A 100x90 block at full weight with a 40x40 square of weight 90 inside it, so masked
            // strokes cross both full and partial selection.
            mask.Image()->FillRect({20, 10, 100, 90}, 255);
            mask.Image()->FillRect({60, 30, 40, 40}, 90);
            paper->selectionEnabled = true;
        }
        pen.ApplyDefaults(kind);
        pen.SetLayerIndex(paper->ActiveLayerIndex());
        pen.SetAirMap(airMap, true);
        pen.SetMaxRadius(9);
        pen.SetColor(colour);
    }

    std::vector<uint32_t> Paint()
    {
        for (int s = 0; s < 12; ++s) {
            // Twelve strokes 9 pixels apart, y from 8 to 107, each running x from 4 to 151.5;
            // points drift down by (i*7)%11, at most 10, and pressure cycles from 0.3 to 0.9.
            const float y = 8.0f + 9 * float(s);
            EXPECT_TRUE(paper->BeginStroke(image, pen, track, 4, y, 0.3f, false));
            for (int i = 1; i < 60; ++i)
                paper->AddStrokePoint(image, pen, track, 4.0f + 2.5f * float(i), y + float((i * 7) % 11),
                                      0.3f + float(i % 7) / 10, false);
            SExtent rect;
            EXPECT_TRUE(paper->EndStroke(image, pen, track, rect, false));
        }
        // The composite is rebuilt before it is read, then copied row by row, 160 pixels a row,
        // into one vector of 19200 values.
        paper->RecomposeAll(false);
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < 120; ++y)
            pixels.insert(pixels.end(), paper->Composite().RowPixels(y), paper->Composite().RowPixels(y) + 160);
        return pixels;
    }

    HeadlessPaperHost host;
    TStroke appPen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper;
    TStroke pen;
    StrokeTrack track;
};

TEST(PapersAtOnce, TwoPapersPaintedTogetherGiveWhatEachGivesAlone)
{
    const struct {
        int kind, airMap;
        bool masked;
        uint32_t colour;
    } pairs[][2] = {
        {{kPenAirbrush, 0, true, 0x2040C0}, {kPenAirbrush, 4, false, 0xC04020}},
        {{kPenPencil, 3, true, 0x102030}, {kPenFingerTip, 1, false, 0}},
        {{kPenEraser, 2, false, 0}, {kPenWatercolour, 3, true, 0x30A050}},
        {{kPenDarken, 1, true, 0}, {kPenBlur, 3, false, 0}},
    };
    for (const auto &pair : pairs) {
        SCOPED_TRACE(std::to_string(pair[0].kind) + " with " + std::to_string(pair[1].kind));
        // The paintings first run one after the other; the second pass paints the second painting
        // on another thread while the first paints here, and the join must come before together[1]
        // is read.
        std::vector<uint32_t> alone[2], together[2];
        for (int i = 0; i < 2; ++i)
            alone[i] = Painting(pair[i].kind, pair[i].airMap, pair[i].masked, pair[i].colour).Paint();
        std::thread other([&] { together[1] = Painting(pair[1].kind, pair[1].airMap, pair[1].masked, pair[1].colour).Paint(); });
        together[0] = Painting(pair[0].kind, pair[0].airMap, pair[0].masked, pair[0].colour).Paint();
        other.join();
        // The two paintings must differ, or swapped results between threads could still pass the
        // equality checks.
        EXPECT_NE(alone[0], alone[1]);
        EXPECT_EQ(alone[0], together[0]);
        EXPECT_EQ(alone[1], together[1]);
    }
}

} // namespace
} // namespace pv::test
