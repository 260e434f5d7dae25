// Runs the built vornsh program in a folder of its own, with standard input
// from a text and both outputs captured.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/cli/TemporaryFolder.h"

namespace clitest {

struct CommandResult {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
};

// A started program; Finish waits for it and collects what it wrote. A limit
// in megabytes caps its address space (0: none).
class RunningCommand {
public:
    RunningCommand(const TemporaryFolder& folder, const std::vector<std::string>& args, const std::string& input,
                   long addressSpaceMegabytes = 0);
    pid_t pid() const { return pid_; }
    CommandResult Finish();

private:
    TemporaryFolder captures_;  // apart, so that the run's folder holds only its own files
    pid_t pid_ = -1;
};

CommandResult RunVornsh(const TemporaryFolder& folder, const std::vector<std::string>& args,
                        const std::string& input = "", long addressSpaceMegabytes = 0);

// Runs with standard error on a pseudo-terminal; returns what it showed there.
std::string RunVornshOnTerminal(const TemporaryFolder& folder, const std::vector<std::string>& args);

}  // namespace clitest
