// manual_output.h - lets a test take the audio device's place: outputs opened while it is on are
// not SDL devices; the test pulls the samples itself, as the device callback would, and so can
// check what is heard block by block. The program never turns it on.
#pragma once

#include <cstdint>

// Outputs opened from now on are manual (true) or sources on the SDL device (false, the default).
void sound_use_manual_output(bool on);

// Closes the shared SDL device when no player is attached to it (and forgets that none could be
// opened), so that the next start opens it afresh with the driver SDL_AUDIODRIVER names then.
// The program keeps it open to the end.
void sound_close_device();

// Waits until the device that the first output started opening is open or known to be missing.
void sound_wait_device();

// Waits (up to manual_wait) until the SID routine's thread has taken the tune of the last
// sid_play_tune: built its emulator, or found that there is nothing to build.
void sid_wait_loaded();

// True while the SID routine / the module player has an output open.
bool sid_output_open();
bool xm_output_open();

// Takes `samples` mono samples from the SID output as its callback would, first waiting (up to
// manual_wait each) for the buffers the SID routine's thread renders. When no output is open or it
// has not been resumed, writes silence and returns false.
bool sid_manual_pull(std::int16_t* out, int samples);

// Takes `frames` stereo frames from the module player's output as its callback would, first
// waiting (up to manual_wait) until the mixer has them ready. With nothing playing writes silence
// and returns false.
bool xm_manual_pull(std::int16_t* out, int frames);
