// state.cpp - the one instance of the magazine's state.
#include "state.h"

MagazineState state;

void reset_state() { state = MagazineState{}; }
