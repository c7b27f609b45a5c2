// Written PSD files read back by another reader: the tests write several documents and a
// description of what each holds, then psd_tools_readback.py opens them with python3-psd-tools
// and compares layers, names, blend modes, opacities, offsets, visibility, pixels, the merged
// image, the extra channels and the thumbnail.
#include "PsdWriterDocument.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

using namespace pixkit_test;

// The thumbnail of the tests: upper half red, lower half blue, rows bottom-up.
constexpr int32_t kThumbnailWidth = 6, kThumbnailHeight = 4;

// 24-bit bitmap rows are padded to 4 bytes: 6 pixels x 3 bytes = 18, rounded up to 20, so 80 bytes
// for four rows.
void SetRedOverBlueThumbnail(TestDocument &document)
{
    document.thumbnailHeader = MakeHeader(kThumbnailWidth, kThumbnailHeight, 24);
    const size_t stride = (kThumbnailWidth * 3 + 3) / 4 * 4;
    document.thumbnailPixels.assign(stride * kThumbnailHeight, 0);
    for (int32_t stored = 0; stored < kThumbnailHeight; ++stored) {
        // Rows are stored bottom-up, so stored rows 2 and 3 are the upper half as shown.
        const bool upper = stored >= kThumbnailHeight / 2;
        for (int32_t x = 0; x < kThumbnailWidth; ++x) {
            uint8_t *pixel = document.thumbnailPixels.data() + stride * stored + 3 * x;
            // Bytes go in blue, green, red order, as 24-bit bitmap pixels are stored. The upper
            // half therefore gets red 220 and the lower half blue 220.
            pixel[0] = upper ? 20 : 220;
            pixel[1] = 20;
            pixel[2] = upper ? 220 : 20;
        }
    }
}

std::string Quoted(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// "[a,b,...]" or, with braces "{}", "{a,b,...}".
std::string Joined(const std::vector<std::string> &items, const char *brackets = "[]")
{
    // brackets must hold at least two characters. An empty list gives just the pair, "[]".
    std::string out(1, brackets[0]);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += ',';
        out += items[i];
    }
    return out + brackets[1];
}

// Formats each element and joins the results as a JSON array. It is used for bytes, names and ids.
template <class Values, class Format>
std::string JoinedEach(const Values &values, Format format)
{
    std::vector<std::string> items;
    for (const auto &value : values)
        items.push_back(format(value));
    return Joined(items);
}

std::string Numbers(const Bytes &bytes)
{
    // Each byte is written as a decimal, so {0, 255} gives "[0,255]".
    return JoinedEach(bytes, [](uint8_t b) { return std::to_string(b); });
}

// What the peer should find in the file written from `document`. `names` are the layer
// names as the peer shows them (the Unicode name where there is one).
std::string Describe(const std::string &file, const TestDocument &document,
                     const std::vector<std::string> &names)
{
    // The JSON is built by hand from the same document that was saved, so the expected values are
    // exactly what the callbacks served.
    const PsdInfo &info = document.info;
    std::string json = "{\"file\":" + Quoted(file);
    json += ",\"width\":" + std::to_string(info.width) + ",\"height\":" + std::to_string(info.height);
    json += ",\"channels\":" + std::to_string(info.channels);
    // 3 for RGB, 1 otherwise.
    json += ",\"mode\":" + std::to_string(info.colourMode == PIXKIT_PSD_RGB ? 3 : 1);
    json += ",\"compression\":" + std::to_string(document.compression);
    json += ",\"saveVersion\":" + std::to_string(document.saveVersion);
    const int count = static_cast<int>(document.layers.size());
    // With mergedTransparency the expected stored count is the negated layer count: 5 layers give
    // -5.
    json += ",\"storedLayerCount\":" + std::to_string(info.mergedTransparency ? -count : count);
    json += ",\"layers\":[";
    for (size_t i = 0; i < document.layers.size(); ++i) {
        const TestLayer &layer = document.layers[i];
        const PsdLayerInfo &r = layer.record;
        const bool diss = std::memcmp(r.blendKey, "diss", 4) == 0;
        if (i != 0)
            json += ',';
        json += "{\"name\":" + Quoted(names.at(i));
        json += ",\"blendCode\":" + std::to_string(diss ? -100 : r.blendCode);   // -100: "diss"
        json += ",\"opacity\":" + std::to_string(r.opacity);
        json += ",\"left\":" + std::to_string(r.left) + ",\"top\":" + std::to_string(r.top);
        json += ",\"right\":" + std::to_string(r.right) + ",\"bottom\":" + std::to_string(r.bottom);
        // Flag bit 2 hides a layer and bit 1 protects its transparency, matching how LayeredRgb
        // sets flags.
        json += std::string(",\"visible\":") + ((r.flags & 2) ? "false" : "true");
        json += std::string(",\"protected\":") + ((r.flags & 1) ? "true" : "false");
        if (r.maskPresent)
            json += ",\"mask\":[" + std::to_string(r.maskLeft) + "," + std::to_string(r.maskTop) + "," +
                    std::to_string(r.maskRight) + "," + std::to_string(r.maskBottom) + "]";
        // JSON keys must be strings, so each channel id is quoted, e.g. {"-1":[...],"0":[...]}.
        // data[c] pairs with channelIds[c].
        std::vector<std::string> channels;
        for (size_t c = 0; c < layer.channelIds.size(); ++c)
            channels.push_back(Quoted(std::to_string(layer.channelIds[c])) + ":" + Numbers(layer.data[c]));
        json += ",\"channels\":" + Joined(channels, "{}") + "}";
    }
    json += "],\"merged\":" + JoinedEach(document.merged, Numbers);
    json += ",\"alphaNames\":" + JoinedEach(document.alphaNames, Quoted);
    json += ",\"unicodeAlphaNames\":" + JoinedEach(document.unicodeAlphaNames, Quoted);
    json += ",\"alphaIds\":" + JoinedEach(document.alphaIds, [](int32_t id) { return std::to_string(id); });
    // A thumbnail is expected only when one was set, and "exchanged" is true only for save version
    // 4.
    if (!document.thumbnailHeader.empty())
        json += ",\"thumbnail\":{\"width\":" + std::to_string(kThumbnailWidth) + ",\"height\":" +
                std::to_string(kThumbnailHeight) + ",\"exchanged\":" +
                (document.saveVersion == 4 ? "true" : "false") + "}";
    return json + "}";
}

TestDocument LayeredRgb(int compression, int saveVersion)
{
    // A 24 x 16 RGB document with two extra channels, each given a name, a Unicode name and an id.
    TestDocument document = MakeDocument(24, 16, true, 2);
    document.compression = compression;
    document.saveVersion = saveVersion;
    document.info.hasAlphaNames = document.info.hasUnicodeAlphaNames = document.info.hasAlphaIds = 1;
    document.alphaNames = {"Alpha 1", "mask"};
    document.unicodeAlphaNames = {"Alpha 1", "\xe3\x83\x9e\xe3\x82\xb9\xe3\x82\xaf"};
    document.alphaIds = {10, 11};
    TestLayer &background = AddLayer(document, 0, 0, 24, 16, "\x94\x77\x8c\x69");   // cp932
    background.hasUnicodeName = true;
    background.unicodeName = "\xe8\x83\x8c\xe6\x99\xaf";
    // Its bounds start at -5, -3, so the layer lies partly outside the 24 x 16 canvas.
    TestLayer &multiply = AddLayer(document, -5, -3, 10, 9, "multiply", 0);
    multiply.record.opacity = 128;
    multiply.record.flags = 2;   // hidden
    TestLayer &screen = AddLayer(document, 12, 6, 30, 20, "screen", 4);
    screen.record.opacity = 200;
    screen.record.flags = 1;     // transparency protected
    screen.record.maskPresent = 1;
    screen.record.maskLeft = 13;
    screen.record.maskTop = 7;
    screen.record.maskRight = 20;
    screen.record.maskBottom = 15;
    // The extra channel -2 is 7 x 8, the size of the mask rectangle from 13, 7 to 20, 15.
    screen.channelIds.push_back(-2);
    screen.data.push_back(Pattern(7, 8, 13, 3, 5));
    TestLayer &dissolve = AddLayer(document, 3, 4, 8, 9, "dissolve", 3);
    std::memcpy(dissolve.record.blendKey, "diss", 4);
    dissolve.record.opacity = 77;
    // The opposite of the document's compression (0 becomes 1, 1 becomes 0), so this one layer is
    // stored differently from the rest.
    dissolve.compression = 1 - compression;
    // The reference AddLayer returns is used at once, before a later AddLayer can move it.
    AddLayer(document, -2, 10, 6, 18, "lighten", 11).record.opacity = 1;
    SetRedOverBlueThumbnail(document);
    return document;
}

TEST(PsdWriterReadback, PeerReaderSeesWhatWasWritten)
{
    ScratchFolder folder;
    std::vector<std::string> described;
    // Taking the document by value keeps the recorded calls apart from the caller's copy.
    // ASSERT_EQ inside the lambda only returns from the lambda, so after a failed save the later
    // saves still run, but the failed one has no description.
    auto save = [&](const std::string &file, TestDocument document, const std::vector<std::string> &names) {
        ASSERT_EQ(SaveDocument(document, folder.File(file)), 0) << file << ": " << gdllGetExtInfo(0)->message;
        described.push_back(Describe(file, document, names));
    };
    const std::vector<std::string> layeredNames = {"\xe8\x83\x8c\xe6\x99\xaf", "multiply", "screen", "dissolve", "lighten"};
    save("rgb_packbits_v6.psd", LayeredRgb(1, 6), layeredNames);
    // Before version 5 no Unicode name is written: the peer shows the code page 932 bytes its
    // own way, so the layer named only by them is left out of the comparison of names.
    TestDocument raw = LayeredRgb(0, 4);
    raw.info.mergedTransparency = 1;
    std::vector<std::string> rawNames = layeredNames;
    rawNames[0] = "";
    save("rgb_raw_v4_transparency.psd", std::move(raw), rawNames);
    TestDocument grey = MakeDocument(10, 7, false, 1);
    grey.compression = 0;
    grey.saveVersion = 3;
    AddLayer(grey, 0, 0, 10, 7, "paper");
    AddLayer(grey, 4, -2, 12, 3, "ink", 0).record.opacity = 90;
    save("grey_raw_v3.psd", std::move(grey), {"paper", "ink"});
    TestDocument flat = MakeDocument(9, 5, true);
    SetRedOverBlueThumbnail(flat);
    save("rgb_flat_v5.psd", std::move(flat), {});

    // All the descriptions go into one JSON array beside the saved files in the scratch folder.
    std::ofstream(folder.File("expected.json")) << Joined(described) << "\n";

    // The peer gets the folder path, and its output must report four documents, one for each save
    // above.
    const pv::test::ProgramRun peer =
        pv::test::RunProgram(std::string(PV_PYTHON3) + " " + PV_PSD_READBACK_SCRIPT + " " + folder.path().string());
    EXPECT_TRUE(peer.succeeded) << peer.output;
    EXPECT_NE(peer.output.find("4 documents read back"), std::string::npos) << peer.output;
}

} // namespace
