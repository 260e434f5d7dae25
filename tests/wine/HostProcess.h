// Runs a host program as a separate process, as a user would start it, and
// collects what it printed and every message box it showed. A watcher finds
// each box, reads its caption and text, and presses OK.
#pragma once

#include <string>
#include <vector>

struct MessageBoxSeen {
    std::string caption;
    std::string text;
};

struct HostRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::vector<MessageBoxSeen> boxes;

    // The first printed line that starts with `step` (and a space), or empty.
    std::string Line(const std::string& step) const;
    // The value of key=value (or key="value") in that line.
    std::string Field(const std::string& step, const std::string& key) const;
};

// The folder of the running test program, with a trailing backslash.
std::string ProgramFolder();

// Runs `program` with the command line `arguments`; it inherits this
// process's environment (and so, under Wine, its locale).
HostRun RunHost(const std::string& program, const std::string& arguments);

// A fresh empty folder under the temporary folder.
std::string MakeScratchFolder(const std::string& name);
