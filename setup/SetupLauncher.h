#pragma once

#include <cstdint>
#include <string>

class SetupSystem;

// Finds the device application manager through the registry and starts it,
// on "/Install" with the installation description "setup.ini" that lies
// beside the launcher. The launcher has no window of its own; its only user
// interface is the error box shown when no manager is registered.
class SetupLauncher {
public:
    // Size of the manager-path and own-path buffers, terminating zero included.
    static constexpr uint32_t kPathBytes = 260;
    static constexpr const char* kInstallCommand = "/Install";
    static constexpr const char* kDescriptionName = "setup.ini";
    static constexpr const char* kErrorCaption = "Installation";
    static constexpr const char* kErrorText
        = "Can not find ActiveSync. Please reinstall ActiveSync and than run this installation again.";

    // system must outlive the launcher.
    explicit SetupLauncher(SetupSystem& system);

    // Runs the launcher on the command line after the program name (8-bit
    // text). Returns the exit code, 0 in every case. When the manager starts,
    // the process is replaced and this does not return on Windows.
    int run(const char* commandLine);

    // The second argument handed to the manager for commandLine: the quoted
    // path of "setup.ini" in the launcher's own directory on the exact
    // command "/Install" (byte for byte), empty otherwise.
    std::string descriptionArgument(const char* commandLine);

    // The manager path as the manager's first argument, in double quotes so
    // that a path with blanks stays one argument for the manager's own
    // command-line parsing.
    static std::string quotedProgram(const char* managerPath);

private:
    // Reads the registered manager path into managerPath (kPathBytes bytes) as
    // a zero-terminated text. False when the key or the value is missing or
    // the value holds more than kPathBytes - 1 characters.
    bool readManagerPath(char* managerPath);

    // The launcher's own directory including its final separator ("\" or
    // "/"); empty when the own path holds no separator.
    std::string ownDirectory();

    SetupSystem& m_system;
};
