/*
 * Wraps one plug-in instance and turns names or numbers given as text into indexes. load must
 * succeed before any call that reaches the plug-in, since the methods use the pointer without
 * checking it. findParameter and findProgram share findName, which matches against names fetched
 * from the plug-in at the time of the call.
 */
#include "apps/render/plugin_session.h"

#include <cctype>

#include "host/plugin_formats.h"

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// The one entry of names matching text exactly, or else ignoring case.
bool findName(const std::vector<std::string>& names, const std::string& text, const char* what,
              int& index, std::string& error) {
    // The exact pass goes first, so a name differing from another in case only can still be
    // reached. With "Gain" and "gain", the text "gain" finds number 1, while "GAIN" matches both
    // in the second pass and fails.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> matches;
        for (size_t i = 0; i < names.size(); ++i)
            if (pass == 0 ? names[i] == text : sameNameIgnoringCase(names[i], text))
                matches.push_back((int)i);
        if (matches.size() == 1) {
            index = matches[0];
            return true;
        }
        if (matches.size() > 1) {
            error = std::string("the plug-in has ") + std::to_string(matches.size()) + " " + what +
                    "s named " + quoted(text) + " (numbers";
            for (int m : matches) error.append(" ").append(std::to_string(m));
            error += ")";
            return false;
        }
    }
    error = std::string("the plug-in has no ") + what + " named " + quoted(text);
    return false;
}

bool isNumber(const std::string& text) {
    // Nine digits at most keep std::stoi in range: 999999999 fits a 32-bit int.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit((unsigned char)c)) return false;
    return true;
}

}  // namespace

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

bool PluginSession::load(const std::string& path, std::string& error) {
    pluginPath = path;
    plugin = openPluginInstance(path, error, "vornak-render");
    return plugin != nullptr;
}

void PluginSession::start(float sampleRate, int32_t blockSize) {
    plugin->start(sampleRate, blockSize);
}

void PluginSession::stop() {
    plugin->stop();
}

std::vector<std::string> PluginSession::parameterNames() {
    std::vector<std::string> names;
    for (int i = 0; i < numParameters(); ++i) names.push_back(plugin->parameterName(i));
    return names;
}

bool PluginSession::findParameter(const std::string& name, int& index, std::string& error) {
    return findName(parameterNames(), name, "parameter", index, error);
}

bool PluginSession::findProgram(const std::string& text, int& index, std::string& error) {
    // Digits are taken as a number first, so a program named "12" is not found by that name.
    if (isNumber(text)) {
        index = std::stoi(text);
        if (index < numPrograms()) return true;
        error = "the plug-in has no program " + text + " (its programs are 0 to " +
                std::to_string(numPrograms() - 1) + ")";
        // Replaces the message above, whose range would read 0 to -1.
        if (numPrograms() == 0) error = "the plug-in has no programs";
        return false;
    }
    return findName(programNames(), text, "program", index, error);
}
