// The demo's built-in test signal, made in code: a drum-like pattern of
// clicks and thumps throughout, a sawtooth chord in the middle and a noise
// sweep towards the end, in stereo. Deterministic: the same rate and length
// give the same samples on every run.
#pragma once

#include <vector>

// Two channels of seconds × sampleRate samples each, peaks below 0.8.
std::vector<std::vector<float>> demoSignal(double sampleRate, double seconds);
