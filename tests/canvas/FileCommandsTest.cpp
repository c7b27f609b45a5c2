// The file commands' rules without a window: the new-picture dialog's arithmetic and checks,
// the names they make up, opening pictures (cut at 10,000 a side), and saving by extension
// (PNG interlaced 24-bit, no grid in a saved picture, the native file continuing a recording).
#include "canvas/DocumentNames.h"
#include "canvas/FileCommands.h"
#include "canvas/JpegChoice.h"
#include "canvas/NewPictureForm.h"
#include "canvas/PictureFiles.h"

#include "../document/ReplayFixture.h"

#include "platform/WholeFile.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace pv {
namespace {

namespace fs = std::filesystem;
using test::Picture;

using test::TempFolder;

TEST(NewPictureForm, UnitsAndChecks)
{
    // 101 x 75 pixels go to 102 x 76 first, so at 100 pixels an inch they show as 1.02 x 0.76.
    const PaperSides inches = ChangeUnit({101, 75}, SizeUnit::Pixel, SizeUnit::Inch, 100);
    EXPECT_EQ("1.02", ShowSide(inches.width, SizeUnit::Inch));
    EXPECT_EQ("0.76", ShowSide(inches.height, SizeUnit::Inch));
    const PaperSides back = ChangeUnit(inches, SizeUnit::Inch, SizeUnit::Pixel, 100);
    EXPECT_EQ("102", ShowSide(back.width, SizeUnit::Pixel));
    // The cm width is worked from the 102 pixels as well: 2.54 × 102 / 100.
    EXPECT_EQ(2.54 * 102 / 100, ChangeUnit({101, 75}, SizeUnit::Pixel, SizeUnit::Cm, 100).width);
    // 10 cm at 100 dpi is 393.7 pixels.
    EXPECT_EQ(393, ToPixels(10, SizeUnit::Cm, 100)); // truncated, not rounded

    // Each row gives the fields as typed and the message expected, or null when the form is
    // accepted. Sides 8 and 10000 and resolutions 72 and 600 are accepted. A blank field counts as
    // missing. Inch sides are shown in pixels, e.g. 40 in × 300 = 12000. The 1e300 width is shown
    // as 1000000000.
    const struct {
        const char *width, *height, *dpi;
        SizeUnit unit;
        const char *problem; // null: accepted
    } cases[] = {
        {"640", "480", "72", SizeUnit::Pixel, nullptr},
        {"8", "10000", "600", SizeUnit::Pixel, nullptr},
        {"", "480", "72", SizeUnit::Pixel, "幅が必要です！"},
        {"640", " ", "72", SizeUnit::Pixel, "高さが必要です！"},
        {"640", "480", "", SizeUnit::Pixel, "解像度が必要です！"},
        {"7", "480", "72", SizeUnit::Pixel, "幅(7) は 8 ～ 10000 にしてください！"},
        {"640", "10001", "72", SizeUnit::Pixel, "高さ(10001) は 8 ～ 10000 にしてください！"},
        {"640", "480", "601", SizeUnit::Pixel, "解像度は 72 ～ 600 にしてください！"},
        {"640", "480", "71", SizeUnit::Pixel, "解像度は 72 ～ 600 にしてください！"},
        {"40", "2", "300", SizeUnit::Inch, "幅(12000) は 8 ～ 10000 にしてください！"},
        {"1e300", "2", "300", SizeUnit::Inch, "幅(1000000000) は 8 ～ 10000 にしてください！"},
        {"6x", "2", "300", SizeUnit::Inch, "不正な文字により数値を読みとれません！"},
    };
    for (const auto &c : cases) {
        const NewPictureCheck check = CheckNewPicture(c.width, c.height, c.dpi, c.unit);
        EXPECT_EQ(c.problem ? std::optional<std::string>(c.problem) : std::nullopt, check.problem) << c.width << " " << c.dpi;
    }
    // 2.5 x 2 inches at 300 dpi gives 750 x 600 pixels, and the preset keeps that width.
    const NewPictureCheck kept = CheckNewPicture("2.5", "2", "300", SizeUnit::Inch);
    EXPECT_EQ((PixelSize{750, 600}.width), PresetPixels(kept.preset).width);

    EXPECT_EQ("正の数値を入力して下さい！", ReadSideText("-1", SizeUnit::Cm).problem);
    EXPECT_EQ("不正な文字により数値を読みとれません！", ReadSideText("abc", SizeUnit::Pixel).problem);
    EXPECT_EQ(2.5, ReadSideText("2.5", SizeUnit::Inch).value);
    // With a box, the width is the box's right minus its left (50 − 10 = 40). Without one it is
    // the given size.
    EXPECT_EQ(40, ClipboardTabSize(300, 200, SEdgeRect{10, 10, 50, 30}).width);
    EXPECT_EQ(200, ClipboardTabSize(300, 200, std::nullopt).height);
}

TEST(DocumentNames, CountersStemsAndDatedBitmaps)
{
    // Untitled and Paste share one counter, so the numbers run 1, 2, 3 across both kinds.
    WindowNameCounter names;
    EXPECT_EQ("Untitled1", names.Untitled());
    EXPECT_EQ("PASTE2", names.Paste());
    EXPECT_EQ("Untitled3", names.Untitled());

    // The stem drops the folder and the extension.
    EXPECT_EQ("picture", PaperStem("/home/a/picture.pci"));
    EXPECT_EQ("pic_layer2", LayerExportName("/x/pic.png", 2));
    // An empty path gives the bare layer name.
    EXPECT_EQ("layer0", LayerExportName("", 0));

    // The exists test answers from this set, so no files are needed.
    const std::set<fs::path> taken{"/s/2004-7-9-0.bmp", "/s/2004-7-9-1.bmp"};
    const auto exists = [&](const fs::path &p) { return taken.count(p) > 0; };
    EXPECT_EQ(fs::path("/s/2004-7-9-2.bmp"), DatedBitmapPath("/s", 2004, 7, 9, exists));
    EXPECT_EQ(fs::path("/s/2004-12-31-0.bmp"), DatedBitmapPath("/s", 2004, 12, 31, exists));
    // When every number is taken, the result is an empty path.
    EXPECT_EQ(fs::path(), DatedBitmapPath("/s", 2004, 1, 1, [](const fs::path &) { return true; }));
}

TEST(JpegChoice, QualitiesAndFields)
{
    CAppProfile profile;
    JpegChoice choice = KeptJpegChoice(profile);
    // Choice 2 takes its quality from the profile's jpegQStd.
    choice.choice = 2;
    EXPECT_EQ(profile.jpegQStd, JpegRecord(choice, profile).quality);
    // The free choice records freeQuality, and progressive is recorded as −1.
    choice.choice = JpegChoice::kFree;
    choice.freeQuality = 33;
    choice.progressive = true;
    const PixkitJpegOptions record = JpegRecord(choice, profile);
    EXPECT_EQ(33, record.quality);
    EXPECT_EQ(-1, record.progressive);
    EXPECT_EQ(0, record.monochrome);
    // A kept choice reads back with its free quality and its choice.
    KeepJpegChoice(choice, profile);
    EXPECT_EQ(33, KeptJpegChoice(profile).freeQuality);
    EXPECT_EQ(JpegChoice::kFree, KeptJpegChoice(profile).choice);

    // 0 to 100 is accepted, ends included. A trailing letter makes the text unreadable.
    EXPECT_EQ(100, ReadPercent("100").value);
    EXPECT_EQ("範囲は 0 ～ 100 にしてください！", ReadPercent("101").problem);
    EXPECT_EQ("不正な文字により数値を読みとれません！", ReadPercent("9a").problem);
}

// A picture of width x height, written as PNG through pixkit.
void WritePng(const fs::path &path, int32_t width, int32_t height)
{
    // The red byte holds x mod 251 and the low byte holds y mod 241, so any pixel's expected value
    // can be worked out from its place.
    TTC picture(width, height);
    ASSERT_TRUE(picture.IsValid());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.At(x, y) = 0xFF000000u | uint32_t(x % 251) << 16 | uint32_t(y % 241);
    // 150 is written as the resolution, which the open test reads back.
    ASSERT_EQ(0, WritePngPicture(picture, path, 150));
}

TEST(FileCommands, OpensPicturesCutAtTenThousand)
{
    TempFolder folder;
    // 12000 wide is over the 10,000 limit. The height of 50 is within it.
    WritePng(*folder / "wide.png", 12000, 50);
    Picture p;
    const OpenReport report = OpenPictureFile(*folder / "wide.png", FileClass::Png, *p.paper, p.image, p.pen);
    ASSERT_TRUE(report.opened) << report.problem;
    EXPECT_EQ(10000, p.paper->Width());
    EXPECT_EQ(50, p.paper->Height());
    EXPECT_EQ(150, p.paper->resolution);
    EXPECT_EQ((*folder / "wide.png").string(), p.paper->name);
    // The pixel at (9999, 7) matches what WritePng put there, so the cut keeps the left part of
    // the picture.
    EXPECT_EQ(0xFF000000u | 9999u % 251 << 16 | 7u, p.paper->LayerAt(0)->Image()->Pixel(9999, 7));

    const struct {
        const char *name;
        const char *problem;
    } refused[] = {
        {"missing.png", "のｵｰﾌﾟﾝに失敗しました!  (err=16)"},
        {"notes.txt", " は未対応の形式です"},
        {"old.wpe", " は未対応の形式です"},
    };
    // Only part of each message is matched, since the full text also holds the path.
    for (const auto &c : refused) {
        Picture q;
        const OpenReport failed = OpenPictureFile(*folder / c.name, ExtensionClass(c.name), *q.paper, q.image, q.pen);
        EXPECT_FALSE(failed.opened) << c.name;
        EXPECT_NE(std::string::npos, failed.problem.find(c.problem)) << failed.problem;
    }
}

TEST(FileCommands, SavesByExtension)
{
    TempFolder folder;
    Picture p;
    ASSERT_TRUE(p.paper->InitPaper("s", p.image, 96, 40, 30, 40, 30));
    // The grid is switched on, and the composite is taken with the grid showing.
    p.paper->SetGrid(true, 4, true, 4);
    const std::vector<uint32_t> withGrid = test::CompositePixels(*p.paper);
    // This answer to the JPEG question is always a cancel.
    const JpegAsk never = [] { return std::optional<PixkitJpegOptions>(); };

    SaveReport png = SaveByExtension(*p.paper, *folder / "a.png", never, 6);
    ASSERT_TRUE(png.saved);
    EXPECT_EQ("PNG形式で画像を保存しました", png.text);
    std::vector<uint8_t> bytes;
    // The file is read whole, up to 1 MiB.
    ASSERT_EQ(WholeFileRead::Ok, ReadWholeFile(*folder / "a.png", bytes, 1 << 20));
    // IHDR: 8 bits, colour type 2 (RGB), interlaced.
    EXPECT_EQ(8, bytes[24]);
    EXPECT_EQ(2, bytes[25]);
    EXPECT_EQ(1, bytes[28]);
    // The saved picture has no grid; the window shows it again.
    PictureRead read = ReadPictureFile(*folder / "a.png", FileClass::Png);
    ASSERT_TRUE(read.image);
    // Row 4, where a grid line shows, is plain white in the file.
    for (int32_t x = 0; x < 40; ++x)
        EXPECT_EQ(0xFFFFFFFFu, read.image->At(x, 4)) << x;
    EXPECT_EQ(withGrid, test::CompositePixels(*p.paper));

    // An upper-case extension is taken the same way.
    EXPECT_TRUE(SaveByExtension(*p.paper, *folder / "a.BMP", never, 6).saved);
    EXPECT_TRUE(fs::exists(*folder / "a.BMP"));
    // A cancelled JPEG question reports cancelled, and no file is written.
    const SaveReport cancelled = SaveByExtension(*p.paper, *folder / "a.jpg", never, 6);
    EXPECT_FALSE(cancelled.saved);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(fs::exists(*folder / "a.jpg"));
    const SaveReport jpeg = SaveByExtension(*p.paper, *folder / "a.jpg", [] {
        return std::optional<PixkitJpegOptions>(PixkitJpegOptions{0, 0, 0, 80, 0});
    }, 6);
    EXPECT_TRUE(jpeg.saved);
    EXPECT_EQ("画像をJPEGで保存しました", jpeg.text);
    const SaveReport pci = SaveByExtension(*p.paper, *folder / "a.pci", never, 6);
    EXPECT_TRUE(pci.saved);
    EXPECT_EQ((*folder / "a.pci").string() + " として保存しました", pci.text);
    // WPB is a known class that cannot be saved. An unknown extension is named with its path and
    // writes nothing.
    EXPECT_EQ("この形式での保存はｻﾎﾟｰﾄしていません!", SaveByExtension(*p.paper, *folder / "a.wpb", never, 6).text);
    EXPECT_EQ((*folder / "a.xyz").string() + " は未対応の形式です", SaveByExtension(*p.paper, *folder / "a.xyz", never, 6).text);
    EXPECT_FALSE(fs::exists(*folder / "a.xyz"));
    // Only the native class keeps everything.
    EXPECT_TRUE(SaveKeepsEverything(ExtensionClass("a.pci")));
    EXPECT_FALSE(SaveKeepsEverything(ExtensionClass("a.png")));

    // The native file reopens with its recording going on.
    Picture reopened;
    ASSERT_TRUE(OpenPictureFile(*folder / "a.pci", FileClass::Native, *reopened.paper, reopened.image, reopened.pen).opened);
    EXPECT_EQ(40, reopened.paper->Width());
    // The native file reopens with its recording going on.
    EXPECT_TRUE(reopened.paper->Recording());
}

} // namespace
} // namespace pv
