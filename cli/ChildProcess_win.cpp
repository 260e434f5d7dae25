/*
 * Starts a child with CreateProcessA and gathers its two outputs through pipes. RunProgram quotes
 * the arguments into one command line, starts the child under a lock shared by all callers, reads
 * both pipes at once and then waits for the exit code. The signal field stays 0 here.
 */
#include "cli/ChildProcess.h"

#include <windows.h>

#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Reads the last error itself, so call it before another system call can replace the code.
[[noreturn]] void FailBecause(const std::string& what) {
    throw std::runtime_error("cannot start a child process: " + what + " (error " + std::to_string(GetLastError()) +
                             ")");
}

// One argument as CommandLineToArgvW and the C runtime split it again:
// backslashes double only before a quote.
void AppendQuoted(std::string& line, const std::string& argument) {
    // An empty argument needs quotes, or it would vanish from the line. Backslashes alone do not
    // call for them.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += argument;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (const char ch : argument) {
        if (ch == '\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes three, two for itself and one for the quote; before
        // any other character it stays one.
        line.append(ch == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += ch;
    }
    // The closing quote follows, so a folder name ending in one backslash gets two here, or that
    // quote would count as text.
    line.append(backslashes * 2, '\\');
    line += '"';
}

struct Handle {
    HANDLE value = nullptr;
    ~Handle() { Close(); }
    void Close() {
        // Both failure values are skipped, as CreateFileA reports failure with
        // INVALID_HANDLE_VALUE, not null.
        if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
        value = nullptr;
    }
};

// Children started side by side would inherit each other's pipes, and a
// pipe would not end until every child holding it had: the handles become
// inheritable only while one child starts, and are closed here before the
// next one starts.
std::mutex starting;

void MakePipe(Handle& read, Handle& write) {
    if (!CreatePipe(&read.value, &write.value, nullptr, 0)) FailBecause("a pipe");
}

// Used for the child's ends only; the read ends stay private to this process.
void Inheritable(const Handle& handle) { SetHandleInformation(handle.value, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT); }

// Once the last write handle is closed and the data is read, ReadFile fails, which ends the loop.
void ReadToEnd(HANDLE pipe, std::string& into) {
    char buffer[65536];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof(buffer), &count, nullptr) && count > 0) into.append(buffer, count);
}

}  // namespace

std::string ThisProgram() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) FailBecause("the program's own name");
        // A length equal to the buffer size means the path was cut, so the buffer doubles, from
        // 260 to 520 and on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

ChildRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line;
    AppendQuoted(line, program);
    for (const std::string& argument : arguments) {
        line += ' ';
        AppendQuoted(line, argument);
    }

    Handle outRead, outWrite, errRead, errWrite, nothing;
    MakePipe(outRead, outWrite);
    MakePipe(errRead, errWrite);
    nothing.value =
        CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing.value;
    startup.hStdOutput = outWrite.value;
    startup.hStdError = errWrite.value;
    PROCESS_INFORMATION process{};
    {
        const std::lock_guard<std::mutex> one(starting);
        Inheritable(outWrite);
        Inheritable(errWrite);
        Inheritable(nothing);
        // The program is named apart from the line, so no search by name takes place; the line
        // repeats it as the child's first argument.
        const BOOL started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                            &startup, &process);
        // Saved because closing the handles may change the last error, and put back for
        // FailBecause.
        const DWORD error = started ? 0 : GetLastError();
        // Closed while the lock is still held, so the next child cannot inherit them; an open copy
        // here would also keep ReadToEnd waiting.
        outWrite.Close();
        errWrite.Close();
        nothing.Close();
        SetLastError(error);
        if (!started) FailBecause(program);
    }
    Handle processHandle{process.hProcess};
    CloseHandle(process.hThread);

    ChildRun run;
    // The reads block, so each pipe has its own reader; taking them one after the other could
    // leave the child stuck on a full pipe.
    std::thread outReader([&] { ReadToEnd(outRead.value, run.standardOutput); });
    ReadToEnd(errRead.value, run.standardError);
    outReader.join();
    // A child can close its outputs before it ends, so its exit code is final only after this
    // wait.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = static_cast<int>(code);
    return run;
}
