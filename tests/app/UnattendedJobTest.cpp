// The unattended runs: render writes the replayed picture and a sealed copy of the recording,
// viewer only replays; sealed, damaged and unsupported inputs, results that would replace the
// input, and the report (marker files, the descriptor, the exit status).
#include "app/UnattendedJob.h"

#include "document/EventPlayer.h"
#include "document/PaperHost.h"
#include "events/EventFileIo.h"
#include "events/StreamWalk.h"
#include "raster/DibFormat.h"
#include "KeptMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace pv {
namespace {

using namespace unattended_result;
namespace fs = std::filesystem;

// A missing file opens as a failed stream and reads as an empty vector, so missing inputs compare
// equal before and after.
std::vector<uint8_t> Bytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UnattendedJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep concurrent runs and tests apart.
        folder_ = fs::temp_directory_path() /
                  ("pv-unattended-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier interrupted run may have left.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "in");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A recording of two strokes saved as in/name; painted_ is the picture they made.
    fs::path Record(const std::string &name, uint16_t generation = events::event_file::kGeneration, bool sealed = false)
    {
        HeadlessPaperHost host;
        TStroke pen;
        TFlowImage image;
        auto paper = TPaper::CreatePaper(host, 4, pen);
        EXPECT_TRUE(paper && paper->InitPaper("", image, 72, 48, 32, 48, 32));
        // Two strokes with pen kinds 0 and 1, two colours and rows 12 pixels apart.
        for (int s = 0; s < 2; ++s) {
            pen.ApplyDefaults(s);
            pen.SetMaxRadius(3);
            pen.SetColor(s ? 0x2080F0 : 0x402000);
            StrokeTrack track;
            paper->BeginStroke(image, pen, track, 4, 8.0f + 12 * s, 0.7f, true);
            for (int i = 1; i < 20; ++i)
                paper->AddStrokePoint(image, pen, track, 4.0f + 2 * i, 8.0f + 12 * s + float(i % 5), 0.7f, true);
            SExtent rect;
            paper->EndStroke(image, pen, track, rect, true);
        }
        // The composite is rebuilt so it holds both strokes before it is read back.
        paper->RecomposeAll(false);
        painted_.clear();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                painted_.push_back(paper->Composite().At(x, y) & 0xFFFFFF);
        const fs::path path = folder_ / "in" / name;
        EXPECT_EQ(0, events::SaveEventFile(Workers(1), path, paper->Events(), {48, 32, generation, 0, 0}, true, nullptr, sealed));
        return path;
    }

    // Options for an unattended run of one input, writing into the out folder.
    StartOptions Render(const fs::path &input, bool viewer = false)
    {
        StartOptions options;
        options.unattended = true;
        options.viewer = viewer;
        options.outputFolder = (folder_ / "out").string();
        options.files = {input.string()};
        return options;
    }

    fs::path folder_;
    std::vector<uint32_t> painted_;
    KeptMessages messages_;
};

TEST_F(UnattendedJob, RenderWritesThePictureAndASealedCopy)
{
    const fs::path input = Record("paint.pe3");
    ASSERT_EQ(kRendered, RunUnattendedJob(Render(input), messages_)) << (messages_.warnings.empty() ? "" : messages_.warnings[0]);

    // The picture is what was painted, read back from the BMP's own bytes: bottom-up rows of
    // blue, green and red, each padded to four bytes.
    const std::vector<uint8_t> bmp = Bytes(folder_ / "out" / "paint.bmp");
    // 54 bytes are the BMP file header and the 40-byte info header; the fields are read
    // little-endian at their standard offsets.
    ASSERT_GE(bmp.size(), 54u);
    const auto field = [&](size_t at) { return uint32_t(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24); };
    ASSERT_EQ(48u, field(18));
    ASSERT_EQ(32u, field(22));
    ASSERT_EQ(24, bmp[28]);
    // Each row is padded to a multiple of four bytes: 48 * 3 = 144 is already one.
    const size_t stride = (48 * 3 + 3) & ~size_t(3);
    // The pixel data starts at the offset stored at byte 10 and the file ends right after the 32
    // rows.
    ASSERT_EQ(field(10) + stride * 32, bmp.size());
    std::vector<uint32_t> shown;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            // BMP rows run bottom-up, so picture row y is file row 31 - y.
            const uint8_t *p = &bmp[field(10) + stride * (31 - y) + 3 * x];
            // The bytes are blue, green, red; they are reassembled as red, green, blue to match
            // painted_.
            shown.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    EXPECT_EQ(painted_, shown);

    // The copy: the same generation, a scrambled thumbnail, the seal in every PaperFlags.
    events::EventFileContents copy;
    ASSERT_EQ(0, events::ReadEventFile(Workers(1), Bytes(folder_ / "out" / "paint.pe3"), copy, true));
    EXPECT_EQ(events::event_file::kGeneration, copy.header.generation);
    ASSERT_TRUE(copy.thumbnail);
    EXPECT_EQ(2, copy.thumbnail->form);
    int flags = 0, sealed = 0;
    events::WalkStream(copy.stream, [&](const events::PacketView &p) {
        if (p.group == 0 && p.code == events::CodeOf(events::PacketId::PaperFlags)) {
            ++flags;
            // The seal is the high bit of the second payload byte; the equal counts below mean
            // every PaperFlags carries it.
            sealed += (p.payload[1] & 0x80) != 0;
        }
        return true;
    });
    EXPECT_GT(flags, 0);
    EXPECT_EQ(flags, sealed);
    EXPECT_FALSE(fs::exists(input.parent_path() / "paint.bmp")) << "written only into the output folder";
}

TEST_F(UnattendedJob, Results)
{
    Record("old.pes", 15);
    Record("sealed.pe3", events::event_file::kGeneration, true);
    Record("same.pe3");
    std::ofstream(folder_ / "in" / "damaged.pe3") << "PEVP not really";
    std::ofstream(folder_ / "in" / "picture.png") << "x";
    // The link reaches the input folder under another name, so an output folder given through it
    // must still be recognised as the input's.
    fs::create_directory_symlink(folder_ / "in", folder_ / "link");
    const struct {
        const char *name;
        bool viewer;
        const char *output; // the -O folder, "" for none
        int code;
        std::vector<const char *> written; // below the folder
    } cases[] = {
        {"old.pes", false, "out", kRendered, {"out/old.bmp", "out/old.pes"}},
        {"sealed.pe3", false, "out", kProtected, {}},
        {"sealed.pe3", true, "out", kViewed, {}},
        {"same.pe3", true, "out", kViewed, {}},
        // Without -O the results go beside the input, the copy under a name of its own.
        {"same.pe3", false, "", kRendered, {"in/same.bmp", "in/same.sealed.pe3"}},
        // An -O that is the input's folder, also through a link, would replace the input.
        {"same.pe3", false, "in", kWriteFailed, {}},
        {"same.pe3", false, "link", kWriteFailed, {}},
        {"damaged.pe3", false, "out", kCannotOpen, {}},
        {"damaged.pe3", true, "out", kCannotOpen, {}},
        {"missing.pe3", false, "out", kCannotOpen, {}},
        {"picture.png", false, "out", kCannotOpen, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.viewer ? " viewer -O" : " render -O") + c.output);
        // The cases share the folders, so outputs of earlier cases are removed first, including
        // the copies written beside the input when no -O is given.
        fs::remove_all(folder_ / "out");
        for (const char *leftover : {"same.bmp", "same.sealed.pe3"})
            fs::remove(folder_ / "in" / leftover);
        const std::vector<uint8_t> before = Bytes(folder_ / "in" / c.name);
        StartOptions options = Render(folder_ / "in" / c.name, c.viewer);
        // An empty output folder stands for a run without -O.
        options.outputFolder = *c.output ? (folder_ / c.output).string() : "";
        EXPECT_EQ(c.code, RunUnattendedJob(options, messages_));
        EXPECT_EQ(before, Bytes(folder_ / "in" / c.name)) << "the input is never written";
        for (const char *file : c.written) {
            EXPECT_TRUE(fs::exists(folder_ / file)) << file;
        }
        if (c.written.empty()) {
            // When nothing should be written, no picture may appear in the out folder either.
            EXPECT_FALSE(fs::exists(folder_ / "out" / (fs::path(c.name).stem().string() + ".bmp")));
        }
    }
}

TEST_F(UnattendedJob, ReportLeavesMarkersAndWritesTheCode)
{
    const struct {
        int code;
        int status;
        const char *marker;
    } cases[] = {
        {kRendered, 0, ""}, {kViewed, 0, ""}, {kWriteFailed, 9, ""}, {kCannotOpen, 10, "job.bad"}, {kProtected, 11, "job.prt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        fs::remove_all(folder_ / "out");
        // The report descriptor is the write end of a pipe; closing it before reading makes the
        // read return rather than wait if nothing was written.
        int pipe[2];
        ASSERT_EQ(0, ::pipe(pipe));
        StartOptions options = Render(folder_ / "in" / "job.pe3");
        options.reportFd = pipe[1];
        EXPECT_EQ(c.status, ReportResult(options, c.code, messages_));
        ::close(pipe[1]);
        // At most 15 bytes are read into 16 zeroed ones, so the text stays terminated.
        char text[16] = {};
        EXPECT_GT(::read(pipe[0], text, sizeof text - 1), 0);
        ::close(pipe[0]);
        EXPECT_EQ(std::to_string(c.code) + "\n", text);
        if (*c.marker) {
            EXPECT_TRUE(fs::exists(folder_ / "out" / c.marker));
            EXPECT_EQ(0u, fs::file_size(folder_ / "out" / c.marker));
        }
        // The out folder holds exactly the marker, or nothing at all; a folder never made counts
        // as empty.
        EXPECT_EQ(size_t(*c.marker ? 1 : 0), fs::exists(folder_ / "out") ? size_t(std::distance(fs::directory_iterator(folder_ / "out"), {})) : 0u);
    }
}

TEST_F(UnattendedJob, AMarkerThatCannotBeMadeIsReported)
{
    // A file stands where the output folder should be, so the marker cannot be made.
    std::ofstream(folder_ / "not-a-folder") << "x";
    StartOptions options = Render(folder_ / "in" / "job.pe3");
    options.outputFolder = (folder_ / "not-a-folder").string();
    // With no report descriptor set, the code is expected on standard output; the status stays 10
    // though the marker failed.
    testing::internal::CaptureStdout();
    EXPECT_EQ(10, ReportResult(options, kCannotOpen, messages_));
    EXPECT_EQ("10\n", testing::internal::GetCapturedStdout());
    ASSERT_EQ(1u, messages_.warnings.size());
    EXPECT_NE(std::string::npos, messages_.warnings[0].find("job.bad: the marker file cannot be made"));
}

} // namespace
} // namespace pv
