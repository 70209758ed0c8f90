/*
 * Two parallel tables indexed by menu position pair a designer code with its label, so position 4
 * joins code 42, which the ladder recipe answers to, with "LP Moog".
 */
#include "dsp/filter_types.h"

// Keep both tables in the same order and filled up to kFilterTypeCount: a missing initializer here
// compiles and becomes code 0, the code of "LP 30dB".
const int32_t filterTypeCodes[kFilterTypeCount] = {
    255, 0,  28, 80, 42, 8,  10, 26, 1,  29, 27, 81, 2,  30, 82, 3,  83, 6,  7,  16, 4,  12, 66, 17,
    70,  18, 19, 20, 21, 22, 15, 11, 65, 23, 33, 34, 64, 32, 60, 56, 55, 41, 35, 36, 37, 38, 40,
};

const char* const filterTypeNames[kFilterTypeCount] = {
    "off",         "LP 30dB",     "LP 12dB",     "LP Analog",    "LP Moog",     "LP Fat",
    "LP Fat oct",  "LP Elliptic", "HP 30dB",     "HP 12dB",      "HP Elliptic", "HP Analog",
    "BP 15dB",     "BP 6dB",      "BP Analog",   "BR",           "BR Analog",   "EQ Low shelf",
    "EQ Hi shelf", "EQ Loudness", "EQ Peak 1",   "EQ Peak 2",    "EQ Block",    "VOC IEAOU 1",
    "VOC IEAOU 2", "VOC A",       "VOC U",       "VOC E",        "VOC I",       "VOC O",
    "W-Shape",     "M-Shape",     "Allpass",     "Phaser",       "Comb 2x",     "Comb 3x",
    "Comb 5x",     "Resonator",   "Diffuser 8x", "Diffuser 32x", "Delay",       "Resample",
    "AM",          "FM Sine",     "FM Tri",      "FM Saw",       "FM Square",
};
