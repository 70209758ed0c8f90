// vornak-render IN... --out-dir DIR: many files with the same settings,
// several at once, with one progress line and a summary at the end.
#pragma once

#include "apps/render/command_line.h"

// Renders every input of line (a folder stands for its audio files) into
// line.outDir. 0 when all were rendered, 1 when any failed.
int renderBatch(const CommandLine& line);
