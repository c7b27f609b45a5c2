// A folder of its own under the system's temporary folder for one test, removed with
// everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace pv::test {

class TempFolder {
public:
    explicit TempFolder(const std::string &prefix = "pv-test")
        : path_(std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(next_++)))
    {
        std::filesystem::create_directories(path_);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path &operator*() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

private:
    static inline int next_ = 0;
    std::filesystem::path path_;
};

} // namespace pv::test
