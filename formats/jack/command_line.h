// The command line of vornak-jack: what the user asked for, parsed before
// anything else starts, so that a mistyped option ends the program with a
// message and no JACK client or window was made.
#pragma once

#include <string>

class Engine;

struct CommandLineOptions {
    std::string program;     // --program N|NAME; empty: the saved current program
    bool connect = false;    // --connect: to the first physical ports
    std::string clientName;  // --client-name NAME; empty: "vornak", numbered by JACK if taken
    std::string statePath;   // --state FILE; empty: the file in the configuration folder
    bool gui = true;         // false with --no-gui
    double scale = 1.0;      // --scale 1|1.5|2: the editor's size, with artwork drawn for it
    bool help = false;
    bool version = false;
};

// Fills options from argv[1..argc-1]. False, with error saying which
// argument is wrong, for an unknown option or one that lacks its value.
bool parseCommandLine(int argc, const char* const* argv, CommandLineOptions& options,
                      std::string& error);

// The program --program names: a number 0..99 (as MIDI program changes
// count them), or a program's name (exact, else ignoring case). -1 when it
// names none.
int findProgram(const Engine& engine, const std::string& argument);

// The text --help prints.
std::string usageText();
