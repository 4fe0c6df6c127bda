#pragma once

// The game's wave-out streams on the desktop (the wave-out stand-ins in
// WaveOutStandIn.cpp): their volume and their pause, which also hold for a
// stream opened later. Main thread.
namespace desktop {

constexpr int kVolumeStep = 10; // percent
constexpr int kFullVolume = 100;

// percent is kept to 0 .. 100.
void setSoundVolume(int percent);
int soundVolume();

// A paused stream keeps its place and goes on from there.
void pauseSound();
void resumeSound();

} // namespace desktop
