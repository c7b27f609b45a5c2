// printf formatting into a std::string, for the program's messages: as long as the text comes
// out, whatever the arguments.
#pragma once

#include <cstdio>
#include <string>

namespace pv {

template <class... Values> std::string PrintfText(const char *format, Values... values)
{
    const int length = std::snprintf(nullptr, 0, format, values...);
    if (length <= 0)
        return {};
    std::string text(size_t(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

} // namespace pv
