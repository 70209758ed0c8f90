/*
 * Sorts program names into sections by their first word. Each name's word is looked up in a map
 * from word to position in the result; a miss opens a new group, titled from the prefix table when
 * the word is listed there, and the name's index then joins the group at that position.
 */
#include "apps/render/program_groups.h"

#include <map>

namespace {

// What the prefixes of Vornak's factory programs stand for.
const std::map<std::string, std::string>& prefixTitles() {
    static const std::map<std::string, std::string> titles = {
        {"LP", "Low-pass filters"},     {"HP", "High-pass filters"},
        {"BP", "Band-pass filters"},    {"BR", "Band-reject filters"},
        {"FIL", "Filter shapes"},       {"PHA", "Phasers"},
        {"CMB", "Comb filters"},        {"EQ", "Equalisers"},
        {"VOC", "Vowels and voices"},   {"REV", "Reverbs and delays"},
        {"AM", "Amplitude modulation"}, {"FM", "Frequency modulation"},
        {"DIST", "Distortion"},         {"FX", "Effects"},
        {"SYN", "Generators"},
    };
    return titles;
}

}  // namespace

std::string firstWordOf(const std::string& name) {
    size_t start = name.find_first_not_of(' ');
    // An empty name or one of spaces alone yields "", so such names share one group.
    if (start == std::string::npos) return "";
    size_t end = name.find(' ', start);
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<ProgramGroup> groupProgramsByFirstWord(const std::vector<std::string>& names) {
    std::vector<ProgramGroup> groups;
    std::map<std::string, size_t> groupOf;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string word = firstWordOf(names[i]);
        auto found = groupOf.find(word);
        if (found == groupOf.end()) {
            ProgramGroup group;
            group.word = word;
            auto title = prefixTitles().find(word);
            if (title != prefixTitles().end()) group.title = title->second;
            // The map keeps positions rather than pointers, as push_back may move the groups. The
            // size before the push is the new group's position.
            found = groupOf.emplace(word, groups.size()).first;
            groups.push_back(group);
        }
        groups[found->second].members.push_back((int)i);
    }
    return groups;
}
