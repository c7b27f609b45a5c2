// Reading the language table.
#include "app/LanguageTable.h"

#include "platform/ReadFailureText.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pv {
namespace {

// Far beyond the texts of the whole program.
constexpr uint64_t kLargestTable = 4 << 20;

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view text)
{
    // Loads a table of translated texts and looks texts up in it. Parse reads lines of an escaped
    // id, a tab and escaped UTF-8 text, skipping blank lines and lines starting with '#'. Ids
    // without a %1..%9 mark go into texts_ for exact lookup, and ids with marks go into patterns_
    // in file order. Text returns a plain id's text or the built-in one. Message tries an exact
    // match first, then each pattern in order, filling the matched parts into the pattern's text.
    // Load and Parse clear the table first and fill it only when every line reads.
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count: 110xxxxx gives 1, 1110xxxx gives 2 and 11110xxx gives 3,
        // so 0xE3 gives 2. A continuation byte or a byte from 0xF8 up in lead position gives 4,
        // which is rejected.
        const size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        // With i + extra at or past the end, the sequence's last byte is missing.
        if (extra == 4 || (extra > 0 && i + extra >= text.size()))
            return false;
        // 0x3F >> extra keeps the lead byte's payload bits: 5 for one extra byte, 4 for two, 3 for
        // three.
        uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // An overlong form such as C0 80 decodes to 0, below its smallest value 0x80, and is
        // rejected.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::string> Unescaped(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A trailing lone backslash fails, and so does any escape other than \r, \n, \t and \\.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Where the next mark ("%1" to "%9") begins, or npos.
size_t NextMark(std::string_view text, size_t from = 0)
{
    // Only '%' followed by 1..9 is a mark: "%0" and "%s" are not, and in "%%1" the mark starts at
    // the second '%'.
    for (size_t at = text.find('%', from); at != std::string_view::npos; at = text.find('%', at + 1))
        if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9')
            return at;
    return std::string_view::npos;
}

// Why a message's key and its text cannot stand in the table: marks side by side in the key
// would leave the parts between them undecided, and a mark of the text that the key lacks has
// no part. (The texts of plain ids may hold printf formats such as "%3.1f".)
std::optional<std::string> MarkProblem(std::string_view key, std::string_view text)
{
    if (NextMark(key) == std::string_view::npos)
        return std::nullopt;
    // Each step skips the two characters of the mark just found, so "%1%2" is caught as marks side
    // by side.
    for (size_t at = NextMark(key); at != std::string_view::npos; at = NextMark(key, at + 2))
        if (NextMark(key, at + 2) == at + 2)
            return "marks side by side";
    // A key "Open %1" with the text "%2 opened" gives "%2 is not in its key".
    for (size_t at = NextMark(text); at != std::string_view::npos; at = NextMark(text, at + 2))
        if (key.find(text.substr(at, 2)) == std::string_view::npos)
            return std::string(text.substr(at, 2)) + " is not in its key";
    return std::nullopt;
}

using Parts = std::array<std::string_view, 10>;

// Whether text is key with each mark standing for some part of it; the parts go to parts.
bool Match(std::string_view key, std::string_view text, Parts &parts)
{
    const size_t mark = NextMark(key);
    if (mark == std::string_view::npos)
        return key == text;
    // The literal piece before the first mark must match exactly.
    if (text.substr(0, mark) != key.substr(0, mark))
        return false;
    const int n = key[mark + 1] - '0';
    key.remove_prefix(mark + 2);
    text.remove_prefix(mark);
    // The part ends where the key's next literal piece follows; a mark at the key's end takes the rest.
    const std::string_view next = key.substr(0, NextMark(key));
    if (next.empty()) {
        parts[size_t(n)] = text;
        return true;
    }
    // Each occurrence of the next literal piece is tried in turn, shortest part first, with the
    // rest matched recursively. Key "%1 of %2" against "a of b of c" gives %1 = "a" and %2 = "b of
    // c".
    for (size_t end = text.find(next); end != std::string_view::npos; end = text.find(next, end + 1)) {
        parts[size_t(n)] = text.substr(0, end);
        if (Match(key, text.substr(end), parts))
            return true;
    }
    return false;
}

std::string Filled(std::string_view text, const Parts &parts)
{
    std::string out;
    size_t from = 0;
    for (size_t at = NextMark(text); at != std::string_view::npos; from = at + 2, at = NextMark(text, from))
        out.append(text.substr(from, at - from)).append(parts[size_t(text[at + 1] - '0')]);
    return out.append(text.substr(from));
}

} // namespace

bool LanguageTable::Load(const std::filesystem::path &path, std::string &problem)
{
    // Clearing first means a failed read leaves an empty table with loaded_ false.
    texts_.clear();
    patterns_.clear();
    loaded_ = false;
    std::vector<uint8_t> bytes;
    if (const WholeFileRead read = ReadWholeFile(path, bytes, kLargestTable); read != WholeFileRead::Ok) {
        problem = ReadFailureText(read);
        return false;
    }
    return Parse({reinterpret_cast<const char *>(bytes.data()), bytes.size()}, problem);
}

bool LanguageTable::Parse(std::string_view text, std::string &problem)
{
    texts_.clear();
    patterns_.clear();
    loaded_ = false;
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::pair<std::string, std::string>> patterns;
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        ++number;
        // A last line without '\n' runs to the end of the text.
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // A trailing '\r' is dropped so that CRLF files read the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t tab = line.find('\t');
        std::optional<std::string> id, value;
        // The whole raw line must be UTF-8 before unescaping, and a tab in first place (an empty
        // id) is rejected.
        if (tab != std::string_view::npos && tab > 0 && IsUtf8(line)) {
            id = Unescaped(line.substr(0, tab));
            value = Unescaped(line.substr(tab + 1));
        }
        if (!id || !value) {
            problem = "line " + std::to_string(number) + " is not an id, a tab and UTF-8 text";
            return false;
        }
        if (const std::optional<std::string> marks = MarkProblem(*id, *value)) {
            problem = "line " + std::to_string(number) + ": " + *marks;
            return false;
        }
        // A later line with the same plain id replaces the earlier one. Duplicate patterns are
        // both kept, and the earlier one is matched first.
        if (NextMark(*id) != std::string::npos)
            patterns.emplace_back(*id, *value);
        else
            texts.insert_or_assign(std::move(*id), std::move(*value));
    }
    // The table is replaced only once every line has read.
    texts_ = std::move(texts);
    patterns_ = std::move(patterns);
    loaded_ = true;
    return true;
}

std::string_view LanguageTable::Text(std::string_view id, std::string_view builtIn) const
{
    const auto found = texts_.find(id);
    // The view points into texts_, so it stays valid only until the next Load or Parse clears the
    // table.
    return found == texts_.end() ? builtIn : std::string_view(found->second);
}

std::string LanguageTable::Message(std::string_view text) const
{
    if (const auto found = texts_.find(text); found != texts_.end())
        return found->second;
    // One parts array serves every pattern; each match sets all the marks its key holds.
    Parts parts;
    for (const auto &[key, value] : patterns_)
        if (Match(key, text, parts))
            return Filled(value, parts);
    // Without a match, the text comes back unchanged.
    return std::string(text);
}

std::optional<std::filesystem::path> FindLanguageTable(const std::filesystem::path &programFolder,
                                                       const std::filesystem::path &dataFolder)
{
    // The program folder is searched before the data folder, and an empty folder is skipped. With
    // the error_code form, a filesystem error counts as not found instead of throwing.
    for (const std::filesystem::path &folder : {programFolder, dataFolder}) {
        std::error_code error;
        if (!folder.empty() && std::filesystem::exists(folder / kLanguageTableName, error))
            return folder / kLanguageTableName;
    }
    return std::nullopt;
}

} // namespace pv
