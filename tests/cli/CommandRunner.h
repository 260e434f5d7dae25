// Runs the built vornsh program in a folder of its own, with standard input
// from a text and both outputs captured.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace clitest {

struct CommandResult {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
};

// A fresh folder under the system's temporary folder, removed with everything
// in it on destruction.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> List() const;

private:
    std::string path_;
};

// A started program; Finish waits for it and collects what it wrote.
class RunningCommand {
public:
    RunningCommand(const TemporaryFolder& folder, const std::vector<std::string>& args, const std::string& input);
    pid_t pid() const { return pid_; }
    CommandResult Finish();

private:
    TemporaryFolder captures_;  // apart, so that the run's folder holds only its own files
    pid_t pid_ = -1;
};

CommandResult RunVornsh(const TemporaryFolder& folder, const std::vector<std::string>& args,
                        const std::string& input = "");

// Runs with standard error on a pseudo-terminal; returns what it showed there.
std::string RunVornshOnTerminal(const TemporaryFolder& folder, const std::vector<std::string>& args);

}  // namespace clitest
