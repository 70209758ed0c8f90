// vornak-render --demo DIR: the built-in test signal through every program
// of the plug-in, each into DIR/NN-name.flac (.wav where the build has no
// FLAC writer) with its averaged spectrum DIR/NN-name.png and spectrogram
// DIR/NN-name-spectrogram.png, the same for the input signal (input.*),
// the spectrograms' colour scale, and DIR/index.html presenting them.
#pragma once

#include <string>

#include "apps/render/command_line.h"

int renderDemo(const CommandLine& line, const std::string& pluginPath);
