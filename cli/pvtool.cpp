// pvtool: inspect, check, convert and replay Pictavella3 files from the command line.
#include "fileio/FileKinds.h"
#include "app/StandardOptions.h"
#include "cli/PictureCommands.h"
#include "cli/PsdCommands.h"
#include "cli/RecordingCommands.h"
#include "cli/ReplayCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Printed for --help through the program description, and on stderr when no command is given.
constexpr char kUsage[] =
    "Usage: pvtool [--help] [--version] COMMAND [ARGS...]\n"
    "\n"
    "Inspect, check, convert and replay Pictavella3 files without a display.\n"
    "\n"
    "Commands on pictures (.pci):\n"
    "  info FILE.pci   picture size, resolution, paper colour, layers (mode, opacity, offsets,\n"
    "                  tiles), masks, thumbnail and events\n"
    "  flatten FILE.pci -o OUT.png\n"
    "                  the picture as it shows, without the grid\n"
    "  thumbnail FILE -o OUT.png\n"
    "                  the thumbnail a picture or a recording carries\n"
    "  replay FILE.pci -o OUT.png [--steps N]\n"
    "                  replays the events the picture carries, as for a recording\n"
    "\n"
    "Commands on other pictures:\n"
    "  psd info FILE.psd\n"
    "                  the document as the library reads it: size, mode, channels, resolution,\n"
    "                  layers (rectangle, blend key, opacity, flags, channels), extra channels\n"
    "  psd check FILE.psd\n"
    "                  decodes every channel of every layer and of the merged image: prints\n"
    "                  ok with the counts, or the first channel that cannot be decoded\n"
    "  convert IN OUT  opens IN (.pci, .wpb, .psd, .png, .jpg, .bmp) as the program opens it and\n"
    "                  saves it as OUT in the format of its extension (.pci, .psd, .png, .jpg,\n"
    "                  .bmp)\n"
    "\n"
    "Commands on event recordings (.pe3, .va3, .pes):\n"
    "  info FILE       container, paper size, generation, stream version, steps, length,\n"
    "                  seal and thumbnail\n"
    "  check FILE      walks the stream: prints ok, or where the first invalid packet is\n"
    "  dump FILE       one line per packet: offset, step, group and code, length, key fields\n"
    "  seal IN OUT     writes a sealed copy of IN to OUT (IN stays as it is)\n"
    "  replay FILE -o OUT.png [--steps N]\n"
    "                  replays FILE onto an empty paper and writes the picture after N steps\n"
    "                  (the new paper is step 1), or at the end\n"
    "  frames FILE -d DIR [--every N] [--scale S]\n"
    "                  a time-lapse: DIR/frame-000001.png... every N steps (default 1) and\n"
    "                  at the end, scaled by S (default 1, at most 8); progress on stderr\n"
    "\n"
    "Options:\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Exit status: 0 success, 1 a damaged recording, a replay that stopped at a packet it\n"
    "cannot play, a recording cut short (its whole steps are still replayed and written) or a\n"
    "refused command (a sealed recording is not replayed), 2 a usage error, 3 a file that\n"
    "cannot be read or written.\n";

// The options after a command's operand: -o/-d take a path, the others a number.
struct ReplayOptions {
    // Null means no output flag was given, which ParseReplayOptions reports as an error.
    const char *output = nullptr;
    // -1 means replay to the end; a given count is at least 1.
    int64_t steps = -1;
    int64_t every = 1;
    double scale = 1.0;
};

// The whole text must be a decimal integer of at least 1; an empty text, trailing characters such
// as 12x, a value of 0 or a negative value, and an out-of-range value (errno set by strtoll) all
// give nullopt.
std::optional<int64_t> Count(const char *text)
{
    errno = 0;
    char *end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || value < 1)
        return std::nullopt;
    return value;
}

// Fills options from argv[first..argc); false (with the message printed) on a usage error.
bool ParseReplayOptions(const char *command, const char *outputFlag, int first, int argc, char **argv,
                        ReplayOptions &options)
{
    // Every flag takes the next argument as its value, so the index moves on by two. A flag given
    // twice keeps its last value.
    for (int i = first; i < argc; ++i) {
        const std::string flag = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        // A flag at the end, with no value after it, is a usage error.
        if (!value) {
            std::fprintf(stderr, "pvtool: %s: '%s' needs a value\nTry 'pvtool --help'.\n", command, flag.c_str());
            return false;
        }
        ++i;
        bool good = true;
        if (flag == outputFlag) {
            options.output = value;
        } else if (flag == "--steps" && std::strcmp(command, "replay") == 0) {
            const auto n = Count(value);
            good = n.has_value();
            // The 0 is stored only for a bad value, which is rejected just below.
            options.steps = n.value_or(0);
        } else if (flag == "--every" && std::strcmp(command, "frames") == 0) {
            const auto n = Count(value);
            good = n.has_value();
            options.every = n.value_or(0);
        } else if (flag == "--scale" && std::strcmp(command, "frames") == 0) {
            char *end = nullptr;
            options.scale = std::strtod(value, &end);
            // The scale must parse completely and lie above 0 and at most 8; a NaN fails these
            // comparisons and is rejected too.
            good = end != value && *end == 0 && options.scale > 0 && options.scale <= 8;
        } else {
            std::fprintf(stderr, "pvtool: %s: unknown option '%s'\nTry 'pvtool --help'.\n", command, flag.c_str());
            return false;
        }
        if (!good) {
            std::fprintf(stderr, "pvtool: %s: bad value '%s' for '%s'\nTry 'pvtool --help'.\n", command, value,
                         flag.c_str());
            return false;
        }
    }
    // Reached after every flag is read: the output flag is required by every command that uses
    // these options.
    if (!options.output) {
        std::fprintf(stderr, "pvtool: %s: '%s' is required\nTry 'pvtool --help'.\n", command, outputFlag);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const pv::ProgramDescription program{"pvtool", kUsage};
    // The standard options stand before the command; what follows belongs to the command.
    int leading = 1;
    // leading stops at the first argument not starting with a dash, so the standard options are
    // looked for only before the command.
    while (leading < argc && argv[leading][0] == '-')
        ++leading;
    if (auto status = pv::HandleStandardOptions(program, leading, argv))
        return *status;
    // With no arguments at all, the usage goes to stderr and the exit is the usage status, 2.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char *command = argv[1];
    // operands counts everything after the command, options included, so flatten, thumbnail,
    // replay and frames only require at least one.
    const int operands = argc - 2;
    if (std::strcmp(command, "info") == 0 && operands == 1)
        return pv::ExtensionClass(argv[2]) == pv::FileClass::Native ? pv::cli::PictureInfo(argv[2]) : pv::cli::Info(argv[2]);
    if ((std::strcmp(command, "flatten") == 0 || std::strcmp(command, "thumbnail") == 0) && operands >= 1) {
        ReplayOptions options;
        // Options start at argv[3], since argv[2] is the file; a missing -o is reported here.
        if (!ParseReplayOptions(command, "-o", 3, argc, argv, options))
            return pv::cli::kExitUsage;
        // flatten and thumbnail differ in their first letter, which picks the command.
        return command[0] == 'f' ? pv::cli::Flatten(argv[2], options.output) : pv::cli::Thumbnail(argv[2], options.output);
    }
    // psd takes exactly two operands: the subcommand and the file.
    if (std::strcmp(command, "psd") == 0 && operands == 2 && std::strcmp(argv[2], "info") == 0)
        return pv::cli::PsdInfo(argv[3]);
    if (std::strcmp(command, "psd") == 0 && operands == 2 && std::strcmp(argv[2], "check") == 0)
        return pv::cli::PsdCheck(argv[3]);
    if (std::strcmp(command, "convert") == 0 && operands == 2)
        return pv::cli::Convert(argv[2], argv[3]);
    if (std::strcmp(command, "check") == 0 && operands == 1)
        return pv::cli::Check(argv[2]);
    if (std::strcmp(command, "dump") == 0 && operands == 1)
        return pv::cli::Dump(argv[2]);
    if (std::strcmp(command, "seal") == 0 && operands == 2)
        return pv::cli::Seal(argv[2], argv[3]);
    // replay writes one file through -o and frames a folder through -d; their first letter tells
    // them apart.
    if ((std::strcmp(command, "replay") == 0 || std::strcmp(command, "frames") == 0) && operands >= 1) {
        const bool replay = command[0] == 'r';
        ReplayOptions options;
        if (!ParseReplayOptions(command, replay ? "-o" : "-d", 3, argc, argv, options))
            return pv::cli::kExitUsage;
        return replay ? pv::cli::Replay(argv[2], options.output, options.steps)
                      : pv::cli::Frames(argv[2], options.output, options.every, options.scale);
    }
    // A known command that matched none of the cases above had the wrong operand count, or for psd
    // an unknown subcommand, and gets the operand message.
    for (const char *known : {"info", "check", "dump", "seal", "replay", "frames", "flatten", "thumbnail", "psd", "convert"})
        if (std::strcmp(command, known) == 0) {
            std::fprintf(stderr, "pvtool: wrong number of operands for '%s'\nTry 'pvtool --help'.\n", command);
            return pv::cli::kExitUsage;
        }
    // Anything else is an unknown command, also a usage error.
    std::fprintf(stderr, "pvtool: unknown command '%s'\nTry 'pvtool --help'.\n", command);
    return pv::cli::kExitUsage;
}
