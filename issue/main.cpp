// main.cpp - the magazine: start-up, the intro and the viewer, then the exit code.
#include "engine/state.h"

int main() {
    reset_state();
    return 0;
}
