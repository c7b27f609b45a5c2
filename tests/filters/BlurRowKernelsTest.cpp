// The blurs' row kernels: each AVX2 form against its plain loop on random rows of awkward
// lengths, the averages' divisions at every quotient's edge, and the row plumbing against the
// per-pixel reads and writes it stands in for (tile borders, uniform tiles, the image's edges,
// a selection under offsets).
#include "filters/BlurRowKernels.h"
#include "filters/BlurRows.h"

#include "FilterFixture.h"
#include "VectorPath.h"

#include <algorithm>
#include <random>

namespace pv::filters {
namespace {

using namespace kernels;

TEST(BlurRowKernels, VectorFormsGiveThePlainValues)
{
    pv::test::NoteVectorPath();
    std::mt19937 random(17);
    for (const int32_t count : {1, 7, 8, 13, 64, 203}) {
        SCOPED_TRACE(count);
        const size_t n = size_t(count);
        std::vector<uint32_t> pixels(n);
        for (uint32_t &p : pixels)
            p = random() % 3 == 0 ? random() & 0x00FFFFFF : random();
        std::vector<int16_t> plain(n * 4), fast(n * 4);
        PremultiplyPlain(pixels.data(), count, plain.data());
        Premultiply(pixels.data(), count, fast.data());
        EXPECT_EQ(plain, fast) << "premultiplied";

        std::vector<int32_t> widePlain(n * 4, 5), wideFast(n * 4, 5);
        for (const bool add : {false, true}) {
            PremultiplyWidePlain(pixels.data(), count, add, widePlain.data());
            PremultiplyWide(pixels.data(), count, add, wideFast.data());
            EXPECT_EQ(widePlain, wideFast) << "premultiplied wide" << (add ? ", added" : "");
        }

        std::vector<int16_t> second(plain.rbegin(), plain.rend()), pairedPlain(n * 8), pairedFast(n * 8);
        PairUpPlain(plain.data(), second.data(), count, pairedPlain.data());
        PairUp(plain.data(), second.data(), count, pairedFast.data());
        EXPECT_EQ(pairedPlain, pairedFast) << "paired";

        // Sums of 9 pairs of the largest samples and weights the blurs use.
        std::vector<std::vector<int16_t>> rows(9, std::vector<int16_t>(n * 8));
        std::vector<const int16_t *> pairs;
        std::vector<uint32_t> weights;
        for (auto &row : rows) {
            for (int16_t &v : row)
                v = int16_t(int32_t(random() % 65026) - 32768);
            pairs.push_back(row.data());
            weights.push_back(WeightPair(int32_t(random() % 1821), int32_t(random() % 1821)));
        }
        std::vector<int32_t> sumsPlain(n * 4), sumsFast(n * 4, 1);
        PairSumsPlain(pairs.data(), weights.data(), 9, count, 12345, false, sumsPlain.data());
        PairSums(pairs.data(), weights.data(), 9, count, 12345, false, sumsFast.data());
        EXPECT_EQ(sumsPlain, sumsFast) << "pair sums";
        PairSumsPlain(pairs.data() + 2, weights.data() + 2, 7, count, 0, true, sumsPlain.data());
        PairSums(pairs.data() + 2, weights.data() + 2, 7, count, 0, true, sumsFast.data());
        EXPECT_EQ(sumsPlain, sumsFast) << "pair sums added";

        std::vector<int32_t> addedPlain(n * 4, 7), addedFast = addedPlain;
        const int32_t *lanes[] = {sumsPlain.data(), sumsFast.data(), sumsPlain.data()};
        SumRowsPlain(lanes, 3, count, addedPlain.data());
        SumRows(lanes, 3, count, addedFast.data());
        EXPECT_EQ(addedPlain, addedFast) << "row sums";

        // Averages of sums a blur could make, some with no alpha at all; with the fourth lane
        // as the alpha sum and with sums and counts of their own.
        std::vector<int32_t> sums(n * 4), alphas(n), counts(n);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t total = random() % 4 == 0 ? 0 : int32_t(random() % (255 * 16384)) + 1;
            for (int c = 0; c < 3; ++c)
                sums[size_t(4 * i + c)] = total == 0 ? 0 : int32_t(int64_t(random() % 256) * total / 255);
            sums[size_t(4 * i + 3)] = total;
            counts[size_t(i)] = int32_t(random() % 301) + 1;
            alphas[size_t(i)] = int32_t(random() % (255 * uint32_t(counts[size_t(i)]) + 1));
        }
        for (const bool own : {false, true}) {
            std::vector<uint32_t> outPlain(n, 1), outFast(n, 2);
            std::vector<uint8_t> keptPlain(n, 9), keptFast(n, 9);
            const int32_t *alphaSums = own ? alphas.data() : nullptr, *sampleCounts = own ? counts.data() : nullptr;
            AveragesPlain({sums.data(), alphaSums, sampleCounts, 16384, outPlain.data(), keptPlain.data(), count});
            Averages({sums.data(), alphaSums, sampleCounts, 16384, outFast.data(), keptFast.data(), count});
            EXPECT_EQ(outPlain, outFast) << "averages" << (own ? " with their own alpha sums" : "");
            EXPECT_EQ(keptPlain, keptFast);
        }
    }
}

TEST(BlurRowKernels, AveragesDivideExactly)
{
    // A float quotient truncated alone would give q - 1 for S = q T (T = 41, say). Divisors below
    // 8192 are divided one way (every numerator tried), larger ones another (the numerators at
    // each quotient's edges).
    for (const int32_t total : {1, 9, 25, 41, 2295, 6375, 8191, 8192, 65535, 1234567, 255 * 16384}) {
        std::vector<int32_t> numerators;
        if (total < 8192)
            for (int32_t s = 0; s <= 255 * total; ++s)
                numerators.push_back(s);
        else
            for (int32_t q = 0; q < 255; ++q)
                numerators.insert(numerators.end(), {q * total, q * total + total - 1, q * total + total / 2});
        std::vector<int32_t> sums;
        std::vector<uint32_t> expected;
        for (const int32_t s : numerators) {
            sums.insert(sums.end(), {s, s, s, total});
            const uint32_t quotient = uint32_t(s / total);
            expected.push_back(uint32_t(total / 16384) << 24 | quotient << 16 | quotient << 8 | quotient);
        }
        const int32_t count = int32_t(expected.size());
        std::vector<uint32_t> out(expected.size());
        std::vector<uint8_t> kept(expected.size(), 255);
        Averages({sums.data(), nullptr, nullptr, 16384, out.data(), kept.data(), count});
        const auto wrong = std::mismatch(expected.begin(), expected.end(), out.begin());
        EXPECT_TRUE(wrong.first == expected.end())
            << "T = " << total << ", S = " << numerators[size_t(wrong.first - expected.begin())] << ": " << std::hex
            << *wrong.second << " instead of " << *wrong.first;
    }
}

TEST(BlurRows, ReadAndWriteAsThePixelsDo)
{
    // 100 x 70 with a tile left uniform and one allocated; rows read from outside the image
    // on every side; a selection whose image is offset from the layer.
    test::FilterFixture f(100, 70);
    f.layer.SetEveryTile(0x80405060);
    for (int32_t y = 30; y < 70; ++y)
        for (int32_t x = 40; x < 100; x += 3)
            f.layer.WritePixel(x, y, uint32_t(x * 0x01020304 + y));
    ASSERT_TRUE(f.source.CreateAsCopy(f.layer));
    f.Select({10, 5, 90, 60}, 255);
    for (int32_t x = 20; x < 70; ++x)
        f.mask->Image()->WriteValue(x, 40, uint8_t(x * 5));
    f.offsetX = -7;
    f.offsetY = 4;
    const FilterTarget target = f.Target();
    std::vector<uint32_t> row(140);
    std::vector<uint8_t> weights(140);
    for (const int32_t y : {-3, 0, 31, 36, 44, 69, 75})
        for (const int32_t x0 : {-20, 0, 33}) {
            ReadClampedRow(f.source, x0, y, 140, row.data());
            ReadWeights(target, x0, y, 140, weights.data());
            for (int32_t i = 0; i < 140; ++i) {
                ASSERT_EQ(f.source.ClampedPixel(x0 + i, y), row[size_t(i)]) << x0 + i << ", " << y;
                const uint8_t weight =
                    x0 + i >= 0 && x0 + i < 100 && y >= 0 && y < 70 ? SelectionWeight(target, x0 + i, y) : 0;
                ASSERT_EQ(weight, weights[size_t(i)]) << x0 + i << ", " << y;
            }
        }

    // The full weight's shortcut against the exact mix.
    std::mt19937 random(3);
    for (int n = 0; n < 20000; ++n) {
        const uint32_t pixel = random(), result = n % 7 == 0 ? random() & 0x00FFFFFF : random();
        for (const bool keep : {false, true}) {
            uint32_t exact = pixel, shortcut = pixel;
            WriteResult(exact, result, 255, keep);
            PutResult(shortcut, result, 255, keep);
            ASSERT_EQ(exact, shortcut) << std::hex << pixel << " " << result << " " << keep;
        }
    }

    // Rows written across tile borders: runs of full weight (eights of them written at once),
    // partial weights, weight 0 skipping its pixel, results without alpha.
    for (const bool keep : {false, true}) {
        f.protectAlpha = keep;
        std::vector<uint32_t> results(100), expected(100);
        std::vector<uint8_t> rowWeights(100);
        for (int32_t i = 0; i < 100; ++i) {
            results[size_t(i)] = i % 11 == 0 ? random() & 0x00FFFFFF : random();
            rowWeights[size_t(i)] = i < 40 || (i >= 57 && i < 90) ? 255 : uint8_t(random() % 3 == 0 ? 0 : random());
            expected[size_t(i)] = f.layer.Pixel(i, 64);
            WriteResult(expected[size_t(i)], results[size_t(i)], rowWeights[size_t(i)], keep);
        }
        for (int32_t x = 0; x < 100; x += 32)
            ASSERT_TRUE(f.layer.PixelAddress(x, 64));
        WriteRow(f.Target(), 0, 64, 100, results.data(), rowWeights.data());
        for (int32_t i = 0; i < 100; ++i)
            ASSERT_EQ(expected[size_t(i)], f.layer.Pixel(i, 64)) << i << (keep ? ", alpha kept" : "");
    }
}

} // namespace
} // namespace pv::filters
