#include "setup/SetupLauncher.h"

#include "setup/SetupSystem.h"

#include <cstring>

SetupLauncher::SetupLauncher(SetupSystem& system)
    : m_system(system)
{
}

int SetupLauncher::run(const char* commandLine)
{
    char managerPath[kPathBytes];
    if (!readManagerPath(managerPath)) {
        m_system.showError(kErrorText, kErrorCaption);
        return 0;
    }

    std::string program = quotedProgram(managerPath);
    std::string argument = descriptionArgument(commandLine);
    const char* argv[] = { program.c_str(), argument.c_str(), nullptr };
    // A manager file that is missing or cannot be started is not reported:
    // the launcher simply ends.
    m_system.startReplacing(managerPath, argv);
    return 0;
}

bool SetupLauncher::readManagerPath(char* managerPath)
{
    if (!m_system.openManagerKey())
        return false;
    uint32_t length = kPathBytes;
    bool read = m_system.readManagerValue(managerPath, length);
    m_system.closeManagerKey();
    if (!read || length > kPathBytes)
        return false;

    // A registry string need not have been stored with its terminating zero.
    // Terminate it inside the buffer; a full buffer without a zero holds more
    // than kPathBytes - 1 characters and counts as a failed read.
    if (length < kPathBytes) {
        managerPath[length] = '\0';
        return true;
    }
    return std::memchr(managerPath, '\0', kPathBytes) != nullptr;
}

std::string SetupLauncher::descriptionArgument(const char* commandLine)
{
    if (!commandLine || std::strcmp(commandLine, kInstallCommand) != 0)
        return std::string();
    return '"' + ownDirectory() + kDescriptionName + '"';
}

std::string SetupLauncher::ownDirectory()
{
    char ownPath[kPathBytes];
    uint32_t length = m_system.moduleFileName(ownPath, kPathBytes);
    // A path cut to the buffer may lack its terminating zero.
    if (length >= kPathBytes)
        length = kPathBytes - 1;
    ownPath[length] = '\0';

    // Cut after the last separator; the walk stops at the first character so
    // a bare file name gives an empty directory.
    while (length > 0 && ownPath[length - 1] != '\\' && ownPath[length - 1] != '/')
        --length;
    return std::string(ownPath, length);
}

std::string SetupLauncher::quotedProgram(const char* managerPath) { return '"' + std::string(managerPath) + '"'; }
