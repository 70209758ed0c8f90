// The tests' side of vornak-jack: a small JACK client that plays into the
// program's inputs and records its outputs, sends MIDI to it, changes the
// server's buffer size under it, reads its saved state, and compares its
// window with the VST 2.4 editor. run_jack_tests.sh starts the server and
// the program and runs one case of this program at a time.
//
//   jack_probe through CLIENT PROGRAM PLUGIN   output bits = the VST 2.4 render
//   jack_probe midi CLIENT                     program change 7, then CC 74 = 100
//   jack_probe buffer-size CLIENT              256 -> 128 frames while it plays
//   jack_probe state FILE PROGRAM CUTOFF*128   the saved state holds them (-1:
//                                              the factory Cutoff)
//   jack_probe window ARTEFACT_DIR             the window shows the VST 2.4 face,
//                                              then is asked to close
//
// Exit status 0 when the case held, 1 when not; the through and MIDI cases
// exit 3 when the server reported an xrun while they played (a client was not run
// in time, so the recording is no evidence either way: run_jack_test.sh
// records again).
//
// Alignment of the through case. The probe's outputs feed the program's
// inputs and the program's outputs feed the probe's inputs: a loop in the
// graph, so one of the two edges carries the previous period's data. The
// program has also processed an unknown number of silent periods (its
// inputs unconnected, or the probe's leading silence) before the probe
// starts recording. Both are found from the signal:
//  - the program's output for silent input is its noise (±0.00001) through
//    the program's filter, different in every period: the VST 2.4 instance
//    renders silent blocks until one equals the first recorded period, bit
//    for bit, which puts it exactly where the program was;
//  - the probe plays 16 silent periods, then a loud signal: the first
//    recorded period with a loud sample is the program's first with the
//    signal at its input, which gives the loop's delay D in periods.
// From there every recorded period k must equal the VST 2.4 render of the
// block the probe played D periods earlier.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "editor/mx_editor.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/factory_bank.h"
#include "formats/vst2/aeff_gui_editor.h"
#include "formats/vst2/mx_audio.h"
#include "gui/platform/headless/png_writer.h"
#include "host/plugin_formats.h"
#include "tests/support/pixel_compare.h"
#include "tests/support/x11_window_support.h"

namespace {

constexpr int kFrames = 256;  // the server's period in the through and MIDI cases
constexpr int kLeadingSilence = 16;
constexpr int kSignalPeriods = 120;
constexpr int kRecordedPeriods = kLeadingSilence + kSignalPeriods;
constexpr int kMaxSilentSearch = 60 * 48000 / kFrames;  // a minute of the program's life

int failures = 0;
void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    failures += !ok;
}

void sleepMilliseconds(int milliseconds) {
    usleep((useconds_t)milliseconds * 1000);
}

struct MidiSend {
    int period;
    jack_nframes_t frame;
    uint8_t bytes[3];
    size_t size;
};

// A client with two audio outputs and inputs and a MIDI output, connected
// to the program's ports in order. Its process callback plays `played` and
// records `recorded` from the period the main thread arms it in.
class Probe {
public:
    bool open(const std::string& target) {
        jack_status_t status{};
        // Client names must differ between servers too: libjack names each
        // client's socket by the client's name alone.
        const std::string name = "vornak_probe_" + std::to_string(getpid());
        client = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (!client) return false;
        for (int c = 0; c < 2; ++c) {
            const std::string n = std::to_string(c + 1);
            out[c] = jack_port_register(client, ("out_" + n).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                        JackPortIsOutput, 0);
            in[c] = jack_port_register(client, ("in_" + n).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                       JackPortIsInput, 0);
        }
        midiOut =
            jack_port_register(client, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client, processCallback, this);
        jack_set_xrun_callback(client, xrunCallback, this);
        if (jack_activate(client) != 0) return false;
        const char* ours[2] = {"in_left", "in_right"};
        const char* theirs[2] = {"out_left", "out_right"};
        bool connected = true;
        for (int c = 0; c < 2; ++c) {
            connected &=
                jack_connect(client, jack_port_name(out[c]), (target + ":" + ours[c]).c_str()) == 0;
            connected &= jack_connect(client, (target + ":" + theirs[c]).c_str(),
                                      jack_port_name(in[c])) == 0;
        }
        connected &=
            jack_connect(client, jack_port_name(midiOut), (target + ":midi_in").c_str()) == 0;
        return connected;
    }
    ~Probe() {
        if (client) {
            jack_deactivate(client);
            jack_client_close(client);
        }
    }

    // Starts or stops the recording (the sine case plays all the time).
    void arm(bool on) { armed.store(on); }

    // Plays periods of played (kFrames frames each, both channels) from the
    // next period on and records as many; waits until done.
    void run(int periods) {
        recorded[0].assign((size_t)periods * kFrames, 0.0f);
        recorded[1].assign((size_t)periods * kFrames, 0.0f);
        total = periods;
        period.store(0);
        armed.store(true);
        for (int waited = 0; period.load() < total && waited < 20000; waited += 10)
            sleepMilliseconds(10);
        armed.store(false);
    }

    jack_client_t* client = nullptr;
    std::vector<float> played[2];
    std::vector<float> recorded[2];
    std::vector<MidiSend> midi;
    std::atomic<bool> wrongPeriod{false};
    // Xruns the server reported since the client opened: on a loaded
    // machine the dummy backend skips a late client's period.
    std::atomic<int> xruns{0};

    // The buffer-size case: a sine played without end, each period's peak
    // input and length recorded.
    bool sine = false;
    std::vector<float> peaks;
    std::vector<int> lengths;
    std::atomic<int> period{0};

private:
    static int xrunCallback(void* self) {
        static_cast<Probe*>(self)->xruns.fetch_add(1);
        return 0;
    }
    static int processCallback(jack_nframes_t n, void* self) {
        static_cast<Probe*>(self)->process(n);
        return 0;
    }
    void process(jack_nframes_t n) {
        float* o[2] = {static_cast<float*>(jack_port_get_buffer(out[0], n)),
                       static_cast<float*>(jack_port_get_buffer(out[1], n))};
        const float* i[2] = {static_cast<const float*>(jack_port_get_buffer(in[0], n)),
                             static_cast<const float*>(jack_port_get_buffer(in[1], n))};
        void* midiBuffer = jack_port_get_buffer(midiOut, n);
        jack_midi_clear_buffer(midiBuffer);
        const int p = period.load();
        if (sine) {
            for (jack_nframes_t j = 0; j < n; ++j) {
                const float v = 0.5f * std::sin(phase);
                phase += 2.0f * 3.14159265f * 440.0f / 48000.0f;
                if (phase > 6.2831853f) phase -= 6.2831853f;
                o[0][j] = o[1][j] = v;
            }
            if (armed.load() && p < (int)peaks.size()) {
                float peak = 0.0f;
                for (jack_nframes_t j = 0; j < n; ++j) peak = std::max(peak, std::fabs(i[0][j]));
                peaks[(size_t)p] = peak;
                lengths[(size_t)p] = (int)n;
                period.store(p + 1);
            }
            return;
        }
        if (!armed.load() || p >= total) {
            std::memset(o[0], 0, sizeof(float) * n);
            std::memset(o[1], 0, sizeof(float) * n);
            return;
        }
        if (n != (jack_nframes_t)kFrames) wrongPeriod.store(true);
        const size_t at = (size_t)p * kFrames;
        const size_t count = std::min<size_t>(n, kFrames);
        for (int c = 0; c < 2; ++c) {
            std::memcpy(o[c], played[c].data() + at, sizeof(float) * count);
            std::memcpy(recorded[c].data() + at, i[c], sizeof(float) * count);
        }
        for (const MidiSend& m : midi)
            if (m.period == p) jack_midi_event_write(midiBuffer, m.frame, m.bytes, m.size);
        period.store(p + 1);
    }

    jack_port_t* out[2] = {nullptr, nullptr};
    jack_port_t* in[2] = {nullptr, nullptr};
    jack_port_t* midiOut = nullptr;
    std::atomic<bool> armed{false};
    int total = 0;
    float phase = 0.0f;
};

bool sameBits(const float* a, const float* b, int count) {
    return std::memcmp(a, b, sizeof(float) * (size_t)count) == 0;
}

// A signal no period repeats: a falling chirp on the left, a seeded noise
// burst on the right, both loud.
void makeSignal(std::vector<float>* played, int periods) {
    for (int c = 0; c < 2; ++c) played[c].assign((size_t)periods * kFrames, 0.0f);
    uint32_t seed = 12345;
    double phase = 0.0;
    for (size_t j = (size_t)kLeadingSilence * kFrames; j < played[0].size(); ++j) {
        phase += 2.0 * 3.141592653589793 * (2000.0 - 0.05 * (double)(j % 30000)) / 48000.0;
        played[0][j] = (float)(0.6 * std::sin(phase));
        seed = seed * 1664525u + 1013904223u;
        played[1][j] = (float)((double)(seed >> 8) / 16777216.0 - 0.5);
    }
}

int through(const std::string& target, int program, const std::string& pluginPath) {
    Probe probe;
    check(probe.open(target), "the probe connects to " + target + "'s ports");
    if (failures) return 1;
    check(jack_get_sample_rate(probe.client) == 48000 &&
              jack_get_buffer_size(probe.client) == (jack_nframes_t)kFrames,
          "the server runs 48000 Hz, 256 frames");
    makeSignal(probe.played, kRecordedPeriods);
    sleepMilliseconds(100);  // the connections are in the graph
    const int xrunsBefore = probe.xruns.load();
    probe.run(kRecordedPeriods);
    if (probe.xruns.load() != xrunsBefore) {
        std::printf("the server reported %d xrun(s) during the recording: inconclusive\n",
                    probe.xruns.load() - xrunsBefore);
        return 3;
    }
    check(!probe.wrongPeriod.load(), "every recorded period had 256 frames");

    std::string error;
    auto plugin = openPluginInstance(pluginPath, error);
    if (!plugin) {
        check(false, "loading " + pluginPath + ": " + error);
        return 1;
    }
    plugin->start(48000.0f, kFrames);
    plugin->selectProgram(program);
    std::vector<float> block[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
    float* blockPointers[2] = {block[0].data(), block[1].data()};
    auto render = [&](const float* left, const float* right) {
        if (left)
            std::memcpy(block[0].data(), left, sizeof(float) * kFrames);
        else
            std::fill(block[0].begin(), block[0].end(), 0.0f);
        if (right)
            std::memcpy(block[1].data(), right, sizeof(float) * kFrames);
        else
            std::fill(block[1].begin(), block[1].end(), 0.0f);
        plugin->process(blockPointers, blockPointers, kFrames, {});  // in place
    };
    auto recordedAt = [&](int c, int k) { return probe.recorded[c].data() + (size_t)k * kFrames; };
    auto playedAt = [&](int c, int k) { return probe.played[c].data() + (size_t)k * kFrames; };

    // Where the program was when recording began.
    int silentBlocks = 0;
    bool found = false;
    while (!found && silentBlocks < kMaxSilentSearch) {
        render(nullptr, nullptr);
        ++silentBlocks;
        found = sameBits(block[0].data(), recordedAt(0, 0), kFrames) &&
                sameBits(block[1].data(), recordedAt(1, 0), kFrames);
    }
    check(found, "the first recorded period is the VST 2.4 render's silent block " +
                     std::to_string(silentBlocks - 1));
    if (!found) return 1;

    // The loudest the program gets on silence (its noise through the
    // program's distortion and filter), then the first period well above.
    auto peakOf = [&](int k) {
        float peak = 0.0f;
        for (int j = 0; j < kFrames; ++j) peak = std::max(peak, std::fabs(recordedAt(0, k)[j]));
        return peak;
    };
    float silentPeak = 0.0f;
    for (int k = 0; k < kLeadingSilence / 2; ++k) silentPeak = std::max(silentPeak, peakOf(k));
    int onset = -1;
    for (int k = kLeadingSilence / 2; k < kRecordedPeriods && onset < 0; ++k)
        if (peakOf(k) > 0.01f && peakOf(k) > 10.0f * silentPeak) onset = k;
    std::printf("peak on silence %g, first loud period %d (peak %g)\n", silentPeak, onset,
                onset >= 0 ? peakOf(onset) : 0.0f);
    const int delay = onset - kLeadingSilence;
    std::printf("graph loop delay: %d period(s); the program had processed %d periods before\n",
                delay, silentBlocks - 1);
    check(delay >= 0 && delay <= 2, "the signal came back through the program");
    if (delay < 0 || delay > 2) return 1;

    int differing = 0, firstDiffering = -1;
    for (int k = 1; k < kRecordedPeriods; ++k) {
        const int source = k - delay;
        const bool silent = source < kLeadingSilence;
        render(silent ? nullptr : playedAt(0, source), silent ? nullptr : playedAt(1, source));
        const bool same = sameBits(block[0].data(), recordedAt(0, k), kFrames) &&
                          sameBits(block[1].data(), recordedAt(1, k), kFrames);
        if (!same && firstDiffering < 0) firstDiffering = k;
        differing += !same;
    }
    check(differing == 0, "the output equals the VST 2.4 render bit for bit over " +
                              std::to_string(kRecordedPeriods - 1) + " periods (" +
                              std::to_string(differing) + " differ, first " +
                              std::to_string(firstDiffering) + ")");
    plugin->stop();
    return failures ? 1 : 0;
}

int midi(const std::string& target) {
    Probe probe;
    check(probe.open(target), "the probe connects to " + target + "'s ports");
    if (failures) return 1;
    for (int c = 0; c < 2; ++c) probe.played[c].assign(40 * kFrames, 0.0f);
    // Program change to 7 on channel 1; then Cutoff by controller 74 on
    // channel 3, inside a later period.
    probe.midi = {{2, 0, {0xC0, 7, 0}, 2}, {6, 100, {0xB2, 74, 100}, 3}};
    sleepMilliseconds(100);
    const int xrunsBefore = probe.xruns.load();
    probe.run(40);
    if (probe.xruns.load() != xrunsBefore) {
        std::printf("the server reported %d xrun(s) while the probe sent MIDI: inconclusive\n",
                    probe.xruns.load() - xrunsBefore);
        return 3;
    }
    return failures ? 1 : 0;
}

int bufferSize(const std::string& target) {
    Probe probe;
    probe.sine = true;
    constexpr int kPeriods = 600;
    probe.peaks.assign(kPeriods, -1.0f);
    probe.lengths.assign(kPeriods, 0);
    check(probe.open(target), "the probe connects to " + target + "'s ports");
    if (failures) return 1;
    sleepMilliseconds(100);
    probe.arm(true);
    for (int waited = 0; probe.period.load() < 100 && waited < 5000; waited += 5)
        sleepMilliseconds(5);
    check(jack_set_buffer_size(probe.client, 128) == 0, "the server takes 128 frames");
    for (int waited = 0; probe.period.load() < kPeriods && waited < 10000; waited += 10)
        sleepMilliseconds(10);
    probe.arm(false);
    int change = -1, silent = 0, silentAway = 0;
    for (int k = 0; k < kPeriods; ++k) {
        if (change < 0 && probe.lengths[(size_t)k] == 128) change = k;
        // The first periods may precede the connections' arrival.
        if (k < 4) continue;
        const bool quiet = probe.peaks[(size_t)k] < 0.01f;
        silent += quiet;
        // One period of the loop's delayed edge may be lost at the change.
        silentAway += quiet && (change < 0 || k > change + 1);
        if (quiet)
            std::printf("period %d (%d frames): peak %g\n", k, probe.lengths[(size_t)k],
                        probe.peaks[(size_t)k]);
    }
    check(change > 0,
          "the periods became 128 frames long (from period " + std::to_string(change) + ")");
    check(probe.period.load() >= kPeriods, "the server went on running");
    check(silentAway == 0 && silent <= 1, "the program sounded before and after the change (" +
                                              std::to_string(silent) +
                                              " silent period(s), only at the change)");
    return failures ? 1 : 0;
}

int state(const std::string& path, int program, int cutoff128) {
    std::vector<uint8_t> contents;
    check(readWholeFile(path, 1 << 20, contents), "the state file " + path + " is there");
    auto engine = std::make_unique<Engine>();
    check(
        decodeEngineState(*engine, contents.data(), contents.size()) == EngineStateResult::applied,
        "it is a state of ours");
    check(engine->currentProgram() == program, "the current program is " + std::to_string(program) +
                                                   " (it is " +
                                                   std::to_string(engine->currentProgram()) + ")");
    // A negative figure: the Cutoff is the factory's too.
    const bool moved = cutoff128 >= 0;
    if (moved) {
        const float cutoff = (float)cutoff128 / 128.0f;
        check(engine->program(program).value(kParamCutoff) == cutoff &&
                  engine->parameter(kParamCutoff) == cutoff,
              "program " + std::to_string(program) + "'s Cutoff is " + std::to_string(cutoff));
    }
    bool othersFactory = true;
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i)
            if (!moved || p != program || i != kParamCutoff)
                othersFactory &= engine->program(p).value(i) == factoryBank[p].values[i];
    check(othersFactory, "every other value is the factory's");
    return failures ? 1 : 0;
}

// The program's top-level window: a child of the root named "Vornak".
Window findProgramWindow(Display* display) {
    for (int waited = 0; waited < 10000; waited += 50) {
        Window root, parent, *children = nullptr, found = 0;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name) {
                if (std::strcmp(name, "Vornak") == 0 && onlyChild(display, children[i]))
                    found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
        if (found) return found;
        sleepMilliseconds(50);
    }
    return 0;
}

int window(const std::string& dir) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        check(false, "an X display");
        return 1;
    }
    const Window top = findProgramWindow(display);
    check(top != 0, "the program's window \"Vornak\" is on the screen");
    if (!top) return 1;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, top, &attributes);
    check(attributes.width == 778 && attributes.height == 167 && attributes.map_state == IsViewable,
          "it is mapped at the face's size, 778 x 167");
    const Window child = onlyChild(display, top);

    // The VST 2.4 face of a new instance at the same rate, drawn in memory
    // after five seconds of audio: the response curve follows the smoothed
    // cutoff and resonance, which the running program has settled by now.
    auto reference = std::make_unique<MxAudio>(nullptr);
    reference->setSampleRate(48000.0f);
    std::vector<float> left(kFrames, 0.0f), right(kFrames, 0.0f);
    float* buffers[2] = {left.data(), right.data()};
    for (int k = 0; k < 5 * 48000 / kFrames; ++k)
        reference->processReplacing(buffers, buffers, kFrames);
    MxEditor& referenceEditor = static_cast<AEffGUIEditor*>(reference->getEditor())->editor();
    referenceEditor.open(nullptr);
    referenceEditor.idle();
    referenceEditor.getFrame()->draw();

    PixelSurface shown(778, 167);
    int differences = -1;
    for (int waited = 0; differences != 0 && waited < 10000; waited += 100) {
        if (capture(display, child, 778, 167, shown))
            differences = countDifferences(shown, referenceEditor.getFrame()->surface());
        if (differences != 0) sleepMilliseconds(100);
    }
    writePng(shown, dir + "/jack_editor_screenshot.png");
    check(differences == 0, "the window shows the VST 2.4 editor's face (" +
                                std::to_string(differences) + " pixels differ)");
    referenceEditor.close();

    // The window manager's close button.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = top;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, top, False, NoEventMask, &close);
    XSync(display, False);
    XCloseDisplay(display);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "through" && argc == 5) return through(argv[2], std::atoi(argv[3]), argv[4]);
    if (mode == "midi" && argc == 3) return midi(argv[2]);
    if (mode == "buffer-size" && argc == 3) return bufferSize(argv[2]);
    if (mode == "state" && argc == 5) return state(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (mode == "window" && argc == 3) return window(argv[2]);
    std::fprintf(stderr, "usage: see the head of jack_probe.cpp\n");
    return 2;
}
