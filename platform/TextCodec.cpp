// CP932 ↔ UTF-8 through iconv (ASCII, the common case, is copied without calling iconv), and
// UTF-8 decoded by hand, where iconv would stop at the first bad byte.
#include "platform/TextCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace pv {
namespace {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Converts with iconv, putting `replacement` where a sequence cannot be converted.
std::string Convert(const char *to, const char *from, std::string_view input, std::string_view replacement)
{
    if (IsAscii(input))
        return std::string(input);
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(input.size(), '?');
    std::string out;
    char buffer[256];
    char *in = const_cast<char *>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or incomplete sequence, or a character without a mapping: replace
            // one input byte (or one UTF-8 character) and go on.
            out.append(replacement);
            size_t step = 1;
            if (std::string_view(from) == "UTF-8")
                while (step < inLeft && (static_cast<unsigned char>(in[step]) & 0xC0) == 0x80)
                    ++step;
            in += step;
            inLeft -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932)
{
    return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD");
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return Convert("CP932", "UTF-8", utf8, "?");
}

size_t Cp932Fit(std::string_view bytes, size_t limit)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const size_t length = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1; // lead bytes
        if (i + length > limit)
            break;
        i += length;
    }
    return std::min(i, bytes.size());
}

std::u32string Utf8CodePoints(std::string_view utf8)
{
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The length of a character with this lead byte and the least value that needs it.
        size_t length = 1;
        char32_t value = lead, least = 0;
        if (lead >= 0xC0 && lead < 0xE0)
            length = 2, value = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3, value = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead < 0xF8)
            length = 4, value = lead & 0x07, least = 0x10000;
        else if (lead >= 0x80)
            length = 0; // a trail byte, or no lead byte at all
        size_t n = 1;
        for (; n < length && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80; ++n)
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + n]) & 0x3F);
        if (length == 0 || n < length || value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out += kReplacement;
            ++i;
            continue;
        }
        out += value;
        i += length;
    }
    return out;
}

} // namespace pv
