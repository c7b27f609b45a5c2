// pvtool's commands on event recordings: info, check, dump and seal, and the exit statuses
// of every command. Each returns the program's exit status.
#pragma once

#include <filesystem>

namespace pv::cli {

constexpr int kExitOk = 0, kExitDamaged = 1, kExitUsage = 2, kExitFile = 3;

int Info(const char *path);
int Check(const char *path);
int Dump(const char *path);
int Seal(const char *in, const char *out);

// True (with the refusal printed) when out is the input file itself, also through a link:
// every command that writes refuses to replace what it reads.
bool WouldReplaceInput(const char *in, const std::filesystem::path &out);

} // namespace pv::cli
