// main.cpp - the magazine: start-up, the intro and the viewer, then the exit code.
#include "engine/state.h"
#include "issue/page_store.h"

int main() {
    reset_state();
    start_run();
    return 0;
}
