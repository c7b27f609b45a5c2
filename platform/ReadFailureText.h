// What a failed whole-file read means, in words for a message that names the file first
// ("<file>: it cannot be opened").
#pragma once

#include "platform/WholeFile.h"

namespace pv {

constexpr const char *ReadFailureText(WholeFileRead read)
{
    switch (read) {
    case WholeFileRead::Ok: return "it was read";
    case WholeFileRead::Missing: return "it does not exist";
    case WholeFileRead::CannotOpen: return "it cannot be opened as a file";
    case WholeFileRead::ReadFailed: return "reading it failed before its end";
    case WholeFileRead::TooLarge: return "it is too large";
    }
    return "it cannot be read";
}

} // namespace pv
