// frame_loops.h - what the reader sees and hears from the open display to the end: the black
// wait, the intro with its tune keys, the transition, the viewer with the arrow keys and the
// wheel, and the exit.
#pragma once

// Black frames while Escape or the left button is still held from start-up.
void run_black_wait();

// One black frame, the stars, the three opening flashes, the seed and the first tune.
void prepare_intro();

// Intro frames until Escape is newly pressed or the left button is down.
void run_intro_loop();

// Stops the tune, six flashes, starts background module 1 and renders both skins.
void run_transition();

// Viewer frames (run_viewer_frame, engine/viewer_frame.h) until Escape is newly pressed or the
// quit button was clicked.
void run_viewer_loop();

// Stops and frees the module and closes the display (the caller then ends with exit code 0).
void shut_down();
