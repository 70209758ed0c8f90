// The demo page's sections: programs grouped by the first word of their
// names ("LP Moog" and "LP Fat" under "LP"), for the table of contents.
#pragma once

#include <string>
#include <vector>

struct ProgramGroup {
    std::string word;          // the names' first word: "LP", "default"
    std::string title;         // what the word stands for, "" when not known
    std::vector<int> members;  // indices into the names, in their order
};

// The first word of a name: up to its first space (a name without one is
// its own word; leading spaces are skipped).
std::string firstWordOf(const std::string& name);

// One group per first word, in the order the words first appear; a word
// that comes back after other groups joins its first group.
std::vector<ProgramGroup> groupProgramsByFirstWord(const std::vector<std::string>& names);
