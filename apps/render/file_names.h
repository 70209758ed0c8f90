// File names made from program names, and text made safe for HTML.
#pragma once

#include <string>

// Letters, digits, '-' and '_' kept, spaces become '_', everything else is
// dropped; an empty result becomes "program".
std::string fileNameFor(const std::string& name);

// "NN-name": number zero-padded to digits places, then the file name.
std::string numberedFileName(int number, int digits, const std::string& name);

std::string htmlEscaped(const std::string& text);
