// The steps of parsing a PSD file, each defined in the file of its part (every one answers kOk
// or the status of its first failure and leaves what it found in the object), and what the
// steps share with the exports: the resource look-ups, the adjustment keys, the name limit.
#pragma once

#include "psd_file.h"

#include <vector>

namespace pixkit::psd {

// The longest Unicode name (layer or extra channel) handed out, in bytes of UTF-8.
constexpr size_t kMaxNameBytes = 1023;

// Adjustment-layer keys in the order of their kinds.
inline constexpr char kAdjustmentKeys[][5] = {"levl", "curv", "brit", "blnc", "hue ", "hue2", "selc", "thrs", "nvrt", "post"};

// The resource list, then what the reader takes from resources 1024, 1005 and 1044.
int ReadResources(PsdFile &object);
// The names and identifiers of the extra channels (resources 1006, 1045, 1053).
int ReadAlphaDescriptions(PsdFile &object);
// The layer records and the place of every layer channel's data.
int ReadLayers(PsdFile &object);

// The first resource with the id, or null.
const Resource *FindResource(const PsdFile &object, int id);
// A resource's data, all of it: false when the file no longer holds it.
bool LoadResource(PsdFile &object, const Resource &resource, std::vector<uint8_t> &data);

} // namespace pixkit::psd
