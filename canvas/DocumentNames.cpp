// The names the file commands make up.
#include "canvas/DocumentNames.h"

namespace pv {

std::string PaperStem(const std::string &paperName) { return std::filesystem::path(paperName).stem().string(); }

std::filesystem::path DatedBitmapPath(const std::filesystem::path &folder, int year, int month, int day,
                                      const std::function<bool(const std::filesystem::path &)> &exists)
{
    const std::string prefix = std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + "-";
    // A folder that somehow holds a million of them gets no name rather than a long search.
    for (uint32_t n = 0; n < 1000000; ++n)
        if (std::filesystem::path path = folder / (prefix + std::to_string(n) + ".bmp"); !exists(path))
            return path;
    return {};
}

std::string LayerExportName(const std::string &paperName, int32_t layerIndex)
{
    const std::string stem = PaperStem(paperName);
    return (stem.empty() ? "" : stem + "_") + "layer" + std::to_string(layerIndex);
}

} // namespace pv
