// The settings file: typed values survive a save and a load, the text is readable, a damaged
// line costs only itself, a file that was not wholly read can be kept aside, and a failed save
// keeps the old file.
#include "platform/AtomicFile.h"
#include "platform/SettingsFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name is part of the folder name, so tests running in one process never share a
        // folder.
        folder_ = fs::temp_directory_path() / ("pv-settings-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
    }
    static std::string Read(const fs::path &p)
    {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path folder_;
};

pv::SettingsStore Sample()
{
    // The values are chosen to stress escaping: a backslash in a key name, non-ASCII text with
    // brackets, an equals sign, a backslash and a newline in a string, an empty string, keys
    // starting with ";" and "#", binary bytes 0 and 0xFF, and a key with no values.
    pv::SettingsStore s;
    s.WriteInt("config", "gridW", 25);
    s.WriteInt("config", "negative", -7);
    s.WriteDouble("penSetting\\wc2", "WIDTH", 16.25);
    s.WriteDouble("penSetting\\wc2", "GAMMA", 0.1);
    s.WriteString("fileMRU", "path0", "/home/u/絵 [1]=a\\b\nc.pci");
    s.WriteString("font", "face", "");
    s.WriteInt("config", ";starts like a comment", 3);
    s.WriteString("config", "#so does this", "#");
    s.Write("docking", "raw", pv::SettingsBinary{0, 0xFF, 0x10});
    s.CreateKey("empty");
    return s;
}

TEST_F(SettingsFileTest, ValuesRoundTripThroughReadableText)
{
    // The "sub" folder does not exist yet, so the save has to create parent folders; the file name
    // also contains a space.
    const fs::path path = folder_ / "sub" / "Pictavella3 Plus.ini";
    ASSERT_TRUE(pv::SaveSettingsFile(path, Sample()));
    const pv::SettingsLoad load = pv::LoadSettingsFile(path);
    EXPECT_TRUE(load.existed);
    EXPECT_EQ("", load.problem);
    // The whole store is compared, so types, the empty key and the empty string must all come
    // back.
    EXPECT_EQ(Sample(), load.store);

    const std::string text = Read(path);
    // These are C++ literals of the file text: a backslash in a key is doubled, brackets, equals
    // sign, backslash and newline in a value become escapes, and the leading "\n" checks that a
    // key starting with ";" or "#" is escaped at the start of its line.
    for (const char *line : {"[penSetting\\\\wc2]", "WIDTH=double:16.25", "gridW=int:25", "[config]",
                             "path0=str:/home/u/絵 \\x5b1\\x5d\\x3da\\\\b\\nc.pci",
                             "\n\\x3bstarts like a comment=int:3", "\n\\x23so does this=str:#"})
        EXPECT_NE(std::string::npos, text.find(line)) << line << "\n" << text;
}

TEST_F(SettingsFileTest, ValuesOfAnotherTypeReadAsMissing)
{
    const pv::SettingsStore s = Sample();
    EXPECT_EQ(25, s.ReadInt("config", "gridW"));
    EXPECT_FALSE(s.ReadDouble("config", "gridW"));
    EXPECT_FALSE(s.ReadString("config", "gridW"));
    EXPECT_FALSE(s.ReadInt("penSetting\\wc2", "WIDTH"));
    EXPECT_FALSE(s.ReadInt("nowhere", "gridW"));
}

TEST_F(SettingsFileTest, ADamagedLineCostsOnlyItself)
{
    pv::SettingsStore kept;
    // Every damaged case must load into exactly these two values, and nothing else.
    kept.WriteInt("config", "gridW", 30);
    kept.WriteInt("config", "undoMax", 9);
    const struct {
        const char *text;
        const char *problem;
    } cases[] = {
        {"[config]\ngridW=int:30\nbad=int:25x\nundoMax=int:9\n", "line 3 cannot be read: bad=int:25x"},
        {"[config]\ngridW=int:30\r\nbad=long:25\r\nundoMax=int:9\r\n", "line 3 cannot be read: bad=long:25"},
        {"bad=int:25\n[config]\ngridW=int:30\nundoMax=int:9", "line 1 cannot be read: bad=int:25"},
        {"[config]\ngridW=int:30\nbad=str:a\\q\nbad=hex:0\nbad=double:nan\nbad=int:99999999999\nno equals sign\n"
         "undoMax=int:9\n",
         "line 3 cannot be read: bad=str:a\\q (and 4 more lines)"},
        // Below a header that cannot be read, values have no key: they are skipped, not filed
        // under the key before.
        {"[config]\ngridW=int:30\n[fileIO\nundoMax=int:1\n[config]\nundoMax=int:9\n",
         "line 3 cannot be read: [fileIO (and 1 more lines)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path path = folder_ / "damaged.ini";
        // Binary mode so the "\r\n" line ends reach the loader unchanged.
        std::ofstream(path, std::ios::binary) << c.text;
        const pv::SettingsLoad load = pv::LoadSettingsFile(path);
        EXPECT_TRUE(load.existed);
        EXPECT_EQ(c.problem, load.problem);
        EXPECT_EQ(kept, load.store);
    }
}

TEST_F(SettingsFileTest, FilesThatCannotBeRead)
{
    // A missing file gives existed false and no problem; a folder in its place gives existed true,
    // a problem and an empty store.
    const pv::SettingsLoad missing = pv::LoadSettingsFile(folder_ / "none.ini");
    EXPECT_FALSE(missing.existed);
    EXPECT_EQ("", missing.problem) << "a first start is no problem";

    fs::create_directories(folder_ / "folder.ini");
    const pv::SettingsLoad folder = pv::LoadSettingsFile(folder_ / "folder.ini");
    EXPECT_TRUE(folder.existed);
    EXPECT_NE("", folder.problem);
    EXPECT_TRUE(folder.store.Keys().empty());
}

TEST_F(SettingsFileTest, ADamagedFileIsKeptAside)
{
    const fs::path path = folder_ / "s.ini", kept = pv::DamagedSettingsPath(path);
    // The kept-aside name is the settings path with ".bad" appended.
    EXPECT_EQ(folder_ / "s.ini.bad", kept);
    // With no file there is nothing to keep: the call still succeeds and creates nothing.
    EXPECT_TRUE(pv::KeepDamagedSettingsFile(path)) << "nothing to keep";
    EXPECT_FALSE(fs::exists(kept));

    std::ofstream(kept) << "an older damaged file";
    std::ofstream(path) << "[config\n";
    // Keeping copies the file: the older .bad file is overwritten, and the original stays in place
    // until a save replaces it.
    ASSERT_TRUE(pv::KeepDamagedSettingsFile(path));
    EXPECT_EQ("[config\n", Read(kept)) << "the older one is replaced";
    EXPECT_EQ("[config\n", Read(path)) << "the file stays until the save replaces it";
    // A later save replaces only the settings file and leaves the .bad copy as it was.
    ASSERT_TRUE(pv::SaveSettingsFile(path, Sample()));
    EXPECT_EQ("[config\n", Read(kept));

    // What cannot have a second name (a folder) moves aside.
    fs::remove(path);
    fs::create_directories(path / "inside");
    // A folder at the settings path is moved to the .bad name, so the original path no longer
    // exists.
    ASSERT_TRUE(pv::KeepDamagedSettingsFile(path));
    EXPECT_TRUE(fs::exists(kept / "inside"));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsFileTest, AFailedSaveKeepsTheOldFile)
{
    const fs::path path = folder_ / "s.ini";
    ASSERT_TRUE(pv::SaveSettingsFile(path, Sample()));
    const std::string before = Read(path);

    // A write that fails half-way: the old file stays, and no temporary file is left behind.
    std::string problem;
    // The writer writes two bytes and then returns false, so a partial temporary file exists when
    // the replacement is abandoned.
    EXPECT_FALSE(pv::ReplaceFileAtomically(path, [](int fd) { return pv::WriteAll(fd, "[x", 2) && false; }, &problem));
    EXPECT_NE("", problem);
    EXPECT_EQ(before, Read(path));
    // One entry: the settings file alone, and no temporary file.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}));

    // A folder that cannot be made (a file stands where it should be).
    std::ofstream(folder_ / "file") << "x";
    // The parent "folder" is a regular file, so it cannot be created and the save must fail;
    // `problem` is reused from the previous call.
    EXPECT_FALSE(pv::SaveSettingsFile(folder_ / "file" / "s.ini", Sample(), &problem));
}

// Sets an environment variable for its lifetime and then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const char *value) : name_(name)
    {
        // The old value is copied into a string before setenv, because setenv may invalidate the
        // pointer that getenv returned.
        if (const char *old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // Restores the old value, or unsets the variable if it had none, so "unset" and "empty"
        // stay apart.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is stored, so the name must outlive the object; string literals do.
    const char *name_;
    std::optional<std::string> old_;
};

TEST_F(SettingsFileTest, PathFollowsXdgConfigHome)
{
    // An absolute XDG_CONFIG_HOME is used as given; an empty or relative one falls back to HOME
    // plus ".config". Both get the same folder and file name appended.
    ScopedEnv home("HOME", "/home/u");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(fs::path("/cfg/Lumenhaus/Pictavella3 Plus.ini"), pv::SettingsFilePath("Pictavella3 Plus"));
    }
    for (const char *unusable : {"", "relative/cfg"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(fs::path("/home/u/.config/Lumenhaus/Pictavella3 Plus.ini"), pv::SettingsFilePath("Pictavella3 Plus"));
    }
}

} // namespace
