/*
 * Answers the launcher's system calls from values a test has set and records the boxes and starts
 * asked for. An open flag links the key calls: reading or closing without an open key, or starting
 * a program before the close, throws std::logic_error.
 */
#include "setup/tests/FakeSetupSystem.h"

#include <cstring>
#include <stdexcept>

bool FakeSetupSystem::openManagerKey()
{
    if (!m_keyExists)
        return false;
    m_keyOpen = true;
    ++m_opens;
    return true;
}

bool FakeSetupSystem::readManagerValue(char* buffer, uint32_t& length)
{
    if (!m_keyOpen)
        throw std::logic_error("value read without an open key");
    std::memset(buffer, 'X', length);
    // The size includes a stored zero, so 259 characters with theirs just fit 260 bytes. A failed
    // read leaves length unchanged.
    if (!m_value || m_value->size() > length)
        return false;
    std::memcpy(buffer, m_value->data(), m_value->size());
    length = static_cast<uint32_t>(m_value->size());
    return true;
}

void FakeSetupSystem::closeManagerKey()
{
    if (!m_keyOpen)
        throw std::logic_error("key closed that is not open");
    m_keyOpen = false;
    ++m_closes;
}

uint32_t FakeSetupSystem::moduleFileName(char* buffer, uint32_t capacity)
{
    std::memset(buffer, 'X', capacity);
    // A path of exactly capacity characters is cut too, as its zero has no room.
    if (m_modulePath.size() >= capacity) {
        std::memcpy(buffer, m_modulePath.data(), capacity);
        return capacity;
    }
    std::memcpy(buffer, m_modulePath.c_str(), m_modulePath.size() + 1);
    return static_cast<uint32_t>(m_modulePath.size());
}

void FakeSetupSystem::showError(const char* text, const char* caption) { m_messages.push_back({ text, caption }); }

bool FakeSetupSystem::startReplacing(const char* program, const char* const* argv)
{
    if (m_keyOpen)
        throw std::logic_error("manager started with the key still open");
    Start start { program, {} };
    for (const char* const* arg = argv; *arg; ++arg)
        start.argv.push_back(*arg);
    // Logged even when the start is set to fail, so attempts can be counted.
    m_starts.push_back(std::move(start));
    return m_startSucceeds;
}
