// Opening files for reading, and file-name extensions.
#include "file_util.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace pixkit {

InputFile::InputFile(const char *name)
{
    // A null name leaves the object closed, with file_ null and length_ 0, so IsOpen reports
    // false.
    if (name == nullptr)
        return;
    file_ = std::fopen(name, "rb");
    if (file_ == nullptr)
        return;
    struct stat info {};
    // Anything that is not a regular file, such as a directory or a pipe, is closed and refused,
    // so length_ is always a regular file's size.
    if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    length_ = static_cast<uint64_t>(info.st_size);
}

InputFile::~InputFile()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

uint64_t InputFile::Position() const
{
    const off_t position = ftello(file_);
    // When ftello fails, the end of the file (length_) is reported as the position.
    return position < 0 ? length_ : static_cast<uint64_t>(position);
}

bool InputFile::Seek(uint64_t position)
{
    // Seeking beyond length_ is refused before fseeko is tried. Seeking exactly to length_ is
    // allowed.
    return position <= length_ && fseeko(file_, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool InputFile::Read(void *buffer, size_t size)
{
    return std::fread(buffer, 1, size, file_) == size;
}

bool HasExtension(const char *name, const char *extension)
{
    const size_t length = std::strlen(name);
    const size_t wanted = std::strlen(extension);
    // Example: for "a.PCI" and ".pci", length 5 and wanted 4 compare "PCI" from offset 1 and
    // match. A name shorter than its extension returns false before any compare.
    return length >= wanted && strcasecmp(name + length - wanted, extension) == 0;
}

} // namespace pixkit
