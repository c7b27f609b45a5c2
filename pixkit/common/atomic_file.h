// The one way the program and libpixkit.so replace a file: it ends up holding either all of
// the new bytes or, after any failure, exactly the old ones.
//
// The bytes go to a temporary file in the target's folder under a name no one can guess,
// created with the permissions of the file it replaces (a new file gets 0666 less the
// umask). Commit flushes it, syncs it to the disk, closes it and only then renames it over
// the target, so a crash never leaves a renamed but empty file behind. A failure at any step,
// or no Commit at all, removes the temporary file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace pixkit {

class AtomicFile {
public:
    // A null or empty target opens nothing.
    explicit AtomicFile(const char *target);
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;
    ~AtomicFile();

    bool IsOpen() const { return file_ != nullptr; }
    // The temporary file, for writers that need a stdio stream or a descriptor (one of the
    // two per file: the descriptor bypasses the stream's buffer).
    FILE *Stream() const { return file_; }
    int Descriptor() const;
    bool Write(const void *data, size_t size);
    // False, with the temporary file removed and the target untouched, on any failure.
    bool Commit();
    // Why opening, writing or committing failed; empty while nothing did.
    const std::string &Problem() const { return problem_; }

private:
    std::string target_;
    std::string temporary_;
    std::string problem_;
    FILE *file_ = nullptr;
};

} // namespace pixkit
