// vornak-render --demo DIR: the built-in test signal through every program
// of the plug-in, each into DIR/NN-name.wav with its spectrum picture
// DIR/NN-name.png, and DIR/index.html listing them with their parameters.
#pragma once

#include <string>

#include "host/render/command_line.h"

int renderDemo(const CommandLine& line, const std::string& pluginPath);
