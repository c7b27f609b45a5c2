// Reading and writing the settings file. Escapes keep every byte representable: names, keys
// and strings escape backslash, '=', '[', ']' and control bytes, so a line never breaks, and a
// name that begins with a comment character escapes it, so its line is never taken for a
// comment.
#include "platform/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/ReadFailureText.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace pv {
namespace {

// Far beyond what the settings of every pen and window take.
constexpr uint64_t kLargestFile = 4 << 20;

// Both header lines begin with ';', so ParseSettings skips them as comments.
constexpr char kHeader[] =
    "; Pictavella3 settings. Each value is int:<decimal>, double:<number>, str:<text> or hex:<bytes>;\n"
    "; in names and texts \\\\, \\n, \\r, \\t and \\xHH stand for special characters.\n";

std::string HexEscape(unsigned char c)
{
    char hex[5];
    // A backslash, x and two lowercase hex digits: four characters plus the terminator fill the
    // five bytes.
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    return hex;
}

std::string Escape(const std::string &s)
{
    std::string out;
    for (unsigned char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The parser splits a value line at its first '=' and takes a line starting with '['
            // as a key header, so these bytes must never appear raw.
            if (c < 0x20 || c == 0x7F || c == '=' || c == '[' || c == ']')
                out += HexEscape(c);
            else
                out += static_cast<char>(c);
        }
    }
    return out;
}

bool IsComment(std::string_view line)
{
    // Only the first character decides.
    return line.starts_with(';') || line.starts_with('#');
}

// A value's name begins its line.
std::string EscapeName(const std::string &name)
{
    std::string out = Escape(name);
    // Escape never emits a raw ';' or '#' first only when the name began with one, so just that
    // character becomes a hex escape.
    if (IsComment(out))
        out.replace(0, 1, HexEscape(static_cast<unsigned char>(out[0])));
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Fails on a trailing lone backslash, an unknown escape letter, or a \x without two hex digits.
bool Unescape(std::string_view s, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // i is at the 'x', so both digits must lie at i + 1 and i + 2 inside the text.
            if (i + 2 >= s.size())
                return false;
            const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            // For example, "\x0a" gives 0 × 16 + 10 = 10.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

std::string FormatValue(const SettingsValue &value)
{
    char buffer[40];
    // The indices follow the variant's order: int32_t, double, string, then binary as the default.
    switch (value.index()) {
    case 0: return "int:" + std::to_string(std::get<int32_t>(value));
    case 1:
        // %.17g gives enough digits for the double to read back as the same value.
        std::snprintf(buffer, sizeof buffer, "double:%.17g", std::get<double>(value));
        return buffer;
    case 2: return "str:" + Escape(std::get<std::string>(value));
    default: {
        std::string out = "hex:";
        for (uint8_t b : std::get<SettingsBinary>(value)) {
            std::snprintf(buffer, sizeof buffer, "%02x", b);
            out += buffer;
        }
        return out;
    }
    }
}

bool ParseValue(std::string_view text, SettingsValue &value)
{
    auto startsWith = [&](std::string_view prefix) {
        if (!text.starts_with(prefix))
            return false;
        text.remove_prefix(prefix.size());
        return true;
    };
    if (startsWith("int:")) {
        int32_t v = 0;
        // from_chars rejects a leading '+', spaces and values outside int32_t, and the end check
        // rejects trailing text.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size())
            return false;
        value = v;
        return true;
    }
    if (startsWith("double:")) {
        // A copy gives strtod the terminating null byte it needs.
        const std::string copy(text);
        char *end = nullptr;
        const double v = std::strtod(copy.c_str(), &end);
        // An empty number, trailing text, an infinity or a NaN is refused.
        if (copy.empty() || *end != '\0' || !std::isfinite(v))
            return false;
        value = v;
        return true;
    }
    if (startsWith("str:")) {
        std::string s;
        if (!Unescape(text, s))
            return false;
        value = std::move(s);
        return true;
    }
    if (startsWith("hex:")) {
        // An odd digit count is refused; "hex:" alone gives empty bytes.
        if (text.size() % 2 != 0)
            return false;
        SettingsBinary bytes;
        for (size_t i = 0; i < text.size(); i += 2) {
            const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        value = std::move(bytes);
        return true;
    }
    return false;
}

} // namespace

std::filesystem::path SettingsFilePath(const std::string &application)
{
    std::filesystem::path base;
    // XDG_CONFIG_HOME counts only when absolute; otherwise HOME/.config is used, and the temporary
    // folder only when HOME is unset or empty.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return base / "Lumenhaus" / (application + ".ini");
}

std::string FormatSettings(const SettingsStore &store)
{
    std::string out = kHeader;
    for (const auto &[key, values] : store.Keys()) {
        out += "\n[" + Escape(key) + "]\n";
        for (const auto &[name, value] : values)
            out += EscapeName(name) + "=" + FormatValue(value) + "\n";
    }
    return out;
}

bool ParseSettings(std::string_view text, SettingsStore &store, std::string &problem)
{
    // Cleared first, so after a failed parse the store holds just the lines that could be read.
    store = SettingsStore();
    problem.clear();
    std::string key, name;
    bool inKey = false;
    int skipped = 0;
    // number counts every line from 1, blank and comment lines included, so messages match an
    // editor.
    for (size_t at = 0, number = 1; at < text.size(); ++number) {
        // A last line without a newline ends at the text's end, and at then passes the size, which
        // stops the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || IsComment(line))
            continue;
        bool ok = false;
        if (line.front() == '[') {
            // Until the next readable header, values have no known key and are skipped.
            inKey = ok = line.back() == ']' && Unescape(line.substr(1, line.size() - 2), key);
            if (ok)
                store.CreateKey(key);
        } else if (const size_t eq = line.find('='); inKey && eq != std::string_view::npos) {
            SettingsValue value;
            ok = Unescape(line.substr(0, eq), name) && ParseValue(line.substr(eq + 1), value);
            if (ok)
                store.Write(key, name, std::move(value));
        }
        if (!ok && skipped++ == 0)
            problem = "line " + std::to_string(number) + " cannot be read: " + std::string(line.substr(0, 80));
    }
    if (skipped > 1)
        problem += " (and " + std::to_string(skipped - 1) + " more lines)";
    return skipped == 0;
}

SettingsLoad LoadSettingsFile(const std::filesystem::path &path)
{
    SettingsLoad load;
    std::vector<uint8_t> bytes;
    const WholeFileRead read = ReadWholeFile(path, bytes, kLargestFile);
    // A missing file gives existed false, an empty store and no problem.
    if (read == WholeFileRead::Missing)
        return load;
    load.existed = true;
    // Any other read failure keeps the store empty but sets the problem text.
    if (read != WholeFileRead::Ok)
        load.problem = ReadFailureText(read);
    else
        ParseSettings({reinterpret_cast<const char *>(bytes.data()), bytes.size()}, load.store, load.problem);
    return load;
}

bool SaveSettingsFile(const std::filesystem::path &path, const SettingsStore &store, std::string *problem)
{
    std::error_code ec;
    // A failure here is not reported directly; it surfaces through the atomic write's problem
    // text.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::string text = FormatSettings(store);
    return WriteFileAtomically(path, text.data(), text.size(), problem);
}

std::filesystem::path DamagedSettingsPath(const std::filesystem::path &path)
{
    // Appends to the whole name, so settings.ini becomes settings.ini.bad.
    return std::filesystem::path(path) += ".bad";
}

bool KeepDamagedSettingsFile(const std::filesystem::path &path, std::string *problem)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status counts even a dangling link as present; with nothing there, there is nothing
    // to keep.
    if (!fs::exists(fs::symlink_status(path, error)))
        return true;
    const fs::path kept = DamagedSettingsPath(path);
    // Any error from remove is replaced by create_hard_link, which clears the error code when it
    // succeeds.
    fs::remove(kept, error);
    // A second name keeps the file in place until the save replaces it; where no link can be
    // made (a file system without them, a file owned by someone else) it moves aside instead.
    fs::create_hard_link(path, kept, error);
    if (error)
        fs::rename(path, kept, error);
    if (error && problem)
        *problem = "it cannot be kept as " + kept.string() + ": " + error.message();
    // True when either the link or the rename succeeded.
    return !error;
}

} // namespace pv
