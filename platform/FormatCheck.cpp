// Comparing the conversions of two printf formats.
#include "platform/FormatCheck.h"

#include <cstring>
#include <optional>
#include <string>

namespace pv {
namespace {

// Each conversion as what it takes: "*" per star, the length modifier, the letter; nothing
// when the format is broken.
std::optional<std::string> Conversions(std::string_view format)
{
    std::string taken;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (++i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && std::strchr("-+ #0", format[i]))
            ++i;
        for (int part = 0; part < 2; ++part) { // width, then precision after a dot
            if (part == 1) {
                if (i >= format.size() || format[i] != '.')
                    break;
                ++i;
            }
            if (i < format.size() && format[i] == '*') {
                taken += '*';
                ++i;
            }
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        }
        while (i < format.size() && std::strchr("hlLzjt", format[i]))
            taken += format[i++];
        if (i >= format.size() || !std::strchr("diouxXeEfFgGaAcsp", format[i]))
            return std::nullopt;
        taken += format[i];
        taken += ' ';
    }
    return taken;
}

} // namespace

bool SameConversions(std::string_view format, std::string_view reference)
{
    const std::optional<std::string> a = Conversions(format), b = Conversions(reference);
    return a && b && *a == *b;
}

} // namespace pv
