// The extension table: which kind of file each extension the program knows names.
#include "fileio/FileKinds.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pv {
namespace {

// Each extension is stored lowercase with its leading dot, and each appears in one row only, so
// the order of the rows never changes the answer.
constexpr struct {
    const char *extension;
    FileClass kind;
} kExtensions[] = {
    {".wpb", FileClass::OldLayered}, {".wpe", FileClass::OldEvents}, {".pci", FileClass::Native},
    {".pes", FileClass::EventsV2},   {".pe3", FileClass::Events},    {".va3", FileClass::Events},
    {".bmp", FileClass::Bmp},        {".jpg", FileClass::Jpeg},      {".png", FileClass::Png},
    {".psd", FileClass::Psd},
};

} // namespace

FileClass ExtensionClass(const std::filesystem::path &name)
{
    // The extension runs from the last dot and keeps the dot, so "Pic.PCI" gives ".PCI", which is
    // lowered to ".pci" and finds Native; a name with no dot gives an empty string, which matches
    // no row and falls through to Unsupported.
    std::string extension = name.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto &row : kExtensions)
        if (extension == row.extension)
            return row.kind;
    return FileClass::Unsupported;
}

} // namespace pv
