// vornhost: a small modeller that hosts tSX extensions, for people without the
// real host, for the demo and for end-to-end tests.
//
//   vornhost [--script FILE] [EXTENSION.tsx...]
//
// It loads every extension in the extensions folder beside the program, then
// those named. With --script it runs the steps of FILE (ScriptSteps.h) and
// quits; a failing step ends it with a message naming the line and exit 1.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>

#include "host/app/ExtensionShelf.h"
#include "host/app/ModellerView.h"
#include "host/app/ScriptRunner.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct CommandLine {
    std::string script;
    std::vector<std::string> extensions;
};

std::optional<CommandLine> ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            line.script = argv[++i];
        } else if (argv[i][0] == '-') {
            return std::nullopt;
        } else {
            line.extensions.push_back(argv[i]);
        }
    }
    return line;
}

std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/"));
}

std::vector<vornhost::ScriptStep> ReadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the script " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return vornhost::ParseScript(text, path);
}

void Dispatch(vornhost::ModellerView& view, const MSG& message) {
    if (view.PreTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// The host's top-level loop. Steps run here, between messages, never inside a
// window procedure.
void RunMessageLoop(vornhost::ModellerView& view, vornhost::ScriptRunner* script) {
    bool dispatched = false;
    MSG message;
    for (;;) {
        if (script == nullptr) {
            if (GetMessageA(&message, nullptr, 0, 0) <= 0) return;
            Dispatch(view, message);
            continue;
        }
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return;
            Dispatch(view, message);
            // Timers tick on in an idle program (a caret, a hover check):
            // only other messages are work still to do.
            dispatched = dispatched || (message.message != WM_TIMER && message.message != WM_PAINT);
            continue;
        }
        const auto progress = script->Advance(dispatched);
        dispatched = false;
        if (progress == vornhost::ScriptRunner::Progress::Running) continue;
        if (progress == vornhost::ScriptRunner::Progress::Failed) {
            std::fprintf(stderr, "vornhost: %s\n", script->failure().c_str());
        }
        view.Close();
        script = nullptr;
    }
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    const std::optional<CommandLine> line = ParseCommandLine(argc, argv);
    if (!line) {
        std::fprintf(stderr, "usage: vornhost [--script FILE] [EXTENSION.tsx...]\n");
        return kExitUsage;
    }
    std::vector<vornhost::ScriptStep> steps;
    try {
        if (!line->script.empty()) steps = ReadScript(line->script);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vornhost: %s\n", e.what());
        return kExitUsage;
    }

    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    vornhost::ExtensionShelf shelf;
    const bool scripted = !line->script.empty();
    vornhost::ModellerView view(shelf, scripted);
    // The main view exists before any extension asks for it.
    for (const std::string& path : vornhost::ExtensionsInFolder(ProgramFolder() + "\\extensions")) shelf.Load(path);
    for (const std::string& path : line->extensions) shelf.Load(path);
    view.ShowShelf();
    ShowWindow(view.window(), SW_SHOWNORMAL);
    view.Refresh();

    std::unique_ptr<vornhost::ScriptRunner> script;
    if (scripted) script = std::make_unique<vornhost::ScriptRunner>(std::move(steps), line->script, view);
    RunMessageLoop(view, script.get());
    return script && !script->failure().empty() ? kExitFailure : 0;
}
