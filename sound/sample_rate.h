// sample_rate.h - the rate shared by the audio device, both players and the offline renderers.
#pragma once

// Sample frames per second (44,100 Hz).
inline constexpr int sample_rate = 44100;
