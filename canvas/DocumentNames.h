// The names the file commands make up: a new window's "Untitled%d" or "PASTE%d" from one counter
// for the run, the picture's stem for the save dialogs, the dated bitmap's path and the layer
// export's file name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace pv {

// Both patterns count on one number, so that no two windows of a run share it.
class WindowNameCounter {
public:
    std::string Untitled() { return "Untitled" + std::to_string(++count_); }
    std::string Paste() { return "PASTE" + std::to_string(++count_); }

private:
    uint32_t count_ = 0;
};

// The paper's name without its folder and extension.
std::string PaperStem(const std::string &paperName);

// folder/"year-month-day-n.bmp" with the first n from 0 that names no file (empty when none of
// the first million is free).
std::filesystem::path DatedBitmapPath(const std::filesystem::path &folder, int year, int month, int day,
                                      const std::function<bool(const std::filesystem::path &)> &exists);

// "stem_layerN", or "layerN" for a paper without a name.
std::string LayerExportName(const std::string &paperName, int32_t layerIndex);

} // namespace pv
