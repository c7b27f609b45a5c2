// PackBits, the run-length coding of PSD channel rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixkit::psd {

// Decodes one row of `length` coded bytes into out, keeping at most `room` bytes: what the
// row decodes to beyond that is dropped, and a run cut by the end of the input stops it.
// Returns the bytes kept.
size_t UnpackRow(const uint8_t *coded, size_t length, uint8_t *out, size_t room);

} // namespace pixkit::psd
