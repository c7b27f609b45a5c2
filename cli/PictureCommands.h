// pvtool's commands on pictures in the native layered file (.pci): info, flatten and the
// thumbnail (of pictures and recordings alike). Each returns the program's exit status.
#pragma once

namespace pv::cli {

int PictureInfo(const char *path);
// The composite, without the grid, as PNG.
int Flatten(const char *path, const char *out);
// The thumbnail a picture or a recording carries, as PNG.
int Thumbnail(const char *path, const char *out);

} // namespace pv::cli
