#pragma once

#include "setup/SetupSystem.h"

#include <optional>
#include <string>
#include <vector>

// SetupSystem for unit tests: a registry of one key, an own path, and a log
// of the boxes shown and the starts requested. Buffers handed in are filled
// with 'X' before anything is written, like uninitialised memory, so a
// missing terminating zero shows up as extra characters. Misuse of the key
// (reading it unopened, closing it twice, leaving it open while a box is shown
// or the manager started) throws, which fails the test.
class FakeSetupSystem final : public SetupSystem {
public:
    struct Message {
        std::string text;
        std::string caption;
    };
    struct Start {
        std::string program;
        std::vector<std::string> argv;
    };

    void removeKey() { m_keyExists = false; }
    void removeValue() { m_value.reset(); }
    // The value's bytes exactly as stored; a registry string normally ends in
    // a zero, setValueText adds it.
    void setValueBytes(std::string bytes) { m_value = std::move(bytes); }
    void setValueText(const std::string& text) { m_value = text + '\0'; }
    void setModulePath(std::string path) { m_modulePath = std::move(path); }
    void failStart() { m_startSucceeds = false; }

    int opens() const { return m_opens; }
    int closes() const { return m_closes; }
    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<Start>& starts() const { return m_starts; }

    bool openManagerKey() override;
    bool readManagerValue(char* buffer, uint32_t& length) override;
    void closeManagerKey() override;
    // Like the older systems: a path that does not fit fills the whole
    // buffer without a terminating zero and returns the capacity.
    uint32_t moduleFileName(char* buffer, uint32_t capacity) override;
    void showError(const char* text, const char* caption) override;
    bool startReplacing(const char* program, const char* const* argv) override;

private:
    bool m_keyExists = true;
    std::optional<std::string> m_value = std::string("C:\\Program Files\\Manager\\CEAPPMGR.EXE") + '\0';
    std::string m_modulePath = "C:\\Media\\Setup\\FernhillHandheldSetup.exe";
    bool m_startSucceeds = true;
    bool m_keyOpen = false;
    int m_opens = 0;
    int m_closes = 0;
    std::vector<Message> m_messages;
    std::vector<Start> m_starts;
};
