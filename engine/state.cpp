// state.cpp - the one instance of the magazine's state.
#include "engine/state.h"

MagazineState state;

void reset_state() { state = MagazineState{}; }
