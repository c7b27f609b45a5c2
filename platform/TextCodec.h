// Conversion between the UTF-8 text the program holds in memory and the code page 932
// (Shift-JIS) bytes stored in its files and event streams, and UTF-8 taken apart into code
// points. Characters that cannot be represented are replaced ('?' when encoding, U+FFFD when
// decoding); nothing fails.
#pragma once

#include <string>
#include <string_view>

namespace pv {

std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
// The length of the longest prefix of CP932 bytes that fits in limit bytes without splitting a
// two-byte character.
size_t Cp932Fit(std::string_view bytes, size_t limit);
// The code points of UTF-8 text; each byte that does not belong to a well-formed character
// (overlong forms, surrogates and values above U+10FFFF included) becomes U+FFFD.
std::u32string Utf8CodePoints(std::string_view utf8);

} // namespace pv
