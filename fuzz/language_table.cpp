// Fuzzes the language table's reader: any text is either refused with a reason, leaving no
// texts behind, or gives a table in which every id is found again with the text its last line
// gives when read alone.
#include "app/LanguageTable.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Never a table's text, which is UTF-8.
constexpr std::string_view kMissing = "\xff", kMissingAlone = "\xfe";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    pv::LanguageTable table;
    std::string problem;
    if (!table.Parse(text, problem)) {
        if (problem.empty() || table.Loaded() || table.Text("a", kMissing) != kMissing)
            std::abort();
        return 0;
    }
    if (!table.Loaded())
        std::abort();
    std::map<std::string_view, std::string_view> lastLine;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (const size_t tab = line.find('\t'); tab != std::string_view::npos && !line.starts_with('#'))
            lastLine[line.substr(0, tab)] = line;
    }
    for (const auto &[id, line] : lastLine) {
        pv::LanguageTable alone;
        if (!alone.Parse(line, problem) || table.Text(id, kMissing) != alone.Text(id, kMissingAlone))
            std::abort();
    }
    return 0;
}
