// The Unicode names of PSD documents: UTF-16 big-endian in the file, UTF-8 at the interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pixkit::psd {

// count characters of UTF-16BE (pairs of surrogates joined, a lone one replaced by U+FFFD),
// stopping at a zero character; at most maxBytes bytes of UTF-8, never cut inside a character.
std::string Utf16BeToUtf8(const uint8_t *characters, size_t count, size_t maxBytes);

// The UTF-16 characters of a UTF-8 text (malformed bytes become U+FFFD), without a terminator.
std::vector<uint16_t> Utf8ToUtf16(const char *text);

} // namespace pixkit::psd
