// Entry point of the desktop setup launcher (graphical subsystem, no window
// of its own).

#include "setup/SetupLauncher.h"
#include "setup/WindowsSetupSystem.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    WindowsSetupSystem system;
    SetupLauncher launcher(system);
    return launcher.run(commandLine);
}
