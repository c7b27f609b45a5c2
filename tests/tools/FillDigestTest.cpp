// Pinned results of the seed fills and the shape fillers over a table of cases (every fill
// class, anti-aliasing on and off, several tolerances, masks at offsets, odd sizes across tile
// borders, clips, densities, channel and colour output): each case's channel or image is
// reduced to a digest that must not change, so that a faster inner loop is proven to give the
// same bytes. A digest that changes on purpose is replaced by the value the failure prints.
#include "tools/CEllipseFiller.h"
#include "tools/CFillMngr.h"
#include "tools/CPolygonFiller.h"
#include "tools/PipelineRowOutput.h"
#include "tools/SeedFills.h"

#include "raster/CBlockVCH.h"
#include "raster/CBlockVMTC.h"
#include "raster/PixelMath.h"
#include "raster/TChannel.h"
#include "raster/TMTC.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pv {
namespace {

// Folds each byte into the running hash: it is xored in, then the hash is multiplied with 64-bit
// wraparound. The result therefore depends on the order of the bytes as well as their values. A
// caller can chain calls by passing the previous result as the start value, and a count of 0
// returns the start value unchanged.
uint64_t Digest(const uint8_t *bytes, size_t count, uint64_t hash = 0xCBF29CE484222325u)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001B3u;
    return hash;
}

// Hashes the channel row by row, reading only Width() bytes from each row pointer. The digest
// therefore covers exactly the channel's pixels in row order. The start value equals Digest's
// default, so a one-row channel hashes the same as that row alone.
uint64_t DigestOf(const TChannel &channel)
{
    uint64_t hash = 0xCBF29CE484222325u;
    for (int32_t y = 0; y < channel.Height(); ++y)
        hash = Digest(channel.Row(y), size_t(channel.Width()), hash);
    return hash;
}

// Each pixel is read as its 4 bytes in memory, so the digest depends on the byte order of the
// 32-bit pixels as well as their values.
uint64_t DigestOf(const TMTC &image)
{
    uint64_t hash = 0xCBF29CE484222325u;
    for (int32_t y = 0; y < image.Height(); ++y)
        hash = Digest(reinterpret_cast<const uint8_t *>(image.RowPixels(y)), size_t(image.Width()) * 4, hash);
    return hash;
}

// Compares each case's digest with its pinned value; a failure prints the whole new table.
void ExpectDigests(const std::vector<std::string> &names, const std::vector<uint64_t> &actual,
                   const std::vector<uint64_t> &expected)
{
    // A mismatch here means the test built its names and digests unevenly, so nothing after it
    // would be meaningful.
    ASSERT_EQ(names.size(), actual.size());
    // A table of a different length counts as a difference even when every pinned entry matches,
    // so adding or removing cases always prints the new table.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; i < actual.size(); ++i) {
        // Cases past the end of the pinned table fail one by one under their names, as well as
        // changing the overall verdict.
        const bool match = i < expected.size() && expected[i] == actual[i];
        EXPECT_TRUE(match) << names[i];
        same = same && match;
    }
    if (!same) {
        std::string table;
        for (const uint64_t d : actual) {
            char text[32];
            // Each digest is printed as 16 upper-case hex digits with the u suffix and a comma,
            // the same form as the pinned lists. The printed table can then replace the old one as
            // it stands.
            std::snprintf(text, sizeof text, "0x%016" PRIX64 "u,\n", d);
            table += text;
        }
        ADD_FAILURE() << "new digests:\n" << table;
    }
}

// Used for the picture, the scene's image and layer, every channel, and the full clip of the shape
// fills.
constexpr int32_t kWidth = 151, kHeight = 77;

// Graded colour with walls, a doorway, a diagonal, a transparent patch and half-transparent
// stripes, so that fills stop, leak and grade in many ways.
uint32_t PictureColour(int32_t x, int32_t y)
{
    // The multiplications wrap in 32 bits before the shift keeps the top 5 bits. For example, x =
    // 1, y = 0 gives 2654435761 >> 27 = 19, and x = y = 0 gives 0.
    const uint32_t noise = uint32_t(x * 2654435761u ^ y * 40503u) >> 27; // 0..31
    // Dark opaque walls: the columns x = 30, 71 and 112, broken where y % 33 == 5 (rows 5, 38 and
    // 71) to leave doorways; the diagonal x = y + 60; and row 50 left of x = 90.
    if ((x % 41 == 30 && y % 33 != 5) || x == y + 60 || (y == 50 && x < 90))
        return MakeColour(20 + noise, 30, 40, 255);
    // With x < 151, y < 77 and noise at most 31, red stays within 150..193, green within 140..165
    // and blue within 100..107.
    uint32_t r = 150 + uint32_t(x) / 4 + noise % 7, g = 140 + uint32_t(y) / 3, b = 100 + (noise >> 2);
    uint32_t alpha = 255;
    // The bottom-right patch is fully transparent. Outside it, the rows 4, 13, 22, ... get an
    // alpha that grows with x, for example 138 at x = 10.
    if (x > 100 && y > 55)
        alpha = 0;
    else if (y % 9 == 4)
        alpha = 128 + uint32_t(x);
    return MakeColour(r, g, b, alpha);
}

// Holds the same picture twice: as a TMTC image with every pixel made opaque, and as a CBlockVMTC
// layer keeping the picture's own alpha. It also holds a 90 x 70 mask that is a disc of radius 30
// around (45, 35).
struct SeedScene {
    SeedScene() : image(kWidth, kHeight), layer(kWidth, kHeight), mask(90, 70)
    {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                // Forcing alpha to 255 means the fills that read the image never see the
                // transparent patch or the stripes' alpha, only their colours.
                image.At(x, y) = PictureColour(x, y) | 0xFF000000u;
                layer.WritePixel(x, y, PictureColour(x, y));
            }
        for (int32_t y = 0; y < mask.Height(); ++y)
            for (int32_t x = 0; x < mask.Width(); ++x)
                mask.WriteValue(x, y, (x - 45) * (x - 45) + (y - 35) * (y - 35) < 30 * 30 ? uint8_t(1 + x) : 0);
    }
    TMTC image;
    CBlockVMTC layer;
    CBlockVCH mask;
};

// Variants 0 to 2 read the layer with its alpha, and 3 and 4 read the opaque image. Only 2 and 4
// take the mask and its offset, and any variant above 3 builds the masked image fill.
std::unique_ptr<CSeedFillCore> MakeFill(const SeedScene &scene, TChannel &channel, int variant, SPoint offset)
{
    switch (variant) {
    case 0: return std::make_unique<CSeedFill>(scene.layer, channel);
    case 1: return std::make_unique<CSeedFillWithAlpha>(scene.layer, channel);
    case 2: return std::make_unique<CSeedFillWithMask>(scene.layer, channel, scene.mask, offset);
    case 3: return std::make_unique<CSeedFillTC>(scene.image, channel);
    default: return std::make_unique<CSeedFillTCWithMask>(scene.image, channel, scene.mask, offset);
    }
}

TEST(FillDigest, SeedFills)
{
    const SeedScene scene;
    // The seed (140, 70) lies inside the transparent patch, since x > 100 and y > 55.
    const SPoint seeds[] = {{10, 10}, {75, 40}, {140, 70}, {120, 20}};
    // The tolerances grow from 0 through 18, 288 and 3200 to 80000.
    const uint32_t tolerances[] = {0, 2 * 3 * 3, 2 * 12 * 12, 2 * 40 * 40, 2 * 200 * 200};
    const SPoint offsets[] = {{0, 0}, {-30, 5}};
    std::vector<std::string> names;
    std::vector<uint64_t> digests;
    // The loops nest as variant, anti-aliasing, tolerance, seed and offset, which fixes the order
    // of the pinned table. That gives 3 x 40 unmasked and 2 x 80 masked cases, 280 in all.
    for (int variant = 0; variant < 5; ++variant)
        for (const bool antiAlias : {false, true})
            for (const uint32_t tolerance : tolerances)
                for (const SPoint seed : seeds)
                    for (const SPoint offset : offsets) {
                        const bool masked = variant == 2 || variant == 4;
                        if (!masked && offset.x != 0)
                            continue;
                        // The three extra rows lie below every picture pixel, and the marker 9
                        // sits in one of them. A fill that writes or clears outside the picture
                        // changes the digest.
                        TChannel channel(kWidth, kHeight + 3); // taller than the picture
                        channel.Fill(0);
                        channel.At(3, kHeight + 1) = 9;
                        const auto fill = MakeFill(scene, channel, variant, offset);
                        fill->SetAntiAlias(antiAlias);
                        const bool ran = fill->Fill(seed, tolerance);
                        // Only the hard-edged cases fill the interior. The anti-aliased cases
                        // digest what Fill alone left in the channel.
                        if (!antiAlias)
                            fill->FillInterior();
                        names.push_back("variant " + std::to_string(variant) + (antiAlias ? " aa" : "") +
                                        " tolerance " + std::to_string(tolerance) + " seed " +
                                        std::to_string(seed.x) + "," + std::to_string(seed.y) + " offset " +
                                        std::to_string(offset.x));
                        // The return value and the overflow flag are xored into the lowest two
                        // bits. Two cases with identical channels but different flags still give
                        // different digests.
                        digests.push_back(DigestOf(channel) ^ (ran ? 1 : 0) ^ (fill->Overflow() ? 2 : 0));
                    }
    ExpectDigests(names, digests, {
        0xF6C8C87137897E80u, 0xC2649526A893090Du, 0x31F312EDAD6EFBB4u, 0xAB1237FF636DD1B6u,
        0x31601673B25E854Au, 0xE145DC717EA3AB98u, 0x4F0DE4FF8DA031DBu, 0x3817DA7FF3275307u,
        0x6D48BC4AC54F4658u, 0x411413ACE5F5F0D1u, 0xC6B00132ACB62465u, 0x3D730EA70FA9B3B9u,
        0x6F1EA8F59EC6133Fu, 0xDCEF13AD135114E6u, 0x6139A4321E4841D3u, 0xF6ED18BFF06CA975u,
        0xECCE2402134A8575u, 0xC24C813531438F18u, 0xC13F4AB12CE00772u, 0x61196414C0733905u,
        0x3A03B660819E2D25u, 0xDF65ECC21E6B6C10u, 0xC4C8B18AB3BF8D95u, 0xF9B8CFF1F1D70328u,
        0x3E0C410480A79461u, 0x4247A4EE083B7A45u, 0x45C7098A2726A12Eu, 0x71C5662741B7990Fu,
        0x8C2D194128B60F92u, 0xA3B3368F98BF6FB6u, 0x741D1B58FDB3E98Eu, 0x0972A5C227E20347u,
        0x060EAD7D9FB9901Du, 0x060EAD7D9FB9901Du, 0x612D64E20934EEEEu, 0x612D64E20934EEEEu,
        0xBDCFCB9EC71D2AB6u, 0xBDCFCB9EC71D2AB6u, 0xBDCFCB9EC71D2AB6u, 0xBDCFCB9EC71D2AB6u,
        0xF3B2C658634AB421u, 0x036753E437ED49ADu, 0xEC530C8DCC481A0Du, 0x8F32C8532EB74D01u,
        0xD3C3BBB1C175F21Eu, 0x28D4BC4D091E2259u, 0xEC530C8DCC481A0Du, 0x53BF3C518B423969u,
        0xF87863B6B2D20AADu, 0x0B7A91E15C5932ABu, 0xEC530C8DCC481A0Du, 0x30B73485B43DA2B3u,
        0x40A58AA9638930A5u, 0x3060A188223D6CD3u, 0xEC530C8DCC481A0Du, 0xF8052CD4D4B59229u,
        0xC494E4E4C959DF08u, 0xFCB689830E5E3AF0u, 0xEC530C8DCC481A0Du, 0x5D706CA575C9F22Bu,
        0xBC07BB9B5E51D3BDu, 0x841572409983D62Bu, 0x4940C60556B137B6u, 0x9B6AEE0E4E8B30F3u,
        0x5C268A33CF48077Cu, 0x4406E82A5754BD85u, 0x4940C60556B137B6u, 0x2A802744150A4487u,
        0xE15FB7E295DC1F7Cu, 0x7ED6FB80AD8B8E1Du, 0x4940C60556B137B6u, 0x3C5B346C0B677D35u,
        0xCA23A9B2FBB00732u, 0x7FD35759C9D956ABu, 0x4940C60556B137B6u, 0x8572E38B0C9120C6u,
        0x45AD25A556F9181Du, 0x45AD25A556F9181Du, 0x4940C60556B137B6u, 0x45AD25A556F9181Du,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x036753E437ED49ADu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x28D4BC4D091E2259u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x0B7A91E15C5932ABu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0xF2451330F5C1E1E5u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x299F694FC5536565u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x841572409983D62Bu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x4406E82A5754BD85u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7ED6FB80AD8B8E1Du,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x5D9299B3CB6582DFu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x1F7442F00CB863F9u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0xF6C8C87137897E80u, 0xC2649526A893090Du, 0x31F312EDAD6EFBB4u, 0xAB1237FF636DD1B6u,
        0x31601673B25E854Au, 0xE145DC717EA3AB98u, 0x4F0DE4FF8DA031DBu, 0x3817DA7FF3275307u,
        0x6D48BC4AC54F4658u, 0x411413ACE5F5F0D1u, 0xC6B00132ACB62465u, 0x3D730EA70FA9B3B9u,
        0x6F1EA8F59EC6133Fu, 0xDCEF13AD135114E6u, 0x6139A4321E4841D3u, 0xF6ED18BFF06CA975u,
        0xECCE2402134A8575u, 0xC24C813531438F18u, 0xC13F4AB12CE00772u, 0x61196414C0733905u,
        0xB9341E7DB23F4F23u, 0x55981BFD1893B3B0u, 0x16E03472AB2DD18Cu, 0x601F0EC72B9CF3FEu,
        0xF38CCCD3B6445BA4u, 0xCFF746C64AD75134u, 0xE9D2676D740063C2u, 0x202A93E45E40E7F5u,
        0x7B581F707775C74Au, 0x6BB1BDF2A4A75ABCu, 0x8088E4C0C794B168u, 0x5C3852B55DA086BCu,
        0x884463FAC0C9C9E7u, 0x884463FAC0C9C9E7u, 0xB9DB6E63B1DA3A0Bu, 0xB9DB6E63B1DA3A0Bu,
        0xBDCFCB9EC71D2AB6u, 0xBDCFCB9EC71D2AB6u, 0xBDCFCB9EC71D2AB6u, 0xBDCFCB9EC71D2AB6u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0xC2649526A893090Du,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0xE145DC717EA3AB98u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x83FC4796ECDE182Eu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x62344470A8516A5Bu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x5FF82C05F5DABB0Du,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x55981BFD1893B3B0u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0xCFF746C64AD75134u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x31A3438A840D778Cu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x31A3438A840D778Cu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x161CB1516DEC3A0Cu,
        0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u, 0x7B77644297F13303u,
    });
}

// Builds 2 x points vertices, alternating the radius r1 at even i and r2 at odd i, with the angle
// stepping by pi / points from turn. A negative r2, as in the pentagram, reflects the odd vertices
// through the centre, so the outline crosses itself.
std::vector<SFillPoint> Star(float cx, float cy, float r1, float r2, int points, float turn)
{
    std::vector<SFillPoint> p;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = turn + 3.14159265358979 * i / points;
        const double r = i % 2 ? r2 : r1;
        p.push_back({cx + float(r * std::cos(a)), cy + float(r * std::sin(a))});
    }
    return p;
}

TEST(FillDigest, ShapeFills)
{
    using Make = std::function<std::unique_ptr<CFillMngr>()>;
    // Each shape holds a factory rather than a filler, so every clip and density starts from a
    // freshly built filler. The rectangle uses CFillMngr itself, and the other kinds move their
    // derived filler into a base pointer.
    const auto rect = [](SFillPoint a, SFillPoint b) -> Make {
        return [=] { auto f = std::make_unique<CFillMngr>(); f->SetRect(a, b); return std::unique_ptr<CFillMngr>(std::move(f)); };
    };
    const auto polygon = [](std::vector<SFillPoint> p) -> Make {
        return [=] { auto f = std::make_unique<CPolygonFiller>(); f->SetPolygon(p); return std::unique_ptr<CFillMngr>(std::move(f)); };
    };
    const auto ellipse = [](SFillPoint a, SFillPoint b) -> Make {
        return [=] { auto f = std::make_unique<CEllipseFiller>(); f->SetEllipse(a, b); return std::unique_ptr<CFillMngr>(std::move(f)); };
    };
    // Builds the ellipse from three points instead of two corners.
    const auto turned = [](SFillPoint p1, SFillPoint p2, SFillPoint p3) -> Make {
        return [=] { auto f = std::make_unique<CEllipseFiller>(); f->SetEllipse(p1, p2, p3); return std::unique_ptr<CFillMngr>(std::move(f)); };
    };
    const struct {
        const char *what;
        Make make;
    } shapes[] = {
        {"rectangle", rect({3.3f, 7.6f}, {51.2f, 40.1f})},
        {"thin rectangle", rect({10.2f, 4.1f}, {10.7f, 60.9f})},
        {"flat rectangle", rect({-5.5f, 20.25f}, {200.5f, 20.75f})},
        {"star", polygon(Star(60.3f, 35.7f, 50, 18, 9, 0.1f))},
        {"flat triangle", polygon({{-20.4f, 30.2f}, {170.3f, 33.9f}, {40.1f, 41.7f}})},
        {"pentagram", polygon(Star(75, 38, 36, -36, 5, 0.3f))},
        {"sliver", polygon({{1.1f, 10.49f}, {140.3f, 12.51f}, {140.3f, 12.52f}, {1.2f, 10.5f}})},
        {"inscribed ellipse", ellipse({4.5f, 10.2f}, {139.5f, 70.8f})},
        {"small ellipse", ellipse({30.3f, 30.6f}, {37.9f, 33.1f})},
        {"ellipse beyond", ellipse({-60.5f, -9.5f}, {120.25f, 95.2f})},
        {"turned ellipse", turned({100, 20}, {40, 60}, {60, 20})},
    };
    // The full picture and an inner rectangle. Names show only clip.left, which is enough to tell
    // 0 from 17.
    const SEdgeRect clips[] = {{0, 0, kWidth, kHeight}, {17, 9, 120, 61}};
    std::vector<std::string> names;
    std::vector<uint64_t> digests;
    // Each shape, clip and density adds two digests, channel then colour, so the 11 shapes give 88
    // pinned values in this order.
    for (const auto &shape : shapes)
        for (const SEdgeRect &clip : clips)
            for (const float density : {1.0f, 0.6f}) {
                const std::string name = std::string(shape.what) + " clip " + std::to_string(clip.left) + " density " +
                                         std::to_string(density);
                TChannel channel(kWidth, kHeight);
                channel.Fill(0);
                // Markers of 150 in every third column, on a diagonal that wraps at kHeight.
                // Output that keeps, blends over or overwrites existing values shows up in the
                // digest.
                for (int32_t x = 0; x < kWidth; x += 3)
                    channel.At(x, x % kHeight) = 150;
                ChannelRowOutput output(channel, density < 1 ? 200 : 255);
                auto filler = shape.make();
                filler->SetDensity(density);
                // The returned row count is xored into the channel digest, so a change in the
                // count alone is also caught.
                const int32_t rows = filler->Fill(clip, output);
                names.push_back(name + " channel");
                digests.push_back(DigestOf(channel) ^ uint64_t(rows));

                // The same filler is reused for a second Fill into a fresh image of one opaque
                // colour, so Fill must give its result again on a filler that has already filled.
                // This second call's row count is not recorded.
                TMTC image(kWidth, kHeight);
                image.Fill(0xFF20A0E0);
                const PixelPipeline pipeline;
                PipelineRowOutput colour(pipeline, image, 0xC0C03010);
                filler->Fill(clip, colour);
                names.push_back(name + " colour");
                digests.push_back(DigestOf(image));
            }
    ExpectDigests(names, digests, {
        0x37E52A808D280A2Bu, 0xAC5C2791441A79D1u, 0x13957DCBD3AAF0D2u, 0x32508B103194EB6Fu,
        0xEDAC003D64393D97u, 0x2DE001F6222B7456u, 0x6E34D4D5BADD005Du, 0x97E9D65695112141u,
        0x94C403C8087D2F06u, 0x086638DA6BEABBAEu, 0xCEE5D706F00798F1u, 0x1DAB437FD7E11D05u,
        0x0540008FA9226151u, 0x032059BBF0B10A68u, 0x0540008FA9226151u, 0x032059BBF0B10A68u,
        0x6F72D4CCEAD45C1Bu, 0xE0A71897BD227C05u, 0xD28CDF9955BE2DDFu, 0x94B397FD508DAF6Eu,
        0x22FFE1E9F6B63085u, 0x27902D88B1AD1C39u, 0x277DA99980CDFC61u, 0xDB531F5DB6AF664Eu,
        0x312ABC48FF4DBEFAu, 0x0512781D7F1B933Eu, 0x5FF9C790E3AED357u, 0x4A810B429F9A9502u,
        0x7CABFDAADDB65A3Fu, 0x9332C2B717D5A809u, 0x174686AAA062A0F8u, 0x1D3A839321C774ECu,
        0x25C4D6C336400372u, 0x8502D2EA33A6685Bu, 0xF45F9888D8DA9E82u, 0x98D2D534DF75338Fu,
        0xFAACC83C0CC7E714u, 0x746FC3B7D02E744Eu, 0x4A1185C4D1427E85u, 0x0AE4F42EA3D49AADu,
        0x0540008FA9226151u, 0x032059BBF0B10A68u, 0x0540008FA9226151u, 0x032059BBF0B10A68u,
        0x0540008FA9226151u, 0x032059BBF0B10A68u, 0x0540008FA9226151u, 0x032059BBF0B10A68u,
        0x3CBA897350BEF5CFu, 0x8733EFB8836BE37Au, 0x0540008FA9226152u, 0x032059BBF0B10A68u,
        0x6F7C97BE97E0C9D9u, 0x17DEF11C6457C96Eu, 0x0540008FA9226150u, 0x032059BBF0B10A68u,
        0x62D214D5D5E59417u, 0x5AAA732767276AD8u, 0xBAE6A02E50F5413Eu, 0x32CD0301602BE384u,
        0xDD8BB5B478350DC6u, 0x7D4AA579523E6333u, 0x9BF093014801A64Du, 0x11045F42E1C9AECAu,
        0xE8FC7547075EDC9Bu, 0x732D3DC0A075D657u, 0xF280518FDE0C4C02u, 0x10D8456008158367u,
        0xE8FC7547075EDC9Bu, 0x732D3DC0A075D657u, 0xF280518FDE0C4C02u, 0x10D8456008158367u,
        0x2E7C1198E7796935u, 0x20C5C513B3073E8Cu, 0x13FACF5B375C10D4u, 0x8EB174840AC47FA1u,
        0x10201DE653F3D44Bu, 0x4F327A4FECE48A9Bu, 0x9FD2ADD151340CA4u, 0x33AA43CFA283252Bu,
        0x35ED7A713C89593Cu, 0x06AE0DB9F51106C1u, 0xB2E4570337B5A4CBu, 0xEFF6F53F4664D654u,
        0x58F318273D2F00B2u, 0x80F80487E3BCB0D4u, 0x8A92A987EB137AEBu, 0x7736A55C902D611Fu,
    });
}

} // namespace
} // namespace pv
