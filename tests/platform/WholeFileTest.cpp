// Reading whole files: the bytes of an ordinary file, and each way a read can fail told apart
// (a failure is never a shorter or an empty file).
#include "platform/WholeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace pv {
namespace {

namespace fs = std::filesystem;

TEST(WholeFile, ReadsTheBytesOrSaysWhyNot)
{
    const fs::path dir = fs::temp_directory_path() / ("pv-wholefile-" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "five", std::ios::binary).write("ab\0de", 5);
    std::ofstream(dir / "empty", std::ios::binary);
    ASSERT_EQ(0, ::mkfifo((dir / "pipe").c_str(), 0600));
    const struct {
        const char *name;
        uint64_t limit;
        WholeFileRead result;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"five", 5, WholeFileRead::Ok, {'a', 'b', 0, 'd', 'e'}},
        {"empty", 0, WholeFileRead::Ok, {}},
        {"five", 4, WholeFileRead::TooLarge, {}},
        {"missing", 100, WholeFileRead::Missing, {}},
        {"five/below-a-file", 100, WholeFileRead::Missing, {}},
        {"folder", 100, WholeFileRead::CannotOpen, {}},
        {"pipe", 100, WholeFileRead::CannotOpen, {}}, // refused at once, not waited on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = {1, 2, 3};
        EXPECT_EQ(c.result, ReadWholeFile(dir / c.name, bytes, c.limit));
        EXPECT_EQ(c.bytes, bytes);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace pv
