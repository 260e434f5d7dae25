// A minimal host for one extension: loads it, calls its entries in the order
// the command line gives, and prints what it learned, one line per step.
//
//   tsxhost [--api PATH] [--version N] [--fault NAME] [--mesh FILE.obj]
//           [--fail-allocation N[+]] [--fail-call NAME:N[+]]
//           [--export FILE.obj] EXTENSION.tsx STEP...
//
// --api loads that host library first (as the real host does before it loads
// extensions) and opens the main view that owns the extension's windows,
// --version sets the host version it reports, --fault makes that host
// function fault, --mesh puts the OBJ file's mesh into the scene, selected,
// --fail-allocation and --fail-call then fail the host's Nth allocation or
// the Nth call of that function (with + also every later one; see
// HostControlList.h), and --export writes the selection as OBJ when the
// steps are done. Steps:
// getdata[=ID], left, right, deactivate, unload, apirefs (how many
// references to the host library were held; it releases them), loop[=SECONDS]
// (runs the message loop until the main view is closed, 120 s at most),
// scene, windows and memory (the host's live blocks and the failures injected). Before each entry the x87 control word
// is set to the Windows default, and the word the entry leaves is printed.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host/testhost/HostLibrary.h"
#include "host/testhost/LoadedSceneExports.h"
#include "host/testhost/SceneSteps.h"
#include "host/testhost/TestHostView.h"
#include "host/testhost/WindowLog.h"
#include "tsxapi/SehGuard.h"

namespace {

using GetDataFn = int32_t(__cdecl*)(uint8_t*, int32_t);
using ClickFn = int32_t(__cdecl*)();
using NotifyFn = void(__cdecl*)();

constexpr uint16_t kWindowsDefaultControlWord = 0x027F;
constexpr uint8_t kUnwrittenByte = 0xCC;

uint16_t ControlWord() {
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetControlWord(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

std::string Hex(const uint8_t* bytes, int count) {
    std::string text;
    char pair[3];
    for (int i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

struct EntryCall {
    FARPROC entry;
    int32_t result = 0;
    enum Kind { Click, Notify } kind;
    static void Run(void* context) {
        auto& call = *static_cast<EntryCall*>(context);
        if (call.kind == Click)
            call.result = reinterpret_cast<ClickFn>(reinterpret_cast<void (*)()>(call.entry))();
        else
            reinterpret_cast<NotifyFn>(reinterpret_cast<void (*)()>(call.entry))();
    }
};

// Calls an entry that may pass an error on; the host keeps running and says so.
void CallEntry(const char* step, HMODULE extension, const char* name, EntryCall::Kind kind) {
    EntryCall call{Export(extension, name), 0, kind};
    SehFault fault;
    SetControlWord(kWindowsDefaultControlWord);
    const bool raised = RunGuarded(&EntryCall::Run, &call, fault);
    const uint16_t word = ControlWord();
    if (!raised) {
        std::printf("%s result=%d cw=%04X\n", step, static_cast<int>(call.result), word);
    } else if (fault.code == kPassedOnErrorCode && fault.parameterCount >= 1 && fault.parameters[0]) {
        std::printf("%s passed-on=\"%s\" cw=%04X\n", step, reinterpret_cast<const char*>(fault.parameters[0]), word);
    } else {
        std::printf("%s fault=%08lX cw=%04X\n", step, static_cast<unsigned long>(fault.code), word);
    }
}

void GetData(HMODULE extension, int32_t id) {
    uint8_t record[100];
    std::memset(record, kUnwrittenByte, sizeof record);
    auto getData = reinterpret_cast<GetDataFn>(reinterpret_cast<void (*)()>(Export(extension, "tsxGetData")));
    SetControlWord(kWindowsDefaultControlWord);
    const int32_t result = getData(record, id);
    const uint16_t word = ControlWord();
    std::printf("getdata result=%d cw=%04X record=%s\n", static_cast<int>(result), word, Hex(record, 100).c_str());
    if (result != 0) return;
    const auto info = [&](int at) { return static_cast<int16_t>(record[at] | record[at + 1] << 8); };
    std::printf("identity name=\"%.31s\" description=\"%.63s\" info1=%d info2=%d\n", record, record + 32, info(96),
                info(98));
}

struct Options {
    const char* api = nullptr;
    const char* version = nullptr;
    const char* fault = nullptr;
    const char* mesh = nullptr;
    const char* exportPath = nullptr;
    const char* failAllocation = nullptr;
    const char* failCall = nullptr;
};

// "N" or "N+": the count, and whether every later one fails too.
bool FromThenOn(const char* count) { return count[0] != '\0' && count[std::strlen(count) - 1] == '+'; }

void ArmFailures(HMODULE api, const Options& options) {
    if (options.failAllocation) {
        HOST_FUNCTION(api, vornhostFailAllocation)
        (std::atoi(options.failAllocation), FromThenOn(options.failAllocation) ? 1 : 0);
    }
    if (options.failCall) {
        const std::string call = options.failCall;  // NAME:N[+]
        const size_t colon = call.rfind(':');
        const std::string count = colon == std::string::npos ? "" : call.substr(colon + 1);
        HOST_FUNCTION(api, vornhostFailCall)
        (call.substr(0, colon).c_str(), std::atoi(count.c_str()), FromThenOn(count.c_str()) ? 1 : 0);
    }
}

constexpr DWORD kDefaultLoopSeconds = 120;

// What the extension's host needs: the host library with its settings, the
// main view and the scene. Null members without --api.
struct HostSide {
    HMODULE api = nullptr;
    std::unique_ptr<TestHostView> view;
    std::unique_ptr<vornhost::SceneAccess> scene;
    vornhost::ObjFileRecords objFiles;
};

// Exits with 2 when the host library cannot be loaded or a scene is asked
// for without one.
HostSide StartHost(const Options& options) {
    HostSide host;
    if (!options.api) {
        if (options.mesh || options.exportPath) {
            std::printf("error no-api\n");
            std::exit(2);
        }
        return host;
    }
    host.api = LoadLibraryA(options.api);
    if (!host.api) {
        std::printf("error load-api %lu\n", GetLastError());
        std::exit(2);
    }
    if (options.version) HOST_FUNCTION(host.api, vornhostSetVersion)(static_cast<short>(std::atoi(options.version)), 0);
    if (options.fault) HOST_FUNCTION(host.api, vornhostFaultIn)(options.fault);
    host.view = std::make_unique<TestHostView>();
    HOST_FUNCTION(host.api, vornhostSetMainWindow)(host.view->handle());
    host.scene = std::make_unique<vornhost::SceneAccess>(LoadedSceneExports(host.api));
    if (options.mesh && !LoadObjFile(*host.scene, host.objFiles, options.mesh)) std::exit(2);
    ArmFailures(host.api, options);
    return host;
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    int arg = 1;
    Options options;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        const char* value = argv[arg + 1];
        if (std::strcmp(argv[arg], "--api") == 0)
            options.api = value;
        else if (std::strcmp(argv[arg], "--version") == 0)
            options.version = value;
        else if (std::strcmp(argv[arg], "--fault") == 0)
            options.fault = value;
        else if (std::strcmp(argv[arg], "--mesh") == 0)
            options.mesh = value;
        else if (std::strcmp(argv[arg], "--export") == 0)
            options.exportPath = value;
        else if (std::strcmp(argv[arg], "--fail-allocation") == 0)
            options.failAllocation = value;
        else if (std::strcmp(argv[arg], "--fail-call") == 0)
            options.failCall = value;
    }
    if (arg >= argc) {
        std::printf(
            "usage: tsxhost [--api PATH] [--version N] [--fault NAME] [--mesh FILE.obj] "
            "[--fail-allocation N[+]] [--fail-call NAME:N[+]] [--export FILE.obj] EXTENSION.tsx STEP...\n");
        return 2;
    }
    HostSide host = StartHost(options);
    StartWindowLog();
    HMODULE extension = LoadLibraryA(argv[arg]);
    if (!extension) {
        std::printf("error load-extension %lu\n", GetLastError());
        return 2;
    }
    std::printf("loaded\n");
    for (++arg; arg < argc; ++arg) {
        const std::string step = argv[arg];
        const bool needsHost = step.rfind("loop", 0) == 0 || step == "scene" || step == "memory";
        if (needsHost && !host.view) {
            std::printf("error no-api %s\n", step.c_str());
            return 2;
        }
        if (step.rfind("getdata", 0) == 0) {
            GetData(extension, step.size() > 8 ? std::atoi(step.c_str() + 8) : 1);
        } else if (step == "left") {
            CallEntry("left", extension, "tsxOnLeftClick", EntryCall::Click);
        } else if (step == "right") {
            CallEntry("right", extension, "tsxOnRightClick", EntryCall::Notify);
        } else if (step == "deactivate") {
            CallEntry("deactivate", extension, "tsxDeactivate", EntryCall::Notify);
        } else if (step == "apirefs") {
            int references = 0;
            while (GetModuleHandleA("tsxapi.dll") && FreeLibrary(GetModuleHandleA("tsxapi.dll"))) ++references;
            std::printf("apirefs count=%d\n", references);
        } else if (step == "unload") {
            std::printf("unload ok=%d\n", FreeLibrary(extension) ? 1 : 0);
            extension = nullptr;
        } else if (step.rfind("loop", 0) == 0) {
            const DWORD seconds =
                step.size() > 5 ? static_cast<DWORD>(std::atoi(step.c_str() + 5)) : kDefaultLoopSeconds;
            std::printf("loop ended=%s\n", host.view->RunUntilClosed(seconds * 1000) ? "closed" : "timeout");
        } else if (step == "scene") {
            PrintScene(*host.scene);
        } else if (step == "windows") {
            PrintWindows();
        } else if (step == "memory") {
            std::printf("memory live=%d injected=%d\n", HOST_FUNCTION(host.api, vornhostLiveBlockCount)(),
                        HOST_FUNCTION(host.api, vornhostInjectedFailures)());
        } else {
            std::printf("error unknown-step %s\n", step.c_str());
            return 2;
        }
    }
    if (options.exportPath) ExportSelection(*host.scene, host.objFiles, options.exportPath);
    return 0;
}
