// Finding a program to start: the folders of a search path (PATH's form,
// folders separated by ':') are tried in order. Only absolute folders count:
// an empty entry or a relative one names a folder relative to the host's
// current folder, which a plug-in must not trust.
#pragma once

#include <string>

// The path of the first executable called name in an absolute folder of
// searchPath, or empty when there is none.
std::string findProgramOnPath(const char* name, const char* searchPath);
