// The text fields of payloads: CP932 bytes in the stream, UTF-8 in the records.
#include "events/PayloadIo.h"

#include "platform/TextCodec.h"

#include <algorithm>

namespace pv::events {

void PayloadReader::Text(std::string &s, uint64_t n)
{
    // A field that does not fit in the remaining bytes clears s and consumes nothing.
    if (!Have(n)) {
        s.clear();
        return;
    }
    const auto *first = bytes_.data() + pos_;
    // The text stops at the first NUL, but all n bytes are consumed either way.
    const auto *end = std::find(first, first + n, uint8_t{0});
    s = Cp932ToUtf8(std::string_view(reinterpret_cast<const char *>(first), end - first));
    pos_ += n;
}

void PayloadWriter::Text(const std::string &s, uint64_t n)
{
    const std::string bytes = Utf8ToCp932(s);
    // At least one NUL must follow the text: with n = 4, three bytes pass with one zero after
    // them, and four bytes fail.
    if (bytes.size() >= n) {
        ok_ = false;
        return;
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    out_.insert(out_.end(), n - bytes.size(), 0);
}

void PayloadWriter::FixedText(const std::string &s, size_t n, bool nulTerminated)
{
    std::string bytes = Utf8ToCp932(s);
    // When nulTerminated, the last byte is kept for the NUL; the field is always exactly n bytes.
    bytes.resize(Cp932Fit(bytes, nulTerminated ? n - 1 : n));
    bytes.resize(n, '\0');
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void PayloadWriter::CountedText16(const std::string &s)
{
    const std::string bytes = Utf8ToCp932(s);
    // Written as a 2-byte count, then the text zero-padded up to that count.
    const uint32_t n = TextFieldSize(bytes.size());
    if (n > 0xFFFF) {
        ok_ = false;
        return;
    }
    Le(n, 2);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    out_.insert(out_.end(), n - bytes.size(), 0);
}

} // namespace pv::events
