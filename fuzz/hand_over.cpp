// Fuzzes the reader of the messages a later start sends the running instance: any bytes, in
// pieces whose sizes the input chooses, give the query first and once, then absolute paths
// within the size limit, then the end and nothing after it — or a drop, after which nothing
// more is read, whatever bytes follow.
#include "app/HandOver.h"

#include <algorithm>
#include <cstdlib>

namespace {

using pv::HandOverReader;
using R = HandOverReader::Result;

enum class Stage { Query, Paths, Ended };

// The stage after a message the reader gave; aborts on one it may not give there.
Stage Follow(Stage stage, R result, const std::string &payload)
{
    switch (result) {
    case R::Query:
        if (stage != Stage::Query || payload != pv::kHandOverQuery)
            std::abort();
        return Stage::Paths;
    case R::Path:
        if (stage != Stage::Paths || payload.empty() || payload[0] != '/' ||
            payload.size() > HandOverReader::kMaxMessage || payload.find('\0') != std::string::npos)
            std::abort();
        return stage;
    case R::End:
        if (stage != Stage::Paths || payload != pv::kHandOverEnd)
            std::abort();
        return Stage::Ended;
    default: std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0] % 16) + 1;
    HandOverReader reader;
    Stage stage = Stage::Query;
    bool dropped = false;
    for (size_t at = 1; at < size; at += piece) {
        reader.Append({data + at, std::min(piece, size - at)});
        std::string payload;
        if (dropped) {
            if (reader.Next(payload) != R::Drop)
                std::abort();
            continue;
        }
        for (R r; !dropped && (r = reader.Next(payload)) != R::NeedMore;) {
            if (r != R::Drop) {
                stage = Follow(stage, r, payload);
                continue;
            }
            if (payload.empty()) // a drop says why
                std::abort();
            dropped = true;
        }
    }
    return 0;
}
