// The application settings: defaults and ranges, a round trip through the settings file, the
// migration of older settings, per-tool densities, docking layout and recent files.
#include "app/CAppProfile.h"
#include "app/DockingLayout.h"
#include "app/RecentFiles.h"
#include "platform/SettingsFile.h"
#include "tools/PenVariants.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pv {
namespace {

SystemInfo TestSystem()
{
    SystemInfo info;
    info.programFolder = "/opt/pv/bin";
    info.clockRate = 2.5e9;
    info.screenWidth = 1920;
    info.screenHeight = 1080;
    return info;
}

TEST(AppProfile, AFreshUserGetsTheDefaults)
{
    CAppProfile p;
    // An empty store means every field falls back to its default, and the path defaults are taken
    // from the SystemInfo passed in rather than from the store.
    p.Load(SettingsStore(), TestSystem());
    EXPECT_EQ(0, p.appVerID);
    EXPECT_EQ("/opt/pv/bin", p.loadPath);
    EXPECT_EQ("", p.palFile);
    EXPECT_EQ(90, p.jpegQuality);
    EXPECT_EQ(6, p.psdSaveVer);
    EXPECT_EQ(25, p.gridW);
    EXPECT_EQ(8, p.undoMax);
    EXPECT_EQ(1, p.gradRepCnt);
    EXPECT_TRUE(p.useFilePreview);
    EXPECT_TRUE(p.useZoomAntialias) << "a clock above 1 GHz";
    EXPECT_EQ(0xFFFFFF, p.bgCol);
    EXPECT_EQ(-1, p.mainWinW);
    EXPECT_TRUE(p.mainWinMax);
    EXPECT_EQ(-1, p.charset);
    EXPECT_EQ(72, p.paper[5].dpi);
    EXPECT_FLOAT_EQ(480.0f, p.paper[0].h);

    // The same profile is reloaded on a 0.8 GHz machine; the flag must turn off, so Load derives
    // it again on each call rather than keeping the earlier value.
    SystemInfo slow = TestSystem();
    slow.clockRate = 8e8;
    p.Load(SettingsStore(), slow);
    EXPECT_FALSE(p.useZoomAntialias);
}

TEST(AppProfile, StoredValuesAreKeptToTheirRanges)
{
    // A pointer to member lets one loop check many int fields, each stored once and read back
    // through a fresh profile.
    struct Case {
        const char *section, *name;
        int32_t stored;
        int32_t CAppProfile::*field;
        int32_t read;
    } cases[] = {
        {"fileIO", "jpegQuality", 150, &CAppProfile::jpegQuality, 100},
        {"fileIO", "jpegQLow", -4, &CAppProfile::jpegQLow, 0},
        {"fileIO", "jpegQType", 9, &CAppProfile::jpegQType, 4},
        {"fileIO", "psdSaveVer", 2, &CAppProfile::psdSaveVer, 3},
        {"fileIO", "psdSaveVer", 8, &CAppProfile::psdSaveVer, 7},
        {"config", "mouseMBtnFunc", 11, &CAppProfile::mouseMBtnFunc, 10},
        {"window", "mainWinW", 50, &CAppProfile::mainWinW, 200},
        {"window", "mainWinW", 5000, &CAppProfile::mainWinW, 1920},
        {"window", "mainWinH", 150, &CAppProfile::mainWinH, 200},
        {"window", "mainWinW", -1, &CAppProfile::mainWinW, -1},
        {"window", "mainWinH", -7, &CAppProfile::mainWinH, -1},
        {"window", "layerWinX", INT32_MIN, &CAppProfile::layerWinX, -32768},
        {"window", "layerWinW", INT32_MAX, &CAppProfile::layerWinW, 32767},
        {"window", "dockSiteCount", -2, &CAppProfile::dockSiteCount, 0},
        {"config", "undoMax", 1000000, &CAppProfile::undoMax, 50},
        {"config", "undoMax", -3, &CAppProfile::undoMax, 0},
        {"config", "threads", 100000, &CAppProfile::threads, kMaxThreads},
        {"config", "threads", -1, &CAppProfile::threads, 0},
        {"config", "gridW", 1000, &CAppProfile::gridW, 500},
        {"config", "gridH", 1, &CAppProfile::gridH, 2},
        {"config", "fillLimit", 0, &CAppProfile::fillLimit, 1},
        {"config", "wandTarget", 2, &CAppProfile::wandTarget, 1},
        {"config", "gradRepCnt", 0, &CAppProfile::gradRepCnt, 1},
        {"config", "gradRepCnt", 70000, &CAppProfile::gradRepCnt, 65535},
        {"config", "appVerID", -5, &CAppProfile::appVerID, 0},
        {"fileIO", "pictLoadExtIdx", 0, &CAppProfile::pictLoadExtIdx, 1},
        {"color", "fgCol", -1, &CAppProfile::fgCol, 0},
        {"color", "bgCol", 0x7FFFFFFF, &CAppProfile::bgCol, 0xFFFFFF},
        {"font", "charset", 1000, &CAppProfile::charset, 255},
        {"font", "spacing", -40000, &CAppProfile::spacing, -32768},
        {"fileIO", "psdSaveFlags", INT32_MIN, &CAppProfile::psdSaveFlags, INT32_MIN}, // a word of flags
    };
    // Each case gets its own store and profile, so one stored value cannot hide another. For
    // example, mainWinW 50 rises to 200 and 5000 falls to the screen width 1920, while any
    // negative size reads as -1. psdSaveVer 2 rises to 3 and 8 falls to 7, and psdSaveFlags keeps
    // even INT32_MIN because it is a word of flags.
    for (const Case &c : cases) {
        SettingsStore store;
        store.WriteInt(c.section, c.name, c.stored);
        CAppProfile p;
        p.Load(store, TestSystem());
        EXPECT_EQ(c.read, p.*c.field) << c.name << " stored as " << c.stored;
    }

    // Doubles are kept to the range before they become floats: beyond a float's range a cast
    // has no defined result.
    using Get = float (*)(const CAppProfile &);
    // A getter lambda is used instead of a pointer to member because the paper values sit inside
    // array elements.
    const struct {
        const char *section, *name;
        double stored;
        Get get;
        float read;
    } floats[] = {
        {"config", "opaquePaint", 1e300, [](const CAppProfile &p) { return p.opaquePaint; }, 1.0f},
        {"config", "opaqueLine", -1e300, [](const CAppProfile &p) { return p.opaqueLine; }, 0.01f},
        {"config", "opaqueFont", 0.0, [](const CAppProfile &p) { return p.opaqueFont; }, 0.01f},
        {"config", "opaqueDraw", 0.5, [](const CAppProfile &p) { return p.opaqueDraw; }, 0.5f},
        {"paper", "w0", 1e300, [](const CAppProfile &p) { return p.paper[0].w; }, 10000.0f},
        {"paper", "h5", -2.0, [](const CAppProfile &p) { return p.paper[5].h; }, 0.0f},
    };
    // The opacity fields are kept to 0.01 through 1, so -1e300 and 0.0 both read as 0.01. Paper
    // sides are kept to 0 through 10000, so 1e300 reads as 10000 and -2.0 reads as 0.
    for (const auto &c : floats) {
        SettingsStore store;
        store.WriteDouble(c.section, c.name, c.stored);
        CAppProfile p;
        p.Load(store, TestSystem());
        EXPECT_EQ(c.read, c.get(p)) << c.name << " stored as " << c.stored;
    }
    // Integer paper fields are capped as well: dpi3 of 1000 reads as 600 and unit1 of 7 reads as
    // 2.
    SettingsStore presets;
    presets.WriteInt("paper", "dpi3", 1000);
    presets.WriteInt("paper", "unit1", 7);
    CAppProfile withPresets;
    withPresets.Load(presets, TestSystem());
    EXPECT_EQ(600, withPresets.paper[3].dpi);
    EXPECT_EQ(2, withPresets.paper[1].unit);

    // A key holding a string where an int is expected, or the reverse, reads as absent, so gridW
    // keeps its default of 25 and loadPath keeps the program folder.
    SettingsStore wrongType;
    wrongType.WriteString("config", "gridW", "30");
    wrongType.WriteInt("fileIO", "loadPath", 3);
    CAppProfile p;
    p.Load(wrongType, TestSystem());
    EXPECT_EQ(25, p.gridW) << "a value of another type reads as missing";
    EXPECT_EQ("/opt/pv/bin", p.loadPath);
}

TEST(AppProfile, PresetsInPixels)
{
    const struct {
        PaperPreset preset;
        int32_t width, height;
    } cases[] = {
        {{0, 72, 640.7f, 480}, 640, 480},
        {{1, 300, 8.27f, 11.69f}, 2481, 3506}, // 11.69 as a float lies just below
        {{2, 350, 21.0f, 29.7f}, 2893, 4092},
        {{0, 72, 2.0f, 20000}, 8, 10000},
    };
    // The expected counts are the size times the dpi with the fraction dropped, and unit 2 also
    // divides by 2.54. For example, 8.27 × 300 = 2481, 21.0 / 2.54 × 350 ≈ 2893.7, which gives
    // 2893, and 640.7 px gives 640. A side is raised to at least 8 and capped at 10000.
    for (const auto &c : cases) {
        const PixelSize size = PresetPixels(c.preset);
        EXPECT_EQ(c.width, size.width) << c.preset.w;
        EXPECT_EQ(c.height, size.height) << c.preset.h;
    }
}

TEST(AppProfile, SaveAndLoadThroughTheSettingsFile)
{
    CAppProfile p;
    // Loading from an empty store first fills the untouched fields with defaults; Save writes
    // those too, which the format check at the end relies on.
    p.Load(SettingsStore(), TestSystem());
    p.gradFile = "/home/u/my.pgs";
    p.jpegUseProgressive = true;
    p.undoMax = 20;
    p.opaqueLine = 0.25f;
    p.fgCol = 0x123456;
    p.paper[3] = {2, 300, 21.0f, 29.7f};
    p.layerWinX = 640;
    p.face = "ＭＳ ゴシック";
    p.psdSaveFlags = 5; // read, never written
    p.SetTwoColourGradation({2, 1, 1, 7});
    SettingsStore store;
    p.Save(store);

    // The process id keeps the file name apart from other test runs sharing the temp folder; the
    // file is removed before any assertion can stop the test.
    const auto path = std::filesystem::temp_directory_path() / ("pv-profile-" + std::to_string(::getpid()) + ".ini");
    ASSERT_TRUE(SaveSettingsFile(path, store));
    const SettingsLoad load = LoadSettingsFile(path);
    std::filesystem::remove(path);
    // An empty problem means every line of the file was parsed.
    ASSERT_EQ("", load.problem);

    CAppProfile back;
    back.Load(load.store, TestSystem());
    EXPECT_EQ("/home/u/my.pgs", back.gradFile);
    EXPECT_TRUE(back.jpegUseProgressive);
    EXPECT_EQ(20, back.undoMax);
    EXPECT_FLOAT_EQ(0.25f, back.opaqueLine);
    EXPECT_EQ(0x123456, back.fgCol);
    EXPECT_EQ(300, back.paper[3].dpi);
    EXPECT_FLOAT_EQ(29.7f, back.paper[3].h);
    EXPECT_EQ(640, back.layerWinX);
    EXPECT_EQ("ＭＳ ゴシック", back.face);
    EXPECT_EQ(0, back.psdSaveFlags);
    EXPECT_EQ((GradSettings{2, 1, 1, 7}), back.TwoColourGradation());

    // Each value is written as name=type:value under a bracketed section header, so the file
    // records whether a key is an int, double or string.
    const std::string text = FormatSettings(load.store);
    for (const char *line : {"[fileIO]", "appPath=str:/opt/pv/bin", "jpegQuality=int:90", "[config]",
                             "lastCP=int:932", "opaqueLine=double:0.25", "[paper]", "dpi3=int:300", "[window]",
                             "mainWinMax=int:1", "[font]", "charset=int:-1", "[color]", "bgCol=int:16777215"})
        EXPECT_NE(std::string::npos, text.find(line)) << line;
}

TEST(AppProfile, MigrationImportsOlderPensAndClearsTheGradationFile)
{
    SettingsStore older;
    TStroke pen;
    pen.ApplyDefaults(kPenWatercolour);
    // The older store holds watercolour pen variant 2; once imported, it shows up in the new store
    // under the key penSetting\wc2.
    SavePenVariant(pen, older, kPenWatercolour, 2);
    struct Case {
        int32_t version;
        int imported;
        bool gradFileCleared;
    } cases[] = {{0, 1, true}, {9, 1, true}, {10, 0, true}, {11, 0, false}};
    // Versions 0 and 9 import the pen (MigrateSettings returns a count of 1), while 10 and 11
    // import nothing. Versions up to 10 clear gradFile, and only 11 keeps it. Every case leaves
    // appVerID at 11.
    for (const Case &c : cases) {
        SettingsStore store;
        CAppProfile p;
        p.appVerID = c.version;
        p.gradFile = "old.pgs";
        EXPECT_EQ(c.imported, MigrateSettings(p, store, older)) << c.version;
        EXPECT_EQ(c.gradFileCleared, p.gradFile.empty()) << c.version;
        EXPECT_EQ(c.imported == 1, store.HasKey("penSetting\\wc2")) << c.version;
        EXPECT_EQ(11, p.appVerID);
        // Save writes the migrated version, so the next start does not migrate again.
        p.Save(store);
        EXPECT_EQ(11, store.ReadInt("config", "appVerID"));
    }
}

TEST(AppProfile, ToolDensitiesByToolCode)
{
    CAppProfile p;
    // Codes 13 and 11 both reach opaqueAreaFill.
    p.SetToolDensity(13, 0.4f);
    EXPECT_FLOAT_EQ(0.4f, p.opaqueAreaFill);
    EXPECT_FLOAT_EQ(0.4f, p.ToolDensity(11));
    // 0x80 | 4 is 132, and masking it to seven bits gives 4, the seed-fill code.
    p.SetToolDensity(0x80 | 4, 0.3f);
    EXPECT_FLOAT_EQ(0.3f, p.opaqueSeedFill) << "the low seven bits choose";
    // The copy is taken before code 5 is set, so comparing the two saved stores shows that the
    // call changed nothing.
    CAppProfile before = p;
    p.SetToolDensity(5, 0.2f);
    EXPECT_FLOAT_EQ(1.0f, p.ToolDensity(5));
    SettingsStore a, b;
    before.Save(a);
    p.Save(b);
    EXPECT_EQ(a, b) << "a code without a density stores nothing";
}

TEST(DockingLayout, RestoredOnlyWhenItMatchesAndWithoutBadClients)
{
    DockingLayout layout;
    layout.sites.resize(2);
    layout.sites[0].clients = {0, 3, 11};
    // The second site has a width of 300, is hidden, and holds the single client 5.
    layout.sites[1] = {10, 20, 300, 400, 1, false, {5}};
    SettingsStore store;
    // Save returns the number of sites it wrote.
    EXPECT_EQ(2, layout.Save(store));

    DockingLayout back;
    // Load refuses a layout whose stored site count differs from the count passed in.
    EXPECT_FALSE(DockingLayout::Load(store, 3, back)) << "siteCount 2 with dockSiteCount 3";
    ASSERT_TRUE(DockingLayout::Load(store, 2, back));
    ASSERT_EQ(2u, back.sites.size());
    EXPECT_EQ((std::vector<int32_t>{0, 3, 11}), back.sites[0].clients);
    EXPECT_EQ(300, back.sites[1].w);
    EXPECT_FALSE(back.sites[1].visible);

    // Site 1's list is rewritten with four entries. Entry 0 is still client 5, and entries 1 to 3
    // are each dropped: 12 is out of range, 3 is already in site 0, and -1 is negative. Load still
    // succeeds with only the valid client left.
    store.WriteInt("docking\\dockSite1", "clientCount", 4);
    store.WriteInt("docking\\dockSite1", "clientID1", 12);  // out of range
    store.WriteInt("docking\\dockSite1", "clientID2", 3);   // already docked in site 0
    store.WriteInt("docking\\dockSite1", "clientID3", -1);
    ASSERT_TRUE(DockingLayout::Load(store, 2, back));
    EXPECT_EQ((std::vector<int32_t>{5}), back.sites[1].clients);
}

TEST(RecentFiles, ReadByNameNewestFirstAtMostNine)
{
    SettingsStore store;
    store.WriteString("fileMRU", "path2", "/c.pci");
    store.WriteString("fileMRU", "path0", "/a.pci");
    store.WriteString("fileMRU", "path10", "/stray.pci");
    store.WriteString("fileMRU", "path1", "/b.pci");
    RecentFiles mru;
    // Entries are ordered by the number in their names, not by the order they were written. path10
    // lies past the nine slots, path0 to path8, and is ignored.
    mru.Load(store);
    EXPECT_EQ((std::vector<std::string>{"/a.pci", "/b.pci", "/c.pci"}), mru.paths());

    // Adding a path already in the list moves it to the front instead of adding a second copy.
    mru.Add("/c.pci");
    EXPECT_EQ((std::vector<std::string>{"/c.pci", "/a.pci", "/b.pci"}), mru.paths());
    // Ten new paths push the oldest out, leaving the nine newest with the last one added first.
    for (int i = 0; i < 10; ++i)
        mru.Add("/n" + std::to_string(i));
    EXPECT_EQ(9u, mru.paths().size());
    EXPECT_EQ("/n9", mru.paths().front());
    // After the removal eight paths remain, so Save must also erase the path8 left by the earlier
    // nine-entry list.
    mru.Remove("/n9");
    mru.Save(store);
    RecentFiles back;
    back.Load(store);
    EXPECT_EQ(mru.paths(), back.paths());
    EXPECT_FALSE(store.ReadString("fileMRU", "path8")) << "a shorter list leaves no old entry behind";
}

} // namespace
} // namespace pv
