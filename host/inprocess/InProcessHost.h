// The host API bound to the replacement host that lives in this process, for
// native programs and tests (and for test programs built for Windows). The
// host library "tsxapi.dll" is never loaded: its name gives a token, and the
// slots are filled from the in-process export table.
#pragma once

#include "bridge/tsxTypes.h"

namespace vornsh {

class InProcessHostModules final : public tsx::HostModules {
public:
    Module Load(const char* fileName) override;
    uint32_t LastError() override;
    void* Find(Module module, const char* name) override;
    void Release(Module module) override;
    std::string SystemMessage(uint32_t code) override;

private:
    uint32_t lastError_ = 0;
};

InProcessHostModules& InProcessHost();

// Makes the in-process host the one BindHostApi uses and binds every slot;
// returns the API level that the host's version allows.
tsx::TApiLevel BindInProcessHostApi();

}  // namespace vornsh
