#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The page around the program (web/fernhill-page.js): the calls the
// program makes into it. Page thread only.
namespace device::page {

void toggleFullscreen();
// The browser downloads what the canvas shows as a PNG.
void downloadCapture();
// Draws 0x00RRGGBB pixels, top row first, onto the canvas, which becomes
// the device screen's size (width x height); the page lays itself out
// around it.
void present(int width, int height, const std::vector<uint32_t>& pixels);
// What the canvas shows now is the picture NAME of the run.
void shotTaken(const std::string& name);
// Stores the settings file's bytes in the browser, in one write that is
// done when this returns (the page puts them back into the file system
// before the next start); false when the browser refused them.
bool keepSettings(const std::string& bytes);
// Lets the browser run its events and draw, then goes on.
void visit();
// The program ends with this exit code (the process is gone right after).
void ended(int exitCode);

} // namespace device::page
