// Running another program from a test through the shell: whether it ended with status 0 and
// everything it printed, its error output included.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace pv::test {

struct ProgramRun {
    bool succeeded = false;
    std::string output;
};

inline ProgramRun RunProgram(const std::string &command)
{
    ProgramRun run;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> chunk;
    while (size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe))
        run.output.append(chunk.data(), got);
    const int status = pclose(pipe);
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace pv::test
