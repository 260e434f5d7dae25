// A minimal host for one extension: loads it, calls its entries in the order
// the command line gives, and prints what it learned, one line per step.
//
//   tsxhost [--api PATH] [--version N] EXTENSION.tsx STEP...
//
// --api loads that host library first (as the real host does before it loads
// extensions), --version sets the host version it reports, --fault makes that
// host function fault. Steps: getdata[=ID], left, right, deactivate, unload,
// and apirefs (how many references to the host library were held; it releases
// them). Before each entry the x87 control word is set to the Windows default,
// and the word the entry leaves is printed.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SehGuard.h"

namespace {

using GetDataFn = int32_t(__cdecl*)(uint8_t*, int32_t);
using ClickFn = int32_t(__cdecl*)();
using NotifyFn = void(__cdecl*)();
using SetVersionFn = void(__cdecl*)(short, short);
using FaultInFn = void(__cdecl*)(const char*);

constexpr uint16_t kWindowsDefaultControlWord = 0x027F;
constexpr uint8_t kUnwrittenByte = 0xCC;

uint16_t ControlWord() {
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetControlWord(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

FARPROC Export(HMODULE module, const char* name) {
    FARPROC address = GetProcAddress(module, name);
    if (!address) {
        std::printf("error missing-export %s\n", name);
        std::exit(3);
    }
    return address;
}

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
    std::printf("identity name=\"%.31s\" description=\"%.63s\" info1=%d info2=%d\n", record,
                record + 32, info(96), info(98));
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    int arg = 1;
    HMODULE api = nullptr;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        if (arg + 1 >= argc) break;
        if (std::strcmp(argv[arg], "--api") == 0) {
            api = LoadLibraryA(argv[arg + 1]);
            if (!api) {
                std::printf("error load-api %lu\n", GetLastError());
                return 2;
            }
        } else if (std::strcmp(argv[arg], "--version") == 0) {
            auto setVersion = reinterpret_cast<SetVersionFn>(
                reinterpret_cast<void (*)()>(Export(api, "vornhostSetVersion")));
            setVersion(static_cast<short>(std::atoi(argv[arg + 1])), 0);
        } else if (std::strcmp(argv[arg], "--fault") == 0) {
            auto faultIn = reinterpret_cast<FaultInFn>(reinterpret_cast<void (*)()>(Export(api, "vornhostFaultIn")));
            faultIn(argv[arg + 1]);
        }
    }
    if (arg >= argc) {
        std::printf("usage: tsxhost [--api PATH] [--version N] EXTENSION.tsx STEP...\n");
        return 2;
    }
    HMODULE extension = LoadLibraryA(argv[arg]);
    if (!extension) {
        std::printf("error load-extension %lu\n", GetLastError());
        return 2;
    }
    std::printf("loaded\n");
    for (++arg; arg < argc; ++arg) {
        const std::string step = argv[arg];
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
        } else {
            std::printf("error unknown-step %s\n", step.c_str());
            return 2;
        }
    }
    return 0;
}
