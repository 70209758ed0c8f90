#include "dsp/distortion.h"

#include <cstring>

const char distortionTypeNames[kDistortionTypeCount][32] = {
    "off", "Volume", "Tube amp", "Transistor", "Presence", "Hard clip", "Bitcrush", "Waveshape",
    "Pow2",
};

Distortion::Distortion() : drive(0.5f), rate(44100.0f), type(2) { reset(); }

void Distortion::reset() {
    memory[0] = 0.0f;
    memory[1] = 0.0f;
}

void Distortion::setSampleRate(float sampleRate) { rate = sampleRate; }

void Distortion::setType(int newType) { type = newType; }

void Distortion::setParameter(int index, float value) {
    if (index == 0) drive = value;
}

void Distortion::getParameterName(int index, char* text) {
    if (index == 0) std::memcpy(text, "Drive", 6);
}

// Not built yet: every type passes the signal unchanged for now.
void Distortion::process(float*, float*, int) {}
