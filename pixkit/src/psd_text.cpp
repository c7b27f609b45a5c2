// Conversion of the PSD Unicode names between UTF-16 big-endian and UTF-8.
#include "psd_text.h"

namespace pixkit::psd {

namespace {

// Substituted for every malformed UTF-8 sequence and for every unpaired surrogate, in both
// directions of conversion.
constexpr uint32_t kReplacement = 0xFFFD;

// Encodes one code point in 1 to 4 bytes; the callers pass at most 0x10FFFF, with surrogates
// already replaced. Example: U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string &out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Must agree with the branches of AppendUtf8, because Utf16BeToUtf8 uses it to test the byte limit
// before appending.
size_t Utf8Length(uint32_t code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// The next code point of UTF-8 text at *p (advanced), U+FFFD for a malformed sequence.
uint32_t NextCodePoint(const unsigned char *&p)
{
    const unsigned lead = *p++;
    if (lead < 0x80)
        return lead;
    // Leads 0x80 to 0xC1 get -1: either a stray continuation byte, or 0xC0/0xC1, which could only
    // start an overlong two-byte form.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead >= 0xF5)
        return kReplacement;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 when 1, 2 or 3 bytes follow.
    uint32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A failing byte is not consumed, so it is read again as the next lead; a terminating zero
        // fails here too, so the scan never passes the end of the text.
        if ((*p & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (*p++ & 0x3F);
    }
    const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (E0 80 80 yields 0, which is below 0x800), values beyond Unicode, and
    // encoded surrogates.
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return kReplacement;
    return code;
}

} // namespace

std::string Utf16BeToUtf8(const uint8_t *characters, size_t count, size_t maxBytes)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        uint32_t code = (uint32_t{characters[2 * i]} << 8) | characters[2 * i + 1];
        if (code == 0)
            break;
        // A high surrogate followed by a low one is joined: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600. A high surrogate as the last character, or a low one alone, falls
        // through to the replacement below.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < count) {
            const uint32_t low = (uint32_t{characters[2 * i + 2]} << 8) | characters[2 * i + 3];
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (code >= 0xD800 && code < 0xE000)
            code = kReplacement;
        // Stops before the character that would overflow rather than cutting it: with maxBytes 4,
        // "aé€" keeps only "aé" (3 bytes), since € needs 3 more.
        if (out.size() + Utf8Length(code) > maxBytes)
            break;
        AppendUtf8(out, code);
    }
    return out;
}

std::vector<uint16_t> Utf8ToUtf16(const char *text)
{
    std::vector<uint16_t> out;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    while (*p != 0) {
        const uint32_t code = NextCodePoint(p);
        // Code points above the BMP become a pair: 0x1F600 gives D83D, then DE00.
        if (code >= 0x10000) {
            out.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(code));
        }
    }
    return out;
}

} // namespace pixkit::psd
