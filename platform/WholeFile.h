// Reading a whole file into memory, with every failure told apart: a read that stops early or
// fails is an error, never a shorter file (a stream iterator would end at the error as if the
// file ended there).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pv {

enum class WholeFileRead { Ok, Missing, CannotOpen, ReadFailed, TooLarge };

// Reads the file into bytes (replaced). A file larger than limit is refused as TooLarge
// before anything is allocated; a file that is not a regular file is CannotOpen.
WholeFileRead ReadWholeFile(const std::filesystem::path &path, std::vector<uint8_t> &bytes, uint64_t limit);

} // namespace pv
