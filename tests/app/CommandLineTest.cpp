// The command line: switches of either case, values, "--", files, and what an unknown switch
// or a value that is not a number gives.
#include "app/CommandLine.h"

#include "KeptMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace pv {
namespace {

TEST(CommandLine, Switches)
{
    const struct {
        std::vector<const char *> args;
        bool unattended, viewer;
        std::string folder;
        std::optional<int> fd;
        int delay;
        std::vector<std::string> files;
        std::vector<std::string> warnings;
    } cases[] = {
        {{"a.pe3"}, false, false, "", {}, 0, {"a.pe3"}, {}},
        {{"-render", "a.pe3"}, true, false, "", {}, 0, {"a.pe3"}, {}},
        {{"-RENDER", "a.pe3"}, true, false, "", {}, 0, {"a.pe3"}, {}},
        {{"-Viewer", "-T3", "a.pe3"}, true, true, "", {}, 3, {"a.pe3"}, {}},
        {{"-render", "-O/tmp/out dir", "-W7", "a.pe3"}, true, false, "/tmp/out dir", 7, 0, {"a.pe3"}, {}},
        {{"-o/x", "-w12", "-t0"}, false, false, "/x", 12, 0, {}, {}},
        {{"-X", "b.png"}, false, false, "", {}, 0, {"b.png"}, {std::string(kUnknownSwitch) + "-X"}},
        {{"-W1x", "-T", "-"}, false, false, "", {}, 0, {},
         {std::string(kUnknownSwitch) + "-W1x", std::string(kUnknownSwitch) + "-T", std::string(kUnknownSwitch) + "-"}},
        {{"--", "-render", "c.pe3"}, false, false, "", {}, 0, {"-render", "c.pe3"}, {}},
        {{"a.pe3", "-viewer", "b.pe3"}, true, true, "", {}, 0, {"a.pe3", "b.pe3"}, {}},
    };
    // Each case gets fresh messages so warnings are compared per command line. Switches match in
    // any case, and a value is attached to its letter (-O keeps the spaces in "/tmp/out dir", -W7
    // sets reportFd 7, -T3 sets the delay to 3). -viewer also sets unattended. A switch after a
    // file still applies, while "--" makes everything after it a file. -W1x, a bare -T and "-"
    // each give one unknown-switch warning and are not kept as files.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args.front());
        KeptMessages messages;
        const StartOptions options = ParseCommandLine(c.args, messages);
        EXPECT_EQ(c.unattended, options.unattended);
        EXPECT_EQ(c.viewer, options.viewer);
        EXPECT_EQ(c.folder, options.outputFolder);
        EXPECT_EQ(c.fd, options.reportFd);
        EXPECT_EQ(c.delay, options.reportDelay);
        EXPECT_EQ(c.files, options.files);
        EXPECT_EQ(c.warnings, messages.warnings);
    }
}

} // namespace
} // namespace pv
