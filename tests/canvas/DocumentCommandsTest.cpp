// The save commands against a window and a shell that only keep what they are told: save as
// names the window and clears the modified flag only for the native file; the overwrite save
// asks first (or says it in the status bar when the question is switched off) and says when it
// failed; a cancelled JPEG dialog says nothing; the dated bitmap skips taken numbers; the layer
// export refuses other formats.
#include "canvas/DocumentCommands.h"

#include "../document/ReplayFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace pv {
namespace {

namespace fs = std::filesystem;

// Keeps only what the commands set. The paper is 32 x 24 and named Untitled1, and the window
// starts modified and editable. waits goes up on BeginWait and down on EndWait, so 0 after a
// command means every wait was ended.
class Window : public DocumentWindow {
public:
    Window() { EXPECT_TRUE(picture.paper->InitPaper("Untitled1", picture.image, 96, 32, 24, 32, 24)); }
    TPaper &Paper() override { return *picture.paper; }
    std::string DocumentPath() const override { return path; }
    void SetDocumentPath(const std::string &p) override { path = p; }
    bool Modified() const override { return modified; }
    void SetModified(bool m) override { modified = m; }
    // A test sets editable to false to stand for a stroke being drawn, which the save commands
    // must refuse.
    bool EditAllowed() const override { return editable; }
    void UpdateTitle() override {}
    void Repaint() override {}
    void BeginWait() override { ++waits; }
    void EndWait() override { --waits; }

    test::Picture picture;
    std::string path;
    bool modified = true, editable = true;
    int waits = 0;
};

// Each save-path question is noted in asked as "folder|name" and answered with the front of
// chosen, which is then removed. An empty queue answers nullopt, which the commands take as a
// cancel.
class Host : public FileCommandHost {
public:
    MessageHost &Messages() override { return messages; }
    std::optional<std::string> ChooseSavePath(SaveDialogKind, const std::string &folder, const std::string &name) override
    {
        asked.push_back(folder + "|" + name);
        if (chosen.empty())
            return std::nullopt;
        std::string next = chosen.front();
        chosen.pop_front();
        return next;
    }
    // jpeg is empty unless a test sets it, so the JPEG question is cancelled by default.
    std::optional<PixkitJpegOptions> AskJpegOptions() override { return jpeg; }
    // With no kept folder the answer is home, which points at the fixture's folder.
    std::string FolderOr(const std::string &kept) override { return kept.empty() ? home : kept; }
    void Saved(const std::string &path) override { saved.push_back(path); }
    void ShowStatus(const std::string &text) override { status = text; }

    // Adds the information texts to RecordedMessages, whose warnings, questions and answer the
    // tests also use.
    struct Told : test::RecordedMessages {
        void Information(std::string_view text) override { information.emplace_back(text); }
        std::vector<std::string> information;
    } messages;
    std::deque<std::string> chosen;
    std::vector<std::string> asked, saved;
    std::optional<PixkitJpegOptions> jpeg;
    std::string home, status;
};

class DocumentCommands : public ::testing::Test {
protected:
    // The folder's name carries the process id, so test processes running side by side do not
    // share files. The destructor removes the folder with everything written into it.
    DocumentCommands() : folder_(fs::temp_directory_path() / ("pv-doc-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder_);
        host_.home = folder_.string();
    }
    ~DocumentCommands() override { fs::remove_all(folder_); }
    std::string In(const char *name) const { return (folder_ / name).string(); }

    fs::path folder_;
    Window window_;
    Host host_;
    CAppProfile profile_;
};

TEST_F(DocumentCommands, SaveAsNamesTheWindowAndOnlyTheNativeFileClearsModified)
{
    // The first save as takes a.png and the second takes a.pci.
    host_.chosen = {In("a.png"), In("a.pci")};
    ASSERT_TRUE(SaveDocumentAs(window_, host_, profile_));
    // savePath is still empty, so the first question asks in home with the picture's name.
    EXPECT_EQ(host_.home + "|Untitled1", host_.asked.at(0));
    // A PNG is not the native file, so the picture stays modified even though its path and name
    // now follow the file.
    EXPECT_TRUE(window_.modified);
    EXPECT_EQ(In("a.png"), window_.path);
    EXPECT_EQ(In("a.png"), window_.Paper().name);
    EXPECT_EQ(folder_.string(), profile_.savePath);
    ASSERT_TRUE(SaveDocumentAs(window_, host_, profile_));
    // The second question uses the folder that savePath kept from the first save.
    EXPECT_EQ(folder_.string() + "|a", host_.asked.at(1)) << "the stem of the picture's name";
    EXPECT_FALSE(window_.modified);
    EXPECT_EQ((std::vector<std::string>{In("a.png"), In("a.pci")}), host_.saved);
    EXPECT_EQ((std::vector<std::string>{"PNG形式で画像を保存しました", In("a.pci") + " として保存しました"}),
              host_.messages.information);
    EXPECT_EQ(0, window_.waits);

    // Cancelled, or while a stroke is drawn: nothing.
    EXPECT_FALSE(SaveDocumentAs(window_, host_, profile_));
    // chosen is empty here, so the call just above was a cancel. With editing refused, nothing is
    // saved even with a path queued.
    window_.editable = false;
    host_.chosen = {In("b.pci")};
    EXPECT_FALSE(SaveDocumentAs(window_, host_, profile_));
    EXPECT_FALSE(fs::exists(In("b.pci")));
}

TEST_F(DocumentCommands, OverwriteSaveAsksSaysAndFails)
{
    // Without a file name it is a save as.
    host_.chosen = {In("c.pci")};
    // The window has no path yet, so the command goes through save as and takes c.pci.
    OverwriteSave(window_, host_, profile_);
    EXPECT_EQ(In("c.pci"), window_.path);
    // Cleared so that the later check sees only the overwrite's own text.
    host_.messages.information.clear();

    window_.modified = true;
    host_.messages.answer = MessageAnswer::No;
    // The write time is noted to show that answering No leaves the file untouched.
    const auto written = fs::last_write_time(In("c.pci"));
    OverwriteSave(window_, host_, profile_);
    ASSERT_EQ(1u, host_.messages.questions.size());
    EXPECT_EQ("上書き保存してよろしいですか？\r    path = " + In("c.pci"), host_.messages.questions[0]);
    EXPECT_TRUE(window_.modified) << "No ends the command";
    EXPECT_EQ(written, fs::last_write_time(In("c.pci")));

    host_.messages.answer = MessageAnswer::Yes;
    OverwriteSave(window_, host_, profile_);
    EXPECT_FALSE(window_.modified);
    EXPECT_EQ((std::vector<std::string>{"上書き保存しました (" + In("c.pci") + ")"}), host_.messages.information);

    // With silentFileIO on, no question is asked and the text goes to the status bar instead.
    profile_.silentFileIO = true;
    window_.path = In("c.bmp");
    OverwriteSave(window_, host_, profile_);
    // The count stays at the two questions asked for the No and Yes answers.
    EXPECT_EQ(2u, host_.messages.questions.size()) << "no question when switched off";
    EXPECT_EQ("上書き保存しました (" + In("c.bmp") + ")", host_.status);
    EXPECT_TRUE(fs::exists(In("c.bmp")));

    // Saving as GIF fails here, giving one warning and leaving the picture modified.
    window_.path = In("c.gif");
    window_.modified = true;
    OverwriteSave(window_, host_, profile_);
    EXPECT_EQ((std::vector<std::string>{"上書き保存に失敗しました！"}), host_.messages.warnings);
    EXPECT_TRUE(window_.modified);
}

TEST_F(DocumentCommands, ACancelledJpegSaysNothingAndTheDatedBitmapSkipsTakenNames)
{
    // jpeg is empty, so the JPEG question is cancelled: the call returns false, no warning or
    // information is given, and no file is written.
    EXPECT_FALSE(SaveDocument(window_, host_, In("d.jpg"), true, 6));
    EXPECT_TRUE(host_.messages.warnings.empty());
    EXPECT_TRUE(host_.messages.information.empty());
    EXPECT_FALSE(fs::exists(In("d.jpg")));

    // Numbers 0 and 1 are taken for that date, so the bitmap gets number 2.
    std::ofstream(In("2004-7-9-0.bmp")) << "x";
    std::ofstream(In("2004-7-9-1.bmp")) << "x";
    SaveDatedBitmap(window_, host_, profile_, 2004, 7, 9);
    EXPECT_TRUE(fs::exists(In("2004-7-9-2.bmp")));
    EXPECT_EQ((std::vector<std::string>{"画像をﾋﾞｯﾄﾏｯﾌﾟで保存しました"}), host_.messages.information);
    // The dated bitmap does not clear the modified flag.
    EXPECT_TRUE(window_.modified);
}

TEST_F(DocumentCommands, TheLayerExportWritesPngOrBmpOnly)
{
    // The GIF answer is refused with a warning, and the second call takes the PNG.
    host_.chosen = {In("l.gif"), In("l.png")};
    SaveActiveLayer(window_, host_, profile_);
    // The suggested name is the picture's stem with _layer and the active layer's index.
    EXPECT_EQ(host_.home + "|Untitled1_layer0", host_.asked.at(0));
    EXPECT_EQ((std::vector<std::string>{".gif は未対応の形式です"}), host_.messages.warnings);
    SaveActiveLayer(window_, host_, profile_);
    EXPECT_TRUE(fs::exists(In("l.png")));
    EXPECT_EQ((std::vector<std::string>{"レイヤを保存しました"}), host_.messages.information);
}

} // namespace
} // namespace pv
