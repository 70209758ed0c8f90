// The standalone program's memory between runs: the engine's versioned
// state (the whole bank and the current program, engine/engine_state.h) in
// one file of the user's configuration folder, replaced whole on every save
// so that a crash during a save leaves the previous state.
#pragma once

#include <string>

class Engine;

// $XDG_CONFIG_HOME/vornak/vornak-jack.state, or ~/.config/vornak/... when
// XDG_CONFIG_HOME is unset or not an absolute path; empty when neither
// XDG_CONFIG_HOME nor HOME gives a folder.
std::string defaultStatePath();

enum class StateLoad {
    applied,   // the saved bank and current program are back
    missing,   // no file yet (the first run): the factory bank stays
    setAside,  // the file could not be used: renamed to <path>.damaged, factory bank stays
};

// Reads the state at path into engine. A file that is not a state this
// program can apply (damaged, another program's, a newer major version, too
// large, unreadable) is renamed to path + ".damaged" (replacing an older
// one) and never stops the program; message says what happened.
StateLoad loadStateFile(Engine& engine, const std::string& path, std::string& message);

// Writes the engine's state to path, making its folder (and the folders
// above) where missing. False, with error saying why, when it cannot.
bool saveStateFile(const Engine& engine, const std::string& path, std::string& error);
