#pragma once

#include "setup/SetupSystem.h"

#include <windows.h>

// SetupSystem on desktop Windows: the registry, the module's own path, a
// message box and the C run-time's replace-the-current-process start.
class WindowsSetupSystem final : public SetupSystem {
public:
    bool openManagerKey() override;
    bool readManagerValue(char* buffer, uint32_t& length) override;
    void closeManagerKey() override;
    uint32_t moduleFileName(char* buffer, uint32_t capacity) override;
    void showError(const char* text, const char* caption) override;
    bool startReplacing(const char* program, const char* const* argv) override;

private:
    HKEY m_key = nullptr;
};
