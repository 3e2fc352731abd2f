// main.cpp - the magazine: fills the page store, sets everything up, opens the display, runs the
// intro and the viewer, and ends with exit code 0 (or -1 when no display can be opened, saying
// why in one line on stderr).
#include <cstdio>

#include "display/display.h"
#include "issue/builtin_data.h"
#include "issue/frame_loops.h"
#include "issue/page_store.h"
#include "issue/startup.h"

int main() {
    point_at_builtin_data();
    start_run();
    set_up_texts();
    if (!set_up_and_open_display()) {
        // Without this line a reader on a machine with no display sees the program end silently.
        std::fprintf(stderr, "magazine: no display: %s\n", display_open_failure());
        return -1;
    }
    run_black_wait();
    prepare_intro();
    run_intro_loop();
    run_transition();
    run_viewer_loop();
    shut_down();
    return 0;
}
