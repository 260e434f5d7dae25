// Runs a host program as a separate process, as a user would start it, and
// collects what it printed and every message box it showed. A watcher finds
// each box, reads its caption and text, and presses OK, unless the test leaves
// the boxes to the program.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct MessageBoxSeen {
    std::string caption;
    std::string text;
};

// Whether a printed line is that step's: it starts with the step and a space.
bool IsStepLine(const std::string& line, const std::string& step);
// The value of key=value (or key="value") in a printed line, or empty.
std::string FieldOf(const std::string& line, const std::string& key);

struct HostRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::vector<MessageBoxSeen> boxes;

    // The first printed line that starts with `step` (and a space), or empty.
    std::string Line(const std::string& step) const;
    // Every such line, in order.
    std::vector<std::string> Lines(const std::string& step) const;
    // The value of key=value (or key="value") in that first line.
    std::string Field(const std::string& step, const std::string& key) const;
};

enum class Boxes { Answered, LeftAlone };

// A host program running while a test drives its windows. The watcher and
// the collection of output run beside the test from the start.
class HostSession {
public:
    // Starts `program` with the command line `arguments`; it inherits this
    // process's environment (and so, under Wine, its locale).
    HostSession(const std::string& program, const std::string& arguments, Boxes boxes = Boxes::Answered);
    // Ends a program that is still running (a failed test's), then cleans up.
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    DWORD processId() const { return process_.dwProcessId; }
    bool started() const { return process_.hProcess != nullptr; }
    // The lines printed so far, the last one possibly unfinished.
    std::vector<std::string> LinesSoFar() const;
    // The message boxes seen (and closed) so far.
    std::vector<MessageBoxSeen> BoxesSoFar() const;

    // Waits for the program to end, terminating it after `timeoutMs`
    // (exit code -1 then), and returns everything it printed and showed;
    // once only.
    HostRun Finish(DWORD timeoutMs = INFINITE);

private:
    void Watch(bool answer);

    PROCESS_INFORMATION process_{};
    HANDLE readEnd_ = nullptr;
    std::string startError_;
    mutable std::mutex mutex_;
    std::string output_;
    std::vector<MessageBoxSeen> boxes_;
    std::thread reader_;
    std::thread watcher_;
};

// The folder of the running test program, with a trailing backslash.
std::string ProgramFolder();

// Runs `program` with the command line `arguments` to its end.
HostRun RunHost(const std::string& program, const std::string& arguments);

// A fresh empty folder under the temporary folder.
std::string MakeScratchFolder(const std::string& name);
