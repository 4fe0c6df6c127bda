#pragma once

#include <cstdint>

// The few operating-system services the setup launcher uses. The launcher's
// steps are written once against this interface; the Windows build supplies
// WindowsSetupSystem and the unit tests a fake, so every branch can be driven
// without Windows.
class SetupSystem {
public:
    virtual ~SetupSystem() = default;

    // Opens HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Windows\CurrentVersion\App
    // Paths\CEAPPMGR.EXE" for reading. Returns false when the key is missing or
    // cannot be opened; closeManagerKey is called only after a true result.
    virtual bool openManagerKey() = 0;

    // Reads the open key's default (unnamed) value into buffer. On entry
    // length is the buffer's capacity in bytes; on success it is the number of
    // bytes stored. The bytes are the value as stored and need not end in a
    // zero. Returns false when the value is missing or needs more than the
    // capacity; nothing past the capacity is ever written.
    virtual bool readManagerValue(char* buffer, uint32_t& length) = 0;

    virtual void closeManagerKey() = 0;

    // Writes the launcher's own full path into buffer (capacity bytes) and
    // returns the number of characters written without a terminating zero;
    // 0 on failure. A path that does not fit is cut, returns capacity and may
    // then lack the terminating zero.
    virtual uint32_t moduleFileName(char* buffer, uint32_t capacity) = 0;

    // Shows a modal error box with an OK button and no owner window; returns
    // once it is dismissed.
    virtual void showError(const char* text, const char* caption) = 0;

    // Starts program with the zero-terminated argument list argv through the
    // run-time call that replaces the current process: the run-time joins argv
    // with single blanks into the new process's command line. On success the
    // launcher's process ends with exit code 0 and the call never returns;
    // returns false when the program could not be started.
    virtual bool startReplacing(const char* program, const char* const* argv) = 0;
};
