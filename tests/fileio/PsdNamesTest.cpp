// Layer and mask names through PSD documents: written as code page 932 Pascal names (cut at 255
// bytes, never inside a character) beside the whole name in Unicode, they come back whole from
// the program's own documents and from documents that psd-tools wrote, and psd-tools reads the
// program's documents with the same names.
#include "fileio/PsdLayers.h"

#include "../document/ReplayFixture.h"
#include "ProgramRun.h"
#include "TempFolder.h"

#include "selection/CMaskMngr.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pv::test {
namespace {

std::string Repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct NameCase {
    std::string name;      // as the picture holds it
    std::string pascal;    // the code page 932 bytes stored as the Pascal name
    std::string fromPascal = {}; // the name the Pascal name alone gives back, when not the same
};

// Layers from the bottom up.
const std::vector<NameCase> kLayerNames = {
    {"(背景)", "(\x94\x77\x8c\x69)"},
    {"背", "\x94\x77"},
    {"ﾚｲﾔ1", "\xda\xb2\xd4" "1"},
    // Thirty characters; the code of "十" has a backslash as its second byte.
    {"ﾚｲﾔの名前は三十文字です。ABC漢字かなカナ1234567",
     "\xda\xb2\xd4\x82\xcc\x96\xbc\x91\x4f\x82\xcd\x8e\x4f\x8f\x5c\x95\xb6\x8e\x9a\x82\xc5\x82\xb7\x81\x42"
     "ABC\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8\x83\x4a\x83\x69" "1234567"},
    // 256 bytes: the 255th is the first of a character's two, so 254 are kept.
    {"ab" + Repeated("背", 127), "ab" + Repeated("\x94\x77", 126), "ab" + Repeated("背", 126)},
    // A character the code page lacks.
    {"絵🎨", "\x8a\x47?", "絵?"},
};

// Masks in list order, each with content so that it is written.
const std::vector<NameCase> kMaskNames = {
    {"透明度", "\x93\xa7\x96\xbe\x93\x78"},
    // 257 bytes: cut to exactly 255.
    {"ﾏｽｸ" + Repeated("選", 127), "\xcf\xbd\xb8" + Repeated("\x91\x49", 126), "ﾏｽｸ" + Repeated("選", 126)},
    {"選択🎨", "\x91\x49\x91\xf0?", "選択?"},
};

constexpr int32_t kWidth = 4, kHeight = 3;

void NamePicture(Picture &p)
{
    TPaper &paper = *p.paper;
    ASSERT_TRUE(paper.InitPaper("names", p.image, 72, kWidth, kHeight, kWidth, kHeight));
    CLayerMngr &layers = paper.Layers();
    for (int32_t i = 0; i < int32_t(kLayerNames.size()); ++i) {
        if (i > 0) {
            ASSERT_EQ(i, layers.AddLayer(i, kWidth, kHeight, 3, false, 255, true));
        }
        layers.At(i)->name = kLayerNames[size_t(i)].name;
    }
    CMaskMngr &masks = paper.Masks();
    for (int32_t k = 0; k < int32_t(kMaskNames.size()); ++k) {
        if (k > 0)
            masks.InsertNew(k);
        CMaskData &mask = *masks.At(k);
        ASSERT_TRUE(mask.CreateImage(kWidth, kHeight));
        mask.Image()->WriteValue(k, 1, 200);
        mask.name = kMaskNames[size_t(k)].name;
    }
    paper.RecomposeAll(false);
}

// Every layer's and every mask's name, the layers' first.
std::vector<std::string> Names(TPaper &paper, size_t masks)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < paper.LayerCount(); ++i)
        names.push_back(paper.LayerAt(i)->name);
    for (size_t k = 0; k < masks && int32_t(k) < paper.Masks().Count(); ++k)
        names.push_back(paper.Masks().At(int32_t(k))->name);
    return names;
}

std::vector<std::string> Expected(bool whole)
{
    std::vector<std::string> names;
    for (const std::vector<NameCase> *list : {&kLayerNames, &kMaskNames})
        for (const NameCase &c : *list)
            names.push_back(whole || c.fromPascal.empty() ? c.name : c.fromPascal);
    return names;
}

TEST(PsdNames, NamesComeBackFromTheProgramsOwnDocuments)
{
    // From save version 5 the Unicode names travel and give the whole names back; before, only
    // the Pascal names do.
    for (const int version : {6, 5, 4}) {
        SCOPED_TRACE(version);
        TempFolder folder("pv-psd-names");
        Picture written;
        NamePicture(written);
        ASSERT_EQ(fileio::psd::kOk, fileio::ExportPsd(folder / "names.psd", *written.paper, version, false));
        Picture read;
        ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(folder / "names.psd", *read.paper, read.image));
        EXPECT_EQ(Expected(version >= 5), Names(*read.paper, kMaskNames.size()));
    }
}

std::string Hex(const std::string &bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// What the peer printed of one name: "layer pascal=.. unicode=.. terminated=..".
std::string PeerLine(const char *kind, const NameCase &c)
{
    return std::string(kind) + " pascal=" + Hex(c.pascal) + " unicode=" + Hex(c.name) + " terminated=1";
}

TEST(PsdNames, PsdToolsReadsTheNamesAndWritesThemBack)
{
    TempFolder folder("pv-psd-names");
    Picture written;
    NamePicture(written);
    ASSERT_EQ(fileio::psd::kOk, fileio::ExportPsd(folder / "ours.psd", *written.paper, 6, false));

    const ProgramRun peer = RunProgram(std::string(PV_PYTHON3) + " " + PV_PSD_NAMES_SCRIPT + " " +
                                       (folder / "ours.psd").string() + " " + (folder / "theirs.psd").string());
    ASSERT_TRUE(peer.succeeded) << peer.output;
    std::vector<std::string> expected, printed;
    for (const NameCase &c : kLayerNames)
        expected.push_back(PeerLine("layer", c));
    for (const NameCase &c : kMaskNames)
        expected.push_back(PeerLine("alpha", c));
    std::istringstream lines(peer.output);
    for (std::string line; std::getline(lines, line);)
        printed.push_back(line);
    EXPECT_EQ(expected, printed);

    // psd-tools keeps the whole names only as Unicode names: its Pascal names are '?'.
    Picture read;
    ASSERT_EQ(fileio::psd::kOk, fileio::ImportPsd(folder / "theirs.psd", *read.paper, read.image));
    EXPECT_EQ(Expected(true), Names(*read.paper, kMaskNames.size()));
}

} // namespace
} // namespace pv::test
