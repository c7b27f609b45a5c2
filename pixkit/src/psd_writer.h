// The parts of the PSD writer and what they share. psdSave first pulls every layer record,
// channel id and extra channel description into the object (nothing is written while a
// callback may still refuse), then writes the sections in file order through a PsdSink.
#pragma once

#include "psd_file.h"
#include "psd_sink.h"

#include <cstdint>
#include <vector>

namespace pixkit::psd {

// A callback answered zero where it had to supply something.
inline void RequireSupplied(int answer)
{
    if (answer == 0)
        throw SaveFailed{kCallbackRefused};
}

// Bytes of width x height in 64 bits; the caller has checked both are within kMaxSide.
inline uint64_t Area(int64_t width, int64_t height)
{
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

// Fills object.layers from the layer-record and channel-id callbacks.
void TakeLayers(PsdFile &object, const PsdSaveCallbacks &callbacks);
// Fills the names and identifiers of object.merged's extra channels from the extra-channel
// callback, when the document says it has any of them.
void TakeExtraChannels(PsdFile &object, const PsdSaveCallbacks &callbacks);

void WriteImageResources(PsdSink &sink, const PsdFile &object, const PsdSaveCallbacks &callbacks);
void WriteLayerAndMaskInformation(PsdSink &sink, const PsdFile &object,
                                  const PsdSaveCallbacks &callbacks);
void WriteImageData(PsdSink &sink, const PsdFile &object, const PsdSaveCallbacks &callbacks);

// `height` rows of `width` consecutive bytes encoded with PackBits; the byte count of each
// row is appended to `counts`.
void WritePackBitsRows(PsdSink &sink, const uint8_t *data, int32_t width, int32_t height,
                       std::vector<uint16_t> &counts);
// Writes `counts` as the big-endian row-count table reserved at `at`.
void PatchRowCounts(PsdSink &sink, uint64_t at, const std::vector<uint16_t> &counts);

} // namespace pixkit::psd
