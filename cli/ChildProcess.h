// A program, this one again for a batch, run as a child process, with empty
// standard input and
// both of its outputs gathered whole, so that children running side by side
// never interleave their lines. Ctrl-C reaches the child as its own Ctrl-C
// (the shared console or process group delivers it, and on POSIX the parent
// passes on an interrupt that only it received).
#pragma once

#include <string>
#include <vector>

struct ChildRun {
    int exitCode = 0;  // as a shell reports it: 128 + the signal that ended it
    int signal = 0;    // the POSIX signal that ended it, or 0
    std::string standardOutput;
    std::string standardError;
};

// The path of the running program. Throws std::runtime_error.
std::string ThisProgram();

// The arguments follow the program's name. Throws std::runtime_error when
// the child cannot be started.
ChildRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);
