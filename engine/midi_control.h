// MIDI control: eleven controllers move parameters and program changes
// select programs, on every channel alike.
#pragma once

// The parameter a controller number moves, or -1 when it moves none.
int parameterForController(int controller);
