#pragma once

#include "platform/Device.h"
#include "platform/Profiles.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Globals.h"

#include <gtest/gtest.h>
#include <string>

// A fresh emulated device (headless, not running a program: waits only move
// the virtual clock) and fresh shell globals for each test, with the program
// directory in a temporary folder.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets up the device for a profile (by name, or one the test made).
    void startDevice(const std::string& profileName, bool sound = true);
    void startDevice(const device::Profile& profile, bool sound = true);
    // Start-up as the entry point does it, up to the game thread.
    void startShell(const std::string& profileName);
    void startShell(const device::Profile& profile);

    // Writes a file into the program directory.
    void writeProgramFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // Sends a message to the game window through its procedure.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The keys queued in the game, oldest first (drains the queue).
    std::vector<int32_t> drainKeys();
    uint32_t now();

    std::string m_dir;
    device::Profile m_profile {};
    device::HeadlessBackend* m_backend = nullptr;
};

void resetShellGlobals();

// A Pocket PC whose full-screen window is width x height.
device::Profile pocketPCWithWindow(int width, int height);
