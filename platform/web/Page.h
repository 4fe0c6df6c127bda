#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The page around the program (web/fernhill.js): the calls the program
// makes into it. Page thread only.
namespace device::page {

void toggleFullscreen();
// The browser downloads what the canvas shows as a PNG.
void downloadCapture();
// The canvas is the device screen at its own size (width x height): the page
// lays itself out around it.
void screenReady(int width, int height);
// Draws 0x00RRGGBB pixels, top row first, onto the canvas at its own size.
void present(int width, int height, const std::vector<uint32_t>& pixels);
// What the canvas shows now is the picture NAME of the run.
void shotTaken(const std::string& name);
// Lets the browser run its events and draw, then goes on.
void visit();
// The program ends with this exit code (the process is gone right after).
void ended(int exitCode);

} // namespace device::page
