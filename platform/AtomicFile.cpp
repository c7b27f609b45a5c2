// The program's atomic saves: a descriptor-based front of pixkit's AtomicFile.
#include "platform/AtomicFile.h"

#include "pixkit/common/atomic_file.h"

#include <unistd.h>

#include <cerrno>

namespace pv {

bool WriteAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        // write may take fewer bytes than asked for, so the loop advances by what it took and
        // tries again.
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure, or the loop could spin forever without progress.
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReplaceFileAtomically(const std::filesystem::path &path, const std::function<bool(int fd)> &write,
                           std::string *problem)
{
    pixkit::AtomicFile file(path.c_str());
    // Without a Commit the temporary file goes when `file` does.
    const bool written = file.IsOpen() && write(file.Descriptor());
    if (written && file.Commit())
        return true;
    if (problem) {
        // With no text from the file object, the result reads, for example, "writing failed
        // (/tmp/x)".
        const std::string why = file.Problem().empty() ? "writing failed" : file.Problem();
        *problem = why + " (" + path.string() + ")";
    }
    return false;
}

bool WriteFileAtomically(const std::filesystem::path &path, const void *data, size_t size, std::string *problem)
{
    return ReplaceFileAtomically(path, [&](int fd) { return WriteAll(fd, data, size); }, problem);
}

} // namespace pv
