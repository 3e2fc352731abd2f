// viewer_frame.h - one frame of the viewer: the arrow-key and wheel scrolling, the handlers, the
// picture (compose_view), the scroll knob and drag, the pointer, the present and the input poll.
// The viewer loop runs it, and so do the tests and benchmarks that drive the viewer.
#pragma once

// One viewer frame, from the clock reading at its start to the animation clock's advance.
void run_viewer_frame();

// The arrow-key and wheel scrolling of one viewer frame.
void scroll_by_keys_and_wheel();
