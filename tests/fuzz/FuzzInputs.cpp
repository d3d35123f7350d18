// The folders of one fuzz target's seeds and regressions, given by its build as QOR_FUZZ_INPUTS:
// the one piece of a replay compiled for each target.
#include "FuzzSupport.h"

const char* const qorfuzz::ReplayInputs = QOR_FUZZ_INPUTS;
