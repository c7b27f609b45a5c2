// Writing PNGs.
#include "cli/PngOutput.h"

#include "raster/DibFormat.h"

#include "pixkit.h"

#include <cstdio>
#include <vector>

namespace pv::cli {

bool SavePng(const TTC &image, int dpi, const std::filesystem::path &out)
{
    SPackedDib dib;
    if (!PackDib24(image, dpi, dib)) {
        std::fprintf(stderr, "pvtool: %s: not enough memory for the picture\n", out.c_str());
        return false;
    }
    std::vector<uint8_t> header;
    AppendInfoHeader(dib.header, header);
    // pixkit writes beside the target and renames over it, so a failed write leaves the old file.
    const int code = pngSaveImage(out.c_str(), header.data(), dib.bits.data(), 0);
    if (code != 0) {
        std::fprintf(stderr, "pvtool: %s: cannot write the picture (err=%d)\n", out.c_str(), code);
        return false;
    }
    return true;
}

} // namespace pv::cli
