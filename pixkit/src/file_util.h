// Files as the codecs use them: opening for reading with the file's length, and the
// little-endian fields and extensions of file names. Saving goes through AtomicFile.
#pragma once

#include "little_endian.h"

#include <cstdint>
#include <cstdio>

namespace pixkit {

class InputFile {
public:
    explicit InputFile(const char *name);
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile();

    bool IsOpen() const { return file_ != nullptr; }
    FILE *get() const { return file_; }
    uint64_t length() const { return length_; }
    uint64_t Position() const;
    bool Seek(uint64_t position);
    // Reads exactly size bytes.
    bool Read(void *buffer, size_t size);

private:
    FILE *file_ = nullptr;
    uint64_t length_ = 0;
};

// True when the file name ends in `extension` (".pci"), compared case-insensitively.
bool HasExtension(const char *name, const char *extension);

} // namespace pixkit
