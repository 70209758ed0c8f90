// vornak-jack: Vornak as a standalone JACK program for live input (a guitar
// or a line input through the effect to the speakers), with the editor in a
// window of its own. See usageText (command_line.cpp) for the options.
//
// Order of a run: options; the saved state (a damaged one is set aside); the
// program --program names; the JACK client, its ports and activation; the
// editor's window; the main loop (editor idle about every 30 ms, end on a
// closed window, SIGINT, SIGTERM or a vanished server); then the client
// closed before the state is saved, so that no audio cycle changes the bank
// while it is written.
#include <poll.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "formats/jack/command_line.h"
#include "formats/jack/editor_window.h"
#include "formats/jack/jack_client.h"
#include "formats/jack/standalone_effect.h"
#include "formats/jack/state_file.h"
#include "formats/jack/stop_signals.h"
#include "vornak_version.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoServer = 3;
// The editor's refresh (response curve, controls changed by MIDI) and the
// longest a stop request waits.
constexpr int kIdleMilliseconds = 30;

void report(const std::string& text) {
    std::fprintf(stderr, "vornak-jack: %s\n", text.c_str());
}

// Waits for X events or the idle period, whichever comes first.
void waitForWork(int fileDescriptor) {
    pollfd watched{fileDescriptor, POLLIN, 0};
    poll(&watched, fileDescriptor >= 0 ? 1 : 0, kIdleMilliseconds);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineOptions options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        report(error + " (--help lists the options)");
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("vornak-jack %s\n", VORNAK_VERSION);
        return 0;
    }

    auto effect = std::make_unique<StandaloneEffect>();
    Engine& engine = effect->engine();
    const std::string statePath =
        options.statePath.empty() ? defaultStatePath() : options.statePath;
    if (statePath.empty()) report("neither XDG_CONFIG_HOME nor HOME is set: nothing is saved");
    std::string message;
    if (!statePath.empty() && loadStateFile(engine, statePath, message) == StateLoad::setAside)
        report(message);
    if (!options.program.empty()) {
        const int program = findProgram(engine, options.program);
        if (program < 0) {
            report("no program " + options.program + " (give 0..99 or a program's name)");
            return kExitUsage;
        }
        engine.selectProgram(program);
    }

    installStopSignals();
    // The editor exists before the audio starts: MIDI tells it of changes.
    if (options.gui) effect->makeEditor();
    JackClient jack(engine);
    switch (jack.open(options.clientName, message)) {
        case JackOpenResult::opened:
            break;
        case JackOpenResult::noServer:
            report(message);
            return kExitNoServer;
        case JackOpenResult::failed:
            report(message);
            return kExitFailed;
    }
    if (!jack.start(error)) {
        report(error);
        return kExitFailed;
    }
    std::printf("vornak-jack: client %s, %u Hz, %u frames per period\n", jack.clientName().c_str(),
                jack.sampleRate(), jack.bufferFrames());
    std::fflush(stdout);
    if (options.connect) {
        std::vector<std::string> notes;
        jack.connectToPhysicalPorts(notes);
        for (const std::string& note : notes) report(note);
    }

    EditorWindow window;
    bool windowShown = false;
    if (options.gui) {
        windowShown = window.open(*effect->editor(), "Vornak", options.scale, error);
        if (!windowShown) report(error + "; running without the editor");
    }

    while (!stopRequested() && !jack.serverGone() && !(windowShown && window.closeRequested())) {
        waitForWork(windowShown ? window.fileDescriptor() : -1);
        if (windowShown) window.idle();
    }
    const bool serverGone = jack.serverGone();
    if (serverGone) report("the JACK server went away");

    jack.close();
    window.close();
    int status = serverGone ? kExitFailed : 0;
    if (!statePath.empty() && !saveStateFile(engine, statePath, error)) {
        report("the state was not saved: " + error);
        status = kExitFailed;
    }
    return status;
}
