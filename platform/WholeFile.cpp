// open, fstat, read until the end; the size read must be the size the file had when opened.
// Only regular files are read.
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace pv {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path &path, std::vector<uint8_t> &bytes, uint64_t limit)
{
    bytes.clear();
    // Without O_NONBLOCK a named pipe in the file's place would hold the open until a writer came.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? WholeFileRead::Missing : WholeFileRead::CannotOpen;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return WholeFileRead::CannotOpen;
    const uint64_t size = uint64_t(info.st_size);
    if (size > limit)
        return WholeFileRead::TooLarge;
    try {
        bytes.resize(size_t(size));
    } catch (const std::bad_alloc &) {
        return WholeFileRead::TooLarge;
    }
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.get(), bytes.data() + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bytes.clear();
            return WholeFileRead::ReadFailed;
        }
        done += uint64_t(n);
    }
    return WholeFileRead::Ok;
}

} // namespace pv
