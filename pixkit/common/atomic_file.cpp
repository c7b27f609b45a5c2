// Temporary file, write, fsync, close, rename — and removing the temporary file after every
// failure on the way.
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pixkit {
namespace {

constexpr uint32_t kNameAttempts = 100;

std::string Reason(const char *step)
{
    return std::string(step) + ": " + std::strerror(errno);
}

// ".<name>.<random>" beside the target. Named here rather than by mkstemp, whose mode 0600
// would need the umask, which can only be read by changing it for the whole process: opened
// with 0666, the file gets the umask from the kernel. O_EXCL never takes over an existing
// file or follows a link, so a name someone guessed only costs another attempt.
int CreateTemporary(const std::string &target, std::string &temporary)
{
    const size_t leaf = target.rfind('/') + 1; // 0 without a folder
    for (uint32_t attempt = 0; attempt < kNameAttempts; ++attempt) {
        uint32_t random = 0;
        if (::getentropy(&random, sizeof random) != 0)
            random = attempt;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random));
        temporary = target.substr(0, leaf) + "." + target.substr(leaf) + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

AtomicFile::AtomicFile(const char *target)
{
    if (target == nullptr || *target == '\0') {
        problem_ = "no file name";
        return;
    }
    target_ = target;
    const int fd = CreateTemporary(target_, temporary_);
    if (fd < 0) {
        problem_ = Reason("cannot create a file beside it");
        return;
    }
    struct stat replaced {};
    if (::stat(target, &replaced) == 0)
        ::fchmod(fd, replaced.st_mode & 07777);
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        problem_ = Reason("cannot open a stream");
        ::close(fd);
        ::unlink(temporary_.c_str());
    }
}

AtomicFile::~AtomicFile()
{
    if (file_ == nullptr)
        return;
    std::fclose(file_);
    ::unlink(temporary_.c_str());
}

int AtomicFile::Descriptor() const
{
    return file_ != nullptr ? ::fileno(file_) : -1;
}

bool AtomicFile::Write(const void *data, size_t size)
{
    if (file_ == nullptr || !problem_.empty())
        return false;
    if (size != 0 && std::fwrite(data, 1, size, file_) != size)
        problem_ = Reason("writing failed");
    return problem_.empty();
}

bool AtomicFile::Commit()
{
    if (file_ == nullptr)
        return false;
    if (problem_.empty() && (std::fflush(file_) != 0 || std::ferror(file_) != 0))
        problem_ = Reason("writing failed");
    if (problem_.empty() && ::fsync(::fileno(file_)) != 0)
        problem_ = Reason("syncing to the disk failed");
    FILE *file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0 && problem_.empty())
        problem_ = Reason("closing failed");
    if (problem_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        problem_ = Reason("renaming failed");
    if (problem_.empty())
        return true;
    ::unlink(temporary_.c_str());
    return false;
}

} // namespace pixkit
