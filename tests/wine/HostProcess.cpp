/*
 * Runs a host process and collects what it prints and the message boxes it shows. One thread reads
 * the pipe that carries its output and error streams, another looks for new boxes and can press
 * their OK; both add to lists under one mutex, so a test can look at them while the host still
 * runs. Finish waits for the host, or ends it, joins both threads and returns the whole record as
 * lines, which the field functions take apart.
 */
#include "tests/wine/HostProcess.h"

#include <set>

namespace {

std::string WindowText(HWND window) {
    char text[4096];
    const int length = GetWindowTextA(window, text, sizeof text);
    return std::string(text, length > 0 ? length : 0);
}

std::string ClassOf(HWND window) {
    char name[64];
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? length : 0);
}

// A message box can have a static control for its icon besides the one for its text, so the
// longest text among them is taken.
BOOL CALLBACK LongestStatic(HWND child, LPARAM found) {
    auto& text = *reinterpret_cast<std::string*>(found);
    if (ClassOf(child) == "Static") {
        std::string candidate = WindowText(child);
        if (candidate.size() > text.size()) text = candidate;
    }
    return TRUE;
}

struct BoxSearch {
    DWORD processId;
    std::set<HWND>* handled;
    bool answer;
    std::vector<MessageBoxSeen> found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<BoxSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window) || ClassOf(window) != "#32770") return TRUE;
    // A box stays open over several polls, so its handle is remembered and it is reported and
    // answered only once.
    if (!search.handled->insert(window).second) return TRUE;
    MessageBoxSeen box{WindowText(window), {}};
    EnumChildWindows(window, LongestStatic, reinterpret_cast<LPARAM>(&box.text));
    search.found.push_back(box);
    // Posted, not sent, so the watching thread does not wait for the box to act on it.
    if (search.answer) PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

std::vector<std::string> SplitLines(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        auto end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

// The space after the name keeps "left" from matching a line that starts with "leftover".
bool IsStepLine(const std::string& line, const std::string& step) {
    return line.rfind(step + " ", 0) == 0 || line == step;
}

// The leading space makes the key match whole: in "getdata result=0 cw=133F" the text " result="
// is found at 7, and 7 + 6 + 2 = 15 is where the value starts. A quoted value runs to the next
// quote, any other to the next space or the end of the line. A missing key gives an empty string.
std::string FieldOf(const std::string& line, const std::string& key) {
    const auto at = line.find(" " + key + "=");
    if (at == std::string::npos) return {};
    auto start = at + key.size() + 2;
    if (line[start] == '"') {
        const auto end = line.find('"', start + 1);
        return line.substr(start + 1, end - start - 1);
    }
    return line.substr(start, line.find(' ', start) - start);
}

std::string HostRun::Line(const std::string& step) const {
    for (const auto& line : lines)
        if (IsStepLine(line, step)) return line;
    return {};
}

std::vector<std::string> HostRun::Lines(const std::string& step) const {
    std::vector<std::string> found;
    for (const auto& line : lines)
        if (IsStepLine(line, step)) found.push_back(line);
    return found;
}

std::string HostRun::Field(const std::string& step, const std::string& key) const { return FieldOf(Line(step), key); }

std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    // Keeps the last backslash, so callers can append a file name directly.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string MakeScratchFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process id keeps test programs running side by side apart. Within one process the same
    // name gives the same folder again, as creating an existing one changes nothing.
    std::string folder = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

HostSession::HostSession(const std::string& program, const std::string& arguments, Boxes boxes) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE writeEnd;
    CreatePipe(&readEnd_, &writeEnd, &inherit, 0);
    // The pipe's handles are created inheritable for the host's sake, but it needs only the write
    // end.
    SetHandleInformation(readEnd_, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string commandLine = "\"" + program + "\" " + arguments;
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process_)) {
        // No thread has been started at this point. The text is kept for Finish, which returns it
        // as the run's only line.
        startError_ = "error create-process " + std::to_string(GetLastError());
        process_ = {};
        CloseHandle(writeEnd);
        return;
    }
    // The host now has its own copy. While this one stayed open, ReadFile would never see the end
    // of the pipe and joining the reader would hang.
    CloseHandle(writeEnd);
    reader_ = std::thread([this] {
        char buffer[4096];
        DWORD got;
        while (ReadFile(readEnd_, buffer, sizeof buffer, &got, nullptr) && got) {
            std::lock_guard<std::mutex> lock(mutex_);
            output_.append(buffer, got);
        }
    });
    watcher_ = std::thread([this, boxes] { Watch(boxes == Boxes::Answered); });
}

void HostSession::Watch(bool answer) {
    std::set<HWND> handled;
    // The wait is both the 20 ms pause between polls and the test for the host's end, which stops
    // the thread.
    while (WaitForSingleObject(process_.hProcess, 20) == WAIT_TIMEOUT) {
        BoxSearch search{process_.dwProcessId, &handled, answer, {}};
        // The search runs before the lock is taken, so callers asking for lines or boxes are not
        // held up by it.
        EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.insert(boxes_.end(), search.found.begin(), search.found.end());
    }
}

HostSession::~HostSession() {
    // A test that leaves early gets its host ended at once, and the threads joined; destroying a
    // thread object still running would terminate the test program.
    if (started()) Finish(0);
    if (readEnd_) CloseHandle(readEnd_);
}

std::vector<std::string> HostSession::LinesSoFar() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return SplitLines(output_);
}

std::vector<MessageBoxSeen> HostSession::BoxesSoFar() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

HostRun HostSession::Finish(DWORD timeoutMs) {
    HostRun run;
    if (!started()) {
        run.lines.push_back(startError_);
        return run;
    }
    // A host that overruns its time is ended with the code -1, which then appears as exitCode.
    if (WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_TIMEOUT)
        TerminateProcess(process_.hProcess, static_cast<UINT>(-1));
    // Both joins come before the handles are closed, since Watch still waits on the process, and
    // before the lists are read below without the lock.
    watcher_.join();
    reader_.join();
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    run.exitCode = static_cast<int>(code);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
    run.lines = SplitLines(output_);
    run.boxes = boxes_;
    return run;
}

HostRun RunHost(const std::string& program, const std::string& arguments) {
    return HostSession(program, arguments).Finish();
}
