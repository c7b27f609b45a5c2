// pvtool's commands on PSD documents and between picture formats: psd info (what the library
// reads from a PSD: header, layers and extra channels), psd check and convert (any
// picture the program opens into any format it saves, through the program's own paths).
// Each returns the program's exit status.
#pragma once

namespace pv::cli {

int PsdInfo(const char *path);
// Decodes every channel of every layer and of the merged image: "ok" with the counts, or the
// first channel that cannot be read.
int PsdCheck(const char *path);
int Convert(const char *in, const char *out);

} // namespace pv::cli
