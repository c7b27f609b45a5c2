// A normal instance's start and end: the title and query answers, the language table (found
// beside the program or in the data folder, read or refused), and settings read at the start
// and written back at the end — a damaged settings file losing only its bad lines, and kept
// aside before it is replaced.
#include "app/AppSession.h"

#include "platform/SettingsFile.h"
#include "KeptMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace pv {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temp root named by process id, with bin standing for the program
// folder and share for the data folder. SetUp first clears anything a crashed run left behind, and
// TearDown removes it all.
class AppSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("pv-session-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "share");
    }
    void TearDown() override { fs::remove_all(root_); }
    SessionFiles Files() const
    {
        // The four paths are, in order, the settings file, a second ini file in the same folder,
        // the program folder and the data folder.
        return {root_ / "config" / "Pictavella3 Plus.ini", root_ / "config" / "Pictavella2.ini", root_ / "bin", root_ / "share"};
    }
    // Writes the text as the language table in that folder, replacing any earlier table.
    void Table(const fs::path &folder, const std::string &text) { std::ofstream(folder / kLanguageTableName) << text; }

    fs::path root_;
    // Shared by every session a test creates; tests clear it where they count warnings per step.
    KeptMessages messages_;
};

TEST(AppTitle, TitlesAndAnswers)
{
    EXPECT_EQ("Pictavella3.05E Plus", ApplicationTitle(false));
    EXPECT_EQ("Pictavella3.05E Plus Render!", ApplicationTitle(true));
    StartOptions options;
    EXPECT_STREQ("PV20", QueryAnswer(options));
    // The unattended and viewer options each change the answer, and viewer decides it when both
    // are set.
    options.unattended = true;
    EXPECT_STREQ("PVRe", QueryAnswer(options));
    options.viewer = true;
    EXPECT_STREQ("PVVw", QueryAnswer(options));
}

TEST_F(AppSessionTest, LanguageTables)
{
    const struct {
        const char *name;
        const char *besideProgram; // nullptr: no table there
        const char *inDataFolder;
        bool starts;
        const char *greeting; // the text for "hello" afterwards
    } cases[] = {
        {"no table", nullptr, nullptr, true, "こんにちは"},
        {"in the data folder", nullptr, "# English\nhello\tHello\\r  there\n\nbye\tBye\n", true, "Hello\r  there"},
        {"beside the program first", "hello\tHi\n", "hello\tHello\n", true, "Hi"},
        {"a line without a tab", "hello Hello\n", nullptr, false, "こんにちは"},
        {"text that is not UTF-8", "hello\t\xff\xfe\n", nullptr, false, "こんにちは"},
        {"an unknown escape", "hello\tHel\\lo\n", nullptr, false, "こんにちは"},
    };
    // Both tables are deleted before each case, so no table from an earlier case is read.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root_ / "bin" / kLanguageTableName);
        fs::remove(root_ / "share" / kLanguageTableName);
        if (c.besideProgram)
            Table(root_ / "bin", c.besideProgram);
        if (c.inDataFolder)
            Table(root_ / "share", c.inDataFolder);
        messages_.warnings.clear();
        AppSession session(Files(), messages_);
        EXPECT_EQ(c.starts, session.Begin(SystemInfo{}));
        // Text returns its second argument when no table is loaded or the key is missing.
        EXPECT_EQ(c.greeting, session.texts.Text("hello", "こんにちは"));
        if (c.starts) {
            EXPECT_TRUE(messages_.warnings.empty());
            // languageCode is expected to be 2 once any table was read and 0 when none was found.
            EXPECT_EQ((c.besideProgram || c.inDataFolder) ? 2 : 0, session.profile.system.languageCode);
        } else {
            // Each failing case puts its table only beside the program, so the single warning must
            // name that path.
            ASSERT_EQ(1u, messages_.warnings.size());
            EXPECT_EQ(0u, messages_.warnings[0].find("Failed to load \"" + (root_ / "bin" / kLanguageTableName).string() + "\"!"))
                << messages_.warnings[0];
        }
    }
}

TEST_F(AppSessionTest, SettingsComeBackAtTheNextStart)
{
    {
        // The first session lives in its own block so that it is destroyed before the second one
        // reads the file.
        AppSession first(Files(), messages_);
        ASSERT_TRUE(first.Begin(SystemInfo{}));
        EXPECT_EQ(8, first.profile.undoMax) << "the default";
        first.profile.undoMax = 23;
        // End writes the profile to the settings file; without it the next start would see the
        // default of 8.
        first.End();
    }
    AppSession second(Files(), messages_);
    ASSERT_TRUE(second.Begin(SystemInfo{}));
    EXPECT_EQ(23, second.profile.undoMax);
    // After Begin, appVerID holds CAppProfile::kCurrentVersion.
    EXPECT_EQ(CAppProfile::kCurrentVersion, second.profile.appVerID);
}

// The language chosen from the menu speaks at once and at the next start; the shipped table
// serves when no other is found; a choice of English without a table to read warns and the
// program starts in Japanese.
TEST_F(AppSessionTest, TheChosenLanguageStays)
{
    // The table under share/lang is the shipped one, read only once English has been chosen.
    fs::create_directories(root_ / "share" / "lang");
    Table(root_ / "share" / "lang", "hello\tHello\n");
    {
        AppSession first(Files(), messages_);
        ASSERT_TRUE(first.Begin(SystemInfo{}));
        EXPECT_FALSE(first.English()) << "the shipped table speaks only when chosen";
        // UseEnglish changes the texts straight away, with no restart.
        ASSERT_TRUE(first.UseEnglish(true));
        EXPECT_EQ("Hello", first.texts.Text("hello", "こんにちは"));
        first.End();
    }
    {
        AppSession second(Files(), messages_);
        ASSERT_TRUE(second.Begin(SystemInfo{}));
        EXPECT_EQ("Hello", second.texts.Text("hello", "こんにちは"));
        ASSERT_TRUE(second.UseEnglish(false));
        EXPECT_EQ("こんにちは", second.texts.Text("hello", "こんにちは"));
        second.End();
    }
    {
        Table(root_ / "bin", "hello\tHi\n"); // a table beside the program does not override a choice
        AppSession third(Files(), messages_);
        ASSERT_TRUE(third.Begin(SystemInfo{}));
        // The second session stored Japanese, and that stored choice wins over the table now
        // beside the program.
        EXPECT_FALSE(third.English());
        ASSERT_TRUE(third.UseEnglish(true));
        third.End();
        fs::remove(root_ / "bin" / kLanguageTableName);
    }
    fs::remove(root_ / "share" / "lang" / kLanguageTableName);
    // By now English is stored (from the third session) but no table remains, so Begin still
    // succeeds, in Japanese, with one warning.
    AppSession fourth(Files(), messages_);
    EXPECT_TRUE(fourth.Begin(SystemInfo{}));
    EXPECT_FALSE(fourth.English());
    EXPECT_EQ(1u, messages_.warnings.size());
    EXPECT_TRUE(messages_.warnings.empty() || messages_.warnings[0].find("Failed to load") != std::string::npos);
}

TEST_F(AppSessionTest, ADamagedSettingsFileLosesOnlyItsBadLinesAndIsKept)
{
    // The path the damaged file is moved to is derived from the settings path.
    const fs::path settings = Files().settings, kept = DamagedSettingsPath(settings);
    fs::create_directories(settings.parent_path());
    const struct {
        const char *name;
        const char *text; // nullptr: a folder stands where the file should be
        int32_t undoMax;  // read at the start that finds the damage
    } cases[] = {
        {"a bad line", "[config]\nundoMax=int:23\nnot a line\ngridW=int:30\n", 23},
        {"a file that cannot be read", nullptr, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(settings);
        fs::remove_all(kept);
        if (c.text)
            std::ofstream(settings) << c.text;
        else
            fs::create_directories(settings / "inside");
        messages_.warnings.clear();
        {
            AppSession session(Files(), messages_);
            ASSERT_TRUE(session.Begin(SystemInfo{}));
            EXPECT_EQ(c.undoMax, session.profile.undoMax);
            // The single warning begins with the settings path and ": " and names the path the
            // damaged file was kept at.
            ASSERT_EQ(1u, messages_.warnings.size()) << "reported once";
            EXPECT_EQ(0u, messages_.warnings[0].find(settings.string() + ": ")) << messages_.warnings[0];
            EXPECT_NE(std::string::npos, messages_.warnings[0].find(kept.string())) << messages_.warnings[0];
            session.End();
        }
        // The kept copy holds the original text byte for byte; in the folder case, the folder
        // itself was moved aside with its contents.
        if (c.text) {
            std::ifstream in(kept);
            EXPECT_EQ(c.text, std::string(std::istreambuf_iterator<char>(in), {}))
                << "what could not be read is not lost";
        } else {
            EXPECT_TRUE(fs::exists(kept / "inside"));
        }
        // End wrote a new, whole file holding the undoMax value read at the start.
        const SettingsLoad saved = LoadSettingsFile(settings);
        EXPECT_EQ("", saved.problem);
        EXPECT_EQ(c.undoMax, saved.store.ReadInt("config", "undoMax"));

        AppSession next(Files(), messages_);
        ASSERT_TRUE(next.Begin(SystemInfo{}));
        next.End();
        // The count stays at the one earlier warning because the rewritten file raised no new
        // problem.
        EXPECT_EQ(1u, messages_.warnings.size()) << "the saved file is whole";
    }
}

TEST_F(AppSessionTest, ALanguageTableThatCannotBeReadStopsTheStart)
{
    // A folder in the table's place cannot be read, and unlike a missing table, this stops the
    // start.
    fs::create_directories(root_ / "bin" / kLanguageTableName);
    AppSession session(Files(), messages_);
    EXPECT_FALSE(session.Begin(SystemInfo{}));
    ASSERT_EQ(1u, messages_.warnings.size());
    EXPECT_NE(std::string::npos, messages_.warnings[0].find("Failed to load")) << messages_.warnings[0];
}

} // namespace
} // namespace pv
