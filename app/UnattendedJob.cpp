// The unattended job and its report.
#include "app/UnattendedJob.h"

#include "fileio/FileKinds.h"
#include "document/EventPlayer.h"
#include "document/PaperHost.h"
#include "events/EventFileIo.h"
#include "fileio/PaperThumbnail.h"
#include "platform/Messages.h"
#include "platform/SameFile.h"
#include "raster/DibFormat.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace pv {

using namespace unattended_result;

namespace {

// Streams of generation 16 and later are written as ".pe3", older ones as ".pes".
constexpr uint16_t kFirstPe3Generation = 16;

// Replays the file to its end on the paper; the result code when it cannot be.
std::optional<int> Replay(const std::filesystem::path &input, bool viewer, EventPlayer &player, MessageHost &messages)
{
    // The second argument is true in render mode only. A protected start ends the job with 11 and
    // no warning; any other failed start is warned of and gives 10.
    const PlaybackStart start = player.StartPlayback(input, !viewer);
    if (start == PlaybackStart::Protected)
        return kProtected;
    if (start != PlaybackStart::Started) {
        messages.Warning(input.string() + ": " + PlaybackStartMessage(start));
        return kCannotOpen;
    }
    PlaybackStep step;
    // The player is stepped until it stops reporting Stepped; Finished means the end was reached,
    // and anything else is a failure whose text the player gives.
    while ((step = player.Step(0)) == PlaybackStep::Stepped) {
    }
    if (step != PlaybackStep::Finished) {
        messages.Warning(input.string() + ": " + player.Error());
        return kCannotOpen;
    }
    return std::nullopt;
}

// The picture is written before the recording, so a failed recording still leaves the BMP in
// place; 8 comes back only when both are written.
int WriteResults(const StartOptions &options, const std::filesystem::path &input, TPaper &paper,
                 const EventPlayer &player, bool appending)
{
    MessageHost &messages = paper.Messages();
    const std::string name = input.stem().string();
    const std::filesystem::path folder = OutputFolder(options, input);
    const events::EventFileHeader &loaded = player.FileHeader();
    // For /x/a.pe3 with no output folder this gives /x/a.bmp and /x/a.sealed.pe3; with the folder
    // out it gives out/a.bmp and out/a.pe3.
    const std::filesystem::path picture = folder / (name + ".bmp");
    // Beside the input the sealed copy needs a name of its own, or it would replace the input.
    const std::string copySuffix = options.outputFolder.empty() ? ".sealed" : "";
    const std::filesystem::path recording =
        folder / (name + copySuffix + (loaded.generation < kFirstPe3Generation ? ".pes" : ".pe3"));
    // Checked before anything is written, so an input that shares a name with a result is never
    // touched.
    if (SameExistingFile(picture, input) || SameExistingFile(recording, input)) {
        messages.Warning(input.string() + ": the results would replace the input file");
        return kWriteFailed;
    }
    std::error_code error;
    // Its error is not checked here: a folder that cannot be made shows up as the picture's write
    // failing.
    std::filesystem::create_directories(folder, error);
    // The composite must be brought up to date with every layer before it is saved.
    paper.RecomposeAll(false);
    if (!SaveBmp24(paper.Composite(), picture.string(), 0)) {
        messages.Warning(picture.string() + ": the picture cannot be written");
        return kWriteFailed;
    }
    if (!appending)
        return kWriteFailed; // the recorder gave the stream up, so there is nothing to seal
    // The sealed copy takes its size from the paper and keeps the loaded file's generation and
    // flags.
    events::EventFileHeader header{paper.Width(), paper.Height(), loaded.generation, loaded.flags, 0};
    const events::EventThumbnail thumbnail = fileio::PaperThumbnail(paper);
    const int code = events::SaveEventFile(paper.Pool(), recording, paper.Events(), header, true, &thumbnail, true);
    if (code != events::event_file::kOk) {
        messages.Warning(recording.string() + ": the sealed recording cannot be written (err=" + std::to_string(code) + ")");
        return kWriteFailed;
    }
    return kRendered;
}

} // namespace

// The chosen folder if there is one, else the input's own folder, else "." for a bare name such as
// "a.pe3".
std::filesystem::path OutputFolder(const StartOptions &options, const std::filesystem::path &input)
{
    if (!options.outputFolder.empty())
        return options.outputFolder;
    return input.has_parent_path() ? input.parent_path() : std::filesystem::path(".");
}

int RunUnattendedJob(const StartOptions &options, MessageHost &messages)
{
    if (options.files.empty()) {
        messages.Warning("no file to replay");
        return kCannotOpen;
    }
    const std::filesystem::path input = options.files.front();
    const FileClass kind = ExtensionClass(input);
    // Only the two event-file classes, judged by the extension, are replayed; any other file gives
    // 10.
    if (kind != FileClass::Events && kind != FileClass::EventsV2) {
        messages.Warning(input.string() + " は未対応の形式です");
        return kCannotOpen;
    }
    HeadlessPaperHost host(messages);
    TStroke pen;
    TFlowImage image;
    // A paper that cannot be made gives 10 with no warning of its own.
    const std::unique_ptr<TPaper> paper = TPaper::CreatePaper(host, 0, pen);
    if (!paper)
        return kCannotOpen;
    EventPlayer player(*paper, image, pen);
    // Replay returns nothing when the file reached its end, and the job then goes on.
    if (const std::optional<int> failed = Replay(input, options.viewer, player, messages))
        return *failed;
    // Called in both modes, before the viewer returns; in render mode its answer decides whether a
    // sealed copy can be written.
    const bool appending = player.EnterAppendMode();
    if (options.viewer)
        return kViewed;
    return WriteResults(options, input, *paper, player, appending);
}

int ReportResult(const StartOptions &options, int code, MessageHost &messages)
{
    if ((code == kCannotOpen || code == kProtected) && !options.files.empty()) {
        const std::filesystem::path input = options.files.front();
        const std::filesystem::path folder = OutputFolder(options, input);
        // In the output folder, for example a.bad for code 10 and a.prt for 11.
        const std::filesystem::path marker = folder / (input.stem().string() + (code == kCannotOpen ? ".bad" : ".prt"));
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // A marker that already exists is left as it is; otherwise an empty file is made, and a
        // warning is given only when that fails.
        if (!std::filesystem::exists(marker, error) && !std::ofstream{marker})
            messages.Warning(marker.string() + ": the marker file cannot be made");
    }
    if (options.viewer && options.reportDelay > 0)
        std::this_thread::sleep_for(std::chrono::seconds(options.reportDelay));
    // The line is flushed to stdout at once, so a program reading the pipe sees it before the
    // descriptor gets it and before the exit.
    const std::string line = std::to_string(code) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    // A failed or short write is told only on stderr; the status returned below is the same either
    // way.
    if (options.reportFd && ::write(*options.reportFd, line.data(), line.size()) != ssize_t(line.size()))
        std::fprintf(stderr, "pictavella3: the result cannot be written to descriptor %d\n", *options.reportFd);
    // For example, 8 and 13 give 0, while 9 stays 9.
    return code == kRendered || code == kViewed ? 0 : code;
}

} // namespace pv
