#include "HostProcess.h"

#include <windows.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

struct Watch {
    DWORD processId;
    std::set<HWND> handled;
    std::vector<MessageBoxSeen>* boxes;
};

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

BOOL CALLBACK LongestStatic(HWND child, LPARAM found) {
    auto& text = *reinterpret_cast<std::string*>(found);
    if (ClassOf(child) == "Static") {
        std::string candidate = WindowText(child);
        if (candidate.size() > text.size()) text = candidate;
    }
    return TRUE;
}

BOOL CALLBACK CheckWindow(HWND window, LPARAM context) {
    auto& watch = *reinterpret_cast<Watch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != watch.processId || !IsWindowVisible(window) || ClassOf(window) != "#32770") return TRUE;
    if (!watch.handled.insert(window).second) return TRUE;
    MessageBoxSeen box{WindowText(window), {}};
    EnumChildWindows(window, LongestStatic, reinterpret_cast<LPARAM>(&box.text));
    watch.boxes->push_back(box);
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

}  // namespace

std::string HostRun::Line(const std::string& step) const {
    for (const auto& line : lines)
        if (line.rfind(step + " ", 0) == 0 || line == step) return line;
    return {};
}

std::string HostRun::Field(const std::string& step, const std::string& key) const {
    const std::string line = Line(step);
    const auto at = line.find(" " + key + "=");
    if (at == std::string::npos) return {};
    auto start = at + key.size() + 2;
    if (line[start] == '"') {
        const auto end = line.find('"', start + 1);
        return line.substr(start + 1, end - start - 1);
    }
    return line.substr(start, line.find(' ', start) - start);
}

std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string MakeScratchFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

HostRun RunHost(const std::string& program, const std::string& arguments) {
    HostRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + program + "\" " + arguments;
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, nullptr, &startup, &process)) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        run.lines.push_back("error create-process " + std::to_string(GetLastError()));
        return run;
    }
    CloseHandle(writeEnd);

    std::string output;
    std::thread reader([&] {
        char buffer[4096];
        DWORD got;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got) output.append(buffer, got);
    });
    Watch watch{process.dwProcessId, {}, &run.boxes};
    while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT)
        EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&watch));
    reader.join();
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);

    std::size_t start = 0;
    while (start < output.size()) {
        auto end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        run.lines.push_back(line);
        start = end + 1;
    }
    return run;
}
