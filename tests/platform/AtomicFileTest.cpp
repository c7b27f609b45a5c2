// Atomic replacement: the replaced file's permissions survive, a new file gets 0666 less the
// umask, and a save that cannot finish leaves the old file and no temporary file behind.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named by process id and is emptied in SetUp and again in TearDown, so
        // Entries() counts only what the test made.
        folder_ = fs::temp_directory_path() / ("pv-atomic-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    static std::string Read(const fs::path &p)
    {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static mode_t Mode(const fs::path &p)
    {
        struct stat info {};
        // Masking with 07777 keeps the permission bits together with setuid, setgid and sticky; a
        // failed stat gives 0, so a missing file fails the comparison.
        return ::stat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // Counts direct entries only, which is enough to see a leftover temporary file beside the
    // target.
    size_t Entries() const { return size_t(std::distance(fs::directory_iterator(folder_), {})); }
    fs::path folder_;
};

TEST_F(AtomicFileTest, PermissionsOfTheReplacedFileSurvive)
{
    // The same file is replaced once per mode, so each pass checks that the mode set by chmod is
    // carried over rather than a default.
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755)}) {
        const fs::path path = folder_ / "kept";
        ASSERT_TRUE(pv::WriteFileAtomically(path, "old", 3));
        ASSERT_EQ(0, ::chmod(path.c_str(), mode));
        ASSERT_TRUE(pv::WriteFileAtomically(path, "new", 3));
        EXPECT_EQ(mode, Mode(path)) << std::oct << mode;
        EXPECT_EQ("new", Read(path));
    }
    // 0666 with umask 027 gives 0640; the old umask is restored before the check so later tests
    // see it unchanged.
    const mode_t previous = ::umask(027);
    EXPECT_TRUE(pv::WriteFileAtomically(folder_ / "fresh", "x", 1));
    ::umask(previous);
    EXPECT_EQ(mode_t(0640), Mode(folder_ / "fresh"));
}

TEST_F(AtomicFileTest, ASaveThatCannotFinishLeavesNothingBehind)
{
    const fs::path path = folder_ / "target";
    ASSERT_TRUE(pv::WriteFileAtomically(path, "old", 3));
    fs::create_directories(folder_ / "a folder" / "inside");
    const struct {
        const char *what;
        fs::path path;
        bool (*write)(int fd);
    } cases[] = {
        {"the writer fails", path, [](int fd) { return pv::WriteAll(fd, "half", 4) && false; }},
        {"a folder stands at the target", folder_ / "a folder", [](int fd) { return pv::WriteAll(fd, "x", 1); }},
        {"the folder is missing", folder_ / "missing" / "x", [](int fd) { return pv::WriteAll(fd, "x", 1); }},
    };
    for (const auto &c : cases) {
        std::string problem;
        EXPECT_FALSE(pv::ReplaceFileAtomically(c.path, c.write, &problem)) << c.what;
        // In every case the problem text must name the target path.
        EXPECT_NE(std::string::npos, problem.find(c.path.string())) << c.what << ": " << problem;
    }
    EXPECT_EQ("old", Read(path));
    // A leftover temporary file would make this count three.
    EXPECT_EQ(2u, Entries()) << "the target and the folder, no temporary file";
}

} // namespace
