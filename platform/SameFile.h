// Whether two paths name one file: the guard every command that writes puts between its
// output and its input, so that no output ever replaces what it was made from.
#pragma once

#include <filesystem>

namespace pv {

// True when both paths exist and are the same file (same device and inode), also through
// symbolic and hard links. A path that does not exist yet is no existing file.
bool SameExistingFile(const std::filesystem::path &a, const std::filesystem::path &b);

} // namespace pv
