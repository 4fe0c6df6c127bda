#include "setup/WindowsSetupSystem.h"

#include <process.h>

namespace {
const char kManagerKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
}

bool WindowsSetupSystem::openManagerKey()
{
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, kManagerKey, 0, KEY_READ, &m_key) == ERROR_SUCCESS;
}

bool WindowsSetupSystem::readManagerValue(char* buffer, uint32_t& length)
{
    DWORD size = length;
    // A null value name reads the key's default value. A value larger than
    // the buffer fails with ERROR_MORE_DATA and leaves size at the need.
    LONG result = RegQueryValueExA(m_key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (result != ERROR_SUCCESS || size > length)
        return false;
    length = size;
    return true;
}

void WindowsSetupSystem::closeManagerKey()
{
    RegCloseKey(m_key);
    m_key = nullptr;
}

uint32_t WindowsSetupSystem::moduleFileName(char* buffer, uint32_t capacity)
{
    return GetModuleFileNameA(nullptr, buffer, capacity);
}

void WindowsSetupSystem::showError(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

bool WindowsSetupSystem::startReplacing(const char* program, const char* const* argv)
{
    // Returns only when the start failed; on success the run-time ends this
    // process with exit code 0.
    return _execv(program, argv) != -1;
}
