// CP932 at the file boundary: Japanese names survive a round trip, bad bytes do not break it;
// UTF-8 taken apart into code points, each byte of an ill-formed character replaced.
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(TextCodec, JapaneseTextRoundTripsThroughCp932)
{
    // Each name, the empty one included, must come back byte for byte after going to CP932 and
    // back.
    const std::string names[] = {"", "Layer 1", "レイヤー１", "選択範囲の新規作成", "網点 ①"};
    for (const std::string &name : names)
        EXPECT_EQ(name, pv::Cp932ToUtf8(pv::Utf8ToCp932(name))) << name;
    // Pins the exact encoded bytes, so two matching errors in both directions cannot cancel out in
    // the round trip.
    EXPECT_EQ("\x83\x8C\x83\x43\x83\x84", pv::Utf8ToCp932("レイヤ"));
}

TEST(TextCodec, UnrepresentableAndDamagedTextIsReplaced)
{
    // A character CP932 cannot hold becomes "?", as does a byte that is not valid UTF-8; a lead
    // byte at the very end becomes a replacement character.
    EXPECT_EQ("a?b", pv::Utf8ToCp932("a😀b"));
    EXPECT_EQ("a\xEF\xBF\xBD", pv::Cp932ToUtf8("a\x83")) << "a lead byte without its trail byte";
    EXPECT_EQ("?", pv::Utf8ToCp932("\xFF")) << "invalid UTF-8";
}

TEST(TextCodec, Utf8CodePointsReplaceEachByteOfAnIllFormedCharacter)
{
    // R, one per bad byte, so the output length shows how many bytes were consumed: the overlong
    // case is 2 + 2 + 3 + 4 = 11 bytes and gives 11 R.
    constexpr char32_t R = 0xFFFD;
    const struct {
        const char *what;
        std::string_view utf8;
        std::u32string points;
    } cases[] = {
        {"nothing", "", U""},
        {"ASCII with its line ends and a NUL", std::string_view("a\r\n\0b", 5), {U'a', U'\r', U'\n', 0, U'b'}},
        {"two bytes", "\xC2\x80\xC3\xA9", U"\u0080\u00E9"},
        {"three bytes", "\xE0\xA0\x80\xE3\x81\x82\xEF\xBF\xBF", U"\u0800\u3042\uFFFF"},
        {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", U"\U00010000\U0010FFFF"},
        {"beside the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
        {"overlong forms", "\xC0\x80\xC1\xBF\xE0\x9F\xBF\xF0\x8F\xBF\xBF", std::u32string(11, R)},
        {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", std::u32string(6, R)},
        {"above U+10FFFF", "\xF4\x90\x80\x80\xF5\x80\x80\x80", std::u32string(8, R)},
        {"bytes that never lead", "\x80\xBF\xF8\xFF", std::u32string(4, R)},
        {"a character cut short by the next", "\xE3\x81" "a\xF0\x9F\x98" "b", {R, R, U'a', R, R, R, U'b'}},
        {"a character cut short by the end", "a\xE3\x81", {U'a', R, R}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.points, pv::Utf8CodePoints(c.utf8)) << c.what;
}

} // namespace
