// The generic framework of a host extension: the host object with the
// extension's identity, event handlers and window registry; the library
// notification dispatcher; the work of the four exported entries; and the
// error messages they report. The extension plugs in by assigning handlers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bridge/Exception.h"
#include "ui/CustomForm.h"

// The 100-byte record the host hands to tsxGetData.
namespace identity_record {
constexpr int kNameOffset = 0, kNameSize = 32;
constexpr int kDescriptionOffset = 32, kDescriptionSize = 64;
constexpr int kHostInfo1Offset = 96, kHostInfo2Offset = 98;
constexpr int kSize = 100;
}  // namespace identity_record

using TResultEvent = void (*)(int32_t& result);
using TNotifyEvent = void (*)();

class TtSXPluginHost {
public:
    TtSXPluginHost() = default;
    virtual ~TtSXPluginHost();
    TtSXPluginHost(const TtSXPluginHost&) = delete;
    TtSXPluginHost& operator=(const TtSXPluginHost&) = delete;

    int32_t ExtensionId = 0;
    std::string PluginName;
    std::string PluginDescription;
    int16_t HostInfo1 = 0;
    int16_t HostInfo2 = 0;
    uint8_t ActivationState = 1;
    uint16_t RequiredVersion = 320;
    // Every showing of a plugin window appends (name, window); entries stay until unload.
    std::vector<std::pair<std::string, ui::TCustomForm*>> OpenWindows;

    TResultEvent OnGetData = nullptr;
    TResultEvent OnLeftClick = nullptr;
    TNotifyEvent OnRightClick = nullptr;
    TNotifyEvent OnDeactivate = nullptr;
    TNotifyEvent OnProcessAttach = nullptr;
    TNotifyEvent OnProcessDetach = nullptr;
    TNotifyEvent OnThreadAttach = nullptr;
    TNotifyEvent OnThreadDetach = nullptr;
};

extern TtSXPluginHost* PluginHost;

enum : int32_t {
    kProcessDetach = 0,
    kProcessAttach = 1,
    kThreadAttach = 2,
    kThreadDetach = 3,
    kCreatePluginHost = 99,
};

// The receiver of library notifications once start-up has installed it.
extern void (*DllProc)(int32_t reason);
void PluginLibraryProc(int32_t reason);

bool WindowIsOpen(const std::string& name, const ui::TCustomForm* window);

std::string EntryErrorMessage(const Exception& error);
std::string NotificationErrorMessage(const char* errorText, const Exception& error);
std::string VersionMessage(uint16_t requiredVersion, uint16_t apiLevel);
void ReportEntryError(const Exception& error);

// The entries' work. GetDataEntry reports every error of the general type
// itself; the others report it and pass it on.
int32_t GetDataEntry(uint8_t* record, int32_t extensionId);
int32_t LeftClickEntry();
void RightClickEntry();
void DeactivateEntry();
