// pvtool's replaying commands: a recording is played onto an empty paper exactly as the
// desktop program plays it (the same player and paper, with a host that shows nothing), and
// the composite is written as PNG through pixkit, each file replaced whole or not at all.
#include "cli/ReplayCommands.h"

#include "cli/PngOutput.h"
#include "cli/RecordingCommands.h"
#include "fileio/FileKinds.h"
#include "document/EventPlayer.h"
#include "document/PaperHost.h"
#include "fileio/NativeFile.h"
#include "platform/WholeFile.h"
#include "raster/CScaleImage.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace pv::cli {
namespace {

// A paper, its work image and a player for one recording.
struct Playback {
    HeadlessPaperHost host;
    TStroke pen;
    TFlowImage image;
    std::unique_ptr<TPaper> paper = TPaper::CreatePaper(host, 0, pen);
    std::vector<uint8_t> stream; // a picture's events, which the player reads in place
    std::optional<EventPlayer> player;
};

// Starts the replay; the exit status when it cannot start.
std::optional<int> Start(const char *path, Playback &p)
{
    if (!p.paper) {
        std::fprintf(stderr, "pvtool: %s: not enough memory for a paper\n", path);
        return kExitFile;
    }
    p.player.emplace(*p.paper, p.image, p.pen);
    // A picture replays the events it carries.
    if (ExtensionClass(path) == FileClass::Native) {
        std::vector<uint8_t> bytes;
        events::EventFileContents events;
        const int code = ReadWholeFile(path, bytes, std::numeric_limits<uint64_t>::max()) == WholeFileRead::Ok
                             ? fileio::ReadNativeEvents(p.paper->Pool(), bytes, events)
                             : fileio::native::kCannotOpen;
        if (code != 0) {
            std::fprintf(stderr, "pvtool: %s: %s (err=%d)\n", path,
                         code == events::event_file::kNoEvents ? "the picture carries no events" : "its events cannot be read", code);
            return code == fileio::native::kCannotOpen ? kExitFile : kExitDamaged;
        }
        p.stream = std::move(events.stream);
        const PlaybackStart result = p.player->StartStream(p.stream, events.header.stepCount, true);
        if (result == PlaybackStart::Started)
            return std::nullopt;
        std::fprintf(stderr, "pvtool: %s: %s (result=%d)\n", path, PlaybackStartMessage(result), int(result));
        return kExitDamaged;
    }
    // Like the unattended renderer: a sealed recording is not converted.
    const PlaybackStart result = p.player->StartPlayback(path, true);
    if (result == PlaybackStart::Started)
        return std::nullopt;
    std::fprintf(stderr, "pvtool: %s: %s (result=%d)\n", path, PlaybackStartMessage(result), int(result));
    return result == PlaybackStart::FileError ? kExitFile : kExitDamaged;
}

// One step; false when the replay is over (error reported, exit status set) or finished. A
// stream that ends before the steps its header counts was cut short: what it holds is played,
// but the run is no success.
bool Step(const char *path, EventPlayer &player, int &status)
{
    switch (player.Step(0)) {
    case PlaybackStep::Stepped:
    case PlaybackStep::Idle:
        return true;
    case PlaybackStep::Finished:
        if (uint32_t(std::max(player.StepsPlayed(), 0)) < player.StepCount()) {
            std::fprintf(stderr, "pvtool: %s: the recording was cut short: it ends after %d of its %u steps\n", path,
                         player.StepsPlayed(), player.StepCount());
            status = kExitDamaged;
        }
        return false;
    case PlaybackStep::Error:
        break;
    }
    std::fprintf(stderr, "pvtool: %s: the replay stopped after %d steps: %s\n", path, player.StepsPlayed(),
                 player.Error().c_str());
    status = kExitDamaged;
    return false;
}

bool SaveScaled(const TPaper &paper, double scale, const std::filesystem::path &out)
{
    const TTC &composite = paper.Composite();
    if (scale == 1.0)
        return SavePng(composite, paper.resolution, out);
    const auto side = [&](int32_t v) { return std::max<int32_t>(1, int32_t(std::lround(double(v) * scale))); };
    TTC scaled;
    if (!scaled.Resize(side(composite.Width()), side(composite.Height()))) {
        std::fprintf(stderr, "pvtool: %s: not enough memory for the picture\n", out.c_str());
        return false;
    }
    CScaleImageTMTC resampler(&composite, &scaled);
    resampler.Resample({0, 0, composite.Width(), composite.Height()}, {0, 0, scaled.Width(), scaled.Height()});
    return SavePng(scaled, paper.resolution, out);
}

} // namespace

int Replay(const char *path, const char *out, int64_t steps)
{
    if (WouldReplaceInput(path, out))
        return kExitUsage;
    Playback p;
    if (const auto status = Start(path, p))
        return *status;
    int status = kExitOk;
    while ((steps < 0 || p.player->StepsPlayed() < steps) && Step(path, *p.player, status)) {
    }
    // A cut recording still gives the picture of its whole steps; a failed one gives none.
    if (status != kExitOk && !p.player->Ended())
        return status;
    return SavePng(p.paper->Composite(), p.paper->resolution, out) ? status : kExitFile;
}

int Frames(const char *path, const char *folder, int64_t every, double scale)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "pvtool: %s: %s\n", folder, error.message().c_str());
        return kExitFile;
    }
    Playback p;
    if (const auto status = Start(path, p))
        return *status;
    const EventPlayer &player = *p.player;
    int frame = 0;
    int32_t shownStep = -1;
    const auto save = [&] {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", ++frame);
        const std::filesystem::path target = std::filesystem::path(folder) / name;
        if (WouldReplaceInput(path, target))
            return false;
        shownStep = player.StepsPlayed();
        std::fprintf(stderr, "pvtool: %s: step %d of %u (%d%%)\n", name, shownStep, player.StepCount(),
                     player.ProgressPercent());
        return SaveScaled(*p.paper, scale, target);
    };
    int status = kExitOk;
    int32_t lastStep = player.StepsPlayed();
    while (Step(path, *p.player, status)) {
        if (player.StepsPlayed() != lastStep && player.StepsPlayed() % every == 0 && !save())
            return kExitFile;
        lastStep = player.StepsPlayed();
    }
    if (status != kExitOk && !player.Ended())
        return status;
    if (shownStep != player.StepsPlayed() && !save())
        return kExitFile;
    return status;
}

} // namespace pv::cli
