/*
 * Passes library notifications and the host's entry calls on to the handlers assigned to the one
 * global PluginHost, and shows errors of the general type in a message box. The host object must
 * exist before GetDataEntry runs; the other entries do without it. GetDataEntry binds the host
 * API, and process detach unbinds it before deleting the host object.
 */
#include "bridge/tSXPluginHelper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridge/FPU.h"
#include "bridge/PluginServices.h"
#include "bridge/tsxTypes.h"

TtSXPluginHost* PluginHost = nullptr;
void (*DllProc)(int32_t reason) = nullptr;

TtSXPluginHost::~TtSXPluginHost() {
    // Destroying a window takes it off the open-form list, so later entries for
    // the same window fail the test and each window is destroyed once.
    for (auto& [name, window] : OpenWindows) {
        if (WindowIsOpen(name, window)) delete window;
    }
    OpenWindows.clear();
    // Cleared last, so that code run by the window destructors still finds the host; the entries
    // and notifications after it find none.
    PluginHost = nullptr;
}

bool WindowIsOpen(const std::string& name, const ui::TCustomForm* window) {
    const auto& forms = ui::OpenForms();
    // Pointers are compared first and only a listed form is asked for its name, so `window` may
    // already be destroyed. The name also rejects a different form that has since taken the same
    // address.
    return std::any_of(forms.begin(), forms.end(),
                       [&](const ui::TCustomForm* form) { return form == window && form->Name() == name; });
}

namespace {

std::string CurrentPluginName() { return PluginHost ? PluginHost->PluginName : std::string(); }

std::string Classification(const Exception& error) {
    return std::string("\r\nThe exception is classified as: \r\n\r\n") + error.ClassName() + " : " + error.Message();
}

void Call(TNotifyEvent handler) {
    if (handler) handler();
}

// Runs the steps of one notification; an error is reported and passed on, and
// the remaining steps are skipped.
template <class Steps>
void Notify(const char* errorText, Steps steps) {
    // Errors outside the general type leave without a message.
    try {
        steps();
    } catch (const Exception& error) {
        ShowPluginMessage(NotificationErrorMessage(errorText, error));
        throw;
    }
}

// "%5.2f" of an extended value with the user's decimal separator.
std::string FormatVersion(uint16_t hundredths) {
    // 320 becomes 3.20 and, padded to five characters, " 3.20", or " 3,20" where the user's
    // separator is a comma.
    const long double version = static_cast<long double>(hundredths) * 0.01L;
    char text[32];
    std::snprintf(text, sizeof text, "%5.2Lf", version);
    std::replace(text, text + std::strlen(text), '.', UserDecimalSeparator());
    return text;
}

// Writes size + 1 bytes without a check, so the caller must have cut the text to one less than the
// field. Bytes after the terminator keep their old content.
void CopyText(uint8_t* field, const std::string& text) {
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = 0;
}

// Low byte first, whatever the alignment of the field: -2 is 0xFFFE and is stored as FE FF.
void StoreInt16(uint8_t* field, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    field[0] = static_cast<uint8_t>(bits & 0xFF);
    field[1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

std::string EntryErrorMessage(const Exception& error) {
    return "Unhandled exception in \"" + CurrentPluginName() + "\" tSX plugin." + Classification(error);
}

std::string NotificationErrorMessage(const char* errorText, const Exception& error) {
    return "Exception occurred in \"" + CurrentPluginName() + "\" tSX plugin " + errorText + Classification(error);
}

std::string VersionMessage(uint16_t requiredVersion, uint16_t apiLevel) {
    return "This Plugin requires trueSpace version " + FormatVersion(requiredVersion) + ", but version " +
           FormatVersion(apiLevel) + " is installed.";
}

void ReportEntryError(const Exception& error) { ShowPluginMessage(EntryErrorMessage(error)); }

void PluginLibraryProc(int32_t reason) {
    switch (reason) {
        case kProcessDetach:
            Notify("while detaching the process.", [] {
                DetachApplicationWindow();
                // The handler runs before the unbinding, so it can still call the host API.
                if (PluginHost) Call(PluginHost->OnProcessDetach);
                tsx::UnbindHostApi();
            });
            // This also destroys the windows still open. The API is unbound by now, so their
            // destructors must not call it.
            delete PluginHost;
            break;
        case kProcessAttach:
            Notify("while attaching the process.", [] {
                if (PluginHost) Call(PluginHost->OnProcessAttach);
            });
            break;
        case kThreadAttach:
            Notify("while attaching a thread.", [] {
                if (PluginHost) Call(PluginHost->OnThreadAttach);
            });
            break;
        case kThreadDetach:
            Notify("while detaching a thread.", [] {
                if (PluginHost) Call(PluginHost->OnThreadDetach);
            });
            break;
        // The handlers are fields of this object, so they can be assigned only after this
        // notification.
        case kCreatePluginHost: PluginHost = new TtSXPluginHost; break;
        default: break;
    }
}

int32_t GetDataEntry(uint8_t* record, int32_t extensionId) {
    using namespace identity_record;
    int32_t result = 0;
    try {
        InitFPU();
        const tsx::TApiLevel apiLevel = tsx::BindHostApi();
        // Both numbers are in hundredths: with the default of 320, a level of 310 is refused and
        // the record stays unwritten.
        if (apiLevel < PluginHost->RequiredVersion) {
            ShowPluginMessage(VersionMessage(PluginHost->RequiredVersion, apiLevel));
            tsx::UnbindHostApi();
            return -1;
        }
        // Set before the handler runs, so that it can read the id. What the handler puts into the
        // name, description and info fields is copied to the record below.
        PluginHost->ExtensionId = extensionId;
        if (PluginHost->OnGetData) PluginHost->OnGetData(result);
        std::string& name = PluginHost->PluginName;
        std::string& description = PluginHost->PluginDescription;
        // Leaves room for the terminator: at most 31 characters of the name and 63 of the
        // description remain, in the host object as well.
        if (name.size() > kNameSize - 1) name.resize(kNameSize - 1);
        if (description.size() > kDescriptionSize - 1) description.resize(kDescriptionSize - 1);
        CopyText(record + kNameOffset, name);
        CopyText(record + kDescriptionOffset, description);
        StoreInt16(record + kHostInfo1Offset, PluginHost->HostInfo1);
        StoreInt16(record + kHostInfo2Offset, PluginHost->HostInfo2);
        return result;
    } catch (const Exception& error) {
        ReportEntryError(error);
        return -1;
    }
}

int32_t LeftClickEntry() {
    int32_t result = 0;
    try {
        InitFPU();
        if (PluginHost && PluginHost->OnLeftClick) PluginHost->OnLeftClick(result);
    } catch (const Exception& error) {
        ReportEntryError(error);
        throw;
    }
    // A result of 0, also the value without a handler, sets state 2, and 1 sets state 0. Other
    // results leave the state alone, as does an error.
    if (PluginHost && result == 0) PluginHost->ActivationState = 2;
    if (PluginHost && result == 1) PluginHost->ActivationState = 0;
    return result;
}

void RightClickEntry() {
    try {
        InitFPU();
        if (PluginHost) Call(PluginHost->OnRightClick);
    } catch (const Exception& error) {
        ReportEntryError(error);
        throw;
    }
}

void DeactivateEntry() {
    try {
        InitFPU();
        if (!PluginHost) return;
        // Set before the handler, which therefore sees state 1; it stays so even if the handler
        // throws.
        PluginHost->ActivationState = 1;
        Call(PluginHost->OnDeactivate);
    } catch (const Exception& error) {
        ReportEntryError(error);
        throw;
    }
}
