// The settings file: the settings store as UTF-8 text, one section per key, one typed value
// per line —
//     [penSetting\wc2]
//     WIDTH=double:16
//     ifSIZE=int:1
//     face=str:MS Gothic
//     blob=hex:01ff
// It lives at $XDG_CONFIG_HOME/Lumenhaus/<application>.ini (~/.config when the variable is
// unset), is read once at start and written once at exit through a temporary file that is
// renamed over the old one, so a failed save leaves the previous settings intact. A damaged
// file never stops the program: a line that cannot be read costs only that line, and a file
// that was not wholly read is kept aside as <name>.bad before the next save replaces it.
#pragma once

#include "platform/SettingsStore.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pv {

// $XDG_CONFIG_HOME/Lumenhaus/<application>.ini, e.g. "Pictavella3 Plus".
std::filesystem::path SettingsFilePath(const std::string &application);

struct SettingsLoad {
    SettingsStore store;
    bool existed = false;  // the file was there
    std::string problem;   // empty when the file was missing or wholly read; else what was lost (to report once)
};

// A file that cannot be read at all gives an empty store; one with unreadable lines gives the
// values of every other line.
SettingsLoad LoadSettingsFile(const std::filesystem::path &path);
std::string FormatSettings(const SettingsStore &store);
// Parses the text into store (replaced), skipping each line that cannot be read — and the
// values below a section header that cannot be read, whose key is unknown. False when any
// line was skipped; problem then names the first and counts the others.
bool ParseSettings(std::string_view text, SettingsStore &store, std::string &problem);
// Creates the folder when needed; false, with the old file kept, when anything fails.
bool SaveSettingsFile(const std::filesystem::path &path, const SettingsStore &store, std::string *problem = nullptr);

// Where a settings file that was not wholly read is kept: <path>.bad.
std::filesystem::path DamagedSettingsPath(const std::filesystem::path &path);
// Keeps the file as DamagedSettingsPath (replacing an older one) so that the save that follows
// cannot lose what could not be read. True when it is kept or no longer there; false, with
// *problem set, when it could not be kept — the caller must then not replace it.
bool KeepDamagedSettingsFile(const std::filesystem::path &path, std::string *problem = nullptr);

} // namespace pv
