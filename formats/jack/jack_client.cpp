/*
 * Binds the engine to a JACK client whose life runs open, start, optionally
 * connectToPhysicalPorts, then close. The static callbacks get the object back through the self
 * pointer given at registration. The notification callbacks leave the engine alone: they store a
 * rate, a frame count or a gone flag in relaxed atomics. process picks up the rate at the top of
 * its next cycle, and the main thread reads the other two. Within this class the engine is
 * therefore touched by open before activation and by process after it.
 */
#include "formats/jack/jack_client.h"

#include <jack/midiport.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "engine/engine.h"
#include "formats/jack/jack_midi.h"

namespace {

constexpr char kDefaultClientName[] = "vornak";
constexpr const char* kInputNames[2] = {"in_left", "in_right"};
constexpr const char* kOutputNames[2] = {"out_left", "out_right"};
constexpr char kMidiInputName[] = "midi_in";

// The first ports of type and direction that stand for hardware, null-ended;
// free with jack_free.
const char** physicalPorts(jack_client_t* client, const char* type, unsigned long direction) {
    // The null name pattern matches every port name, so type and flags alone select. Direction is
    // as JACK sees it: a capture port is an output, since it delivers samples into the graph.
    return jack_get_ports(client, nullptr, type, JackPortIsPhysical | direction);
}

// libjack's own lines while the client opens ("Cannot connect to server
// socket ...") would bury the one message that says what to do.
void dropLibraryMessage(const char*) {}
// Afterwards its messages go to stderr, as its default does (a null
// function is not taken back as the default by every libjack).
void printLibraryMessage(const char* text) {
    std::fprintf(stderr, "%s\n", text ? text : "");
}

std::string portName(jack_port_t* port) {
    return jack_port_name(port);
}

}  // namespace

// Keeps a reference, so the engine must outlive the client.
JackClient::JackClient(Engine& engine) : effect(engine) {}

JackClient::~JackClient() {
    close();
}

JackOpenResult JackClient::open(const std::string& name, std::string& message) {
    jack_status_t status{};
    const bool named = !name.empty();
    // JackUseExactName makes a taken name fail the open. Without it JACK picks a free variant,
    // which clientName() then reports.
    const int options = JackNoStartServer | (named ? JackUseExactName : 0);
    jack_set_error_function(dropLibraryMessage);
    client = jack_client_open(named ? name.c_str() : kDefaultClientName, (jack_options_t)options,
                              &status);
    jack_set_error_function(printLibraryMessage);
    if (!client) {
        // The status is a set of bits, hence the masks. This one comes first so that a name clash
        // gets its own message.
        if (status & JackNameNotUnique) {
            message = "the JACK client name \"" + name + "\" is taken";
            return JackOpenResult::failed;
        }
        if (status & (JackServerFailed | JackServerError)) {
            message =
                "no JACK server is running (start one with jackd, qjackctl or "
                "PipeWire; with PipeWire, run the program as `pw-jack vornak-jack`)";
            return JackOpenResult::noServer;
        }
        message = "the JACK server refused the client (status 0x" +
                  std::to_string((unsigned)status) + ")";
        return JackOpenResult::failed;
    }
    // The engine starts at the server's rate, as a host sets the rate before
    // it resumes a plug-in.
    const jack_nframes_t rate = jack_get_sample_rate(client);
    // No callback can run before start activates the client, so the main thread may still change
    // the engine directly here.
    effect.setSampleRate((float)rate);
    effect.reset();
    // Primes the value process compares with. Left at its initial 0, it would be applied as a rate
    // of 0 Hz in the first cycle.
    pendingRate.store((float)rate, std::memory_order_relaxed);
    frames.store(jack_get_buffer_size(client), std::memory_order_relaxed);
    return JackOpenResult::opened;
}

bool JackClient::start(std::string& error) {
    // Needs a successful open. On a later failure the ports registered so far stay in their
    // members, and close unregisters them.
    if (!client) return false;
    for (int c = 0; c < 2; ++c) {
        audioIn[c] =
            jack_port_register(client, kInputNames[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        audioOut[c] = jack_port_register(client, kOutputNames[c], JACK_DEFAULT_AUDIO_TYPE,
                                         JackPortIsOutput, 0);
    }
    midiIn = jack_port_register(client, kMidiInputName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!audioIn[0] || !audioIn[1] || !audioOut[0] || !audioOut[1] || !midiIn) {
        error = "the JACK server refused to register the ports";
        return false;
    }
    // The callbacks are set before jack_activate because JACK does not take them from an active
    // client, and because cycles may begin as soon as it is active.
    if (jack_set_process_callback(client, processCallback, this) != 0 ||
        jack_set_sample_rate_callback(client, sampleRateCallback, this) != 0 ||
        jack_set_buffer_size_callback(client, bufferSizeCallback, this) != 0) {
        error = "the JACK server refused the callbacks";
        return false;
    }
    jack_on_info_shutdown(client, shutdownCallback, this);
    if (jack_activate(client) != 0) {
        error = "the JACK server did not activate the client";
        return false;
    }
    // Lets connectToPhysicalPorts go ahead and tells close that there is something to deactivate.
    active = true;
    return true;
}

void JackClient::connectToPhysicalPorts(std::vector<std::string>& notes) {
    // JACK connects only ports of an active client, so this does nothing before a successful
    // start.
    if (!active) return;
    auto connect = [&](const std::string& from, const std::string& to) {
        // The source port comes first, the destination second. EEXIST means the two are already
        // connected, which is the wanted outcome and earns no note.
        const int result = jack_connect(client, from.c_str(), to.c_str());
        if (result != 0 && result != EEXIST)
            notes.push_back("cannot connect " + from + " to " + to);
    };
    if (const char** capture = physicalPorts(client, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput)) {
        // A single capture port (a guitar's input) feeds both channels.
        connect(capture[0], portName(audioIn[0]));
        // The list ends with a null, so with one port capture[1] is null and capture[0] goes to
        // in_left and in_right alike.
        connect(capture[1] ? capture[1] : capture[0], portName(audioIn[1]));
        jack_free(capture);
    } else {
        notes.push_back("no physical capture port to connect the inputs to");
    }
    if (const char** playback = physicalPorts(client, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput)) {
        connect(portName(audioOut[0]), playback[0]);
        // With a single playback port only out_left is connected; out_right stays free and no note
        // is added.
        if (playback[1]) connect(portName(audioOut[1]), playback[1]);
        jack_free(playback);
    } else {
        notes.push_back("no physical playback port to connect the outputs to");
    }
    if (const char** sources = physicalPorts(client, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput)) {
        connect(sources[0], portName(midiIn));
        jack_free(sources);
    } else {
        notes.push_back("no physical MIDI source to connect the MIDI input to");
    }
}

void JackClient::close() {
    // Makes a second call harmless, so the destructor may follow an explicit close.
    if (!client) return;
    // Deactivating first takes the process callback out of the way before its ports go. Once the
    // server is gone, this and the unregistering are skipped, but the client handle is still
    // closed.
    if (active && !serverGone()) jack_deactivate(client);
    active = false;
    // Entries may be null when start was not called or failed part way.
    jack_port_t* ports[] = {audioIn[0], audioIn[1], audioOut[0], audioOut[1], midiIn};
    if (!serverGone())
        for (jack_port_t* port : ports)
            if (port) jack_port_unregister(client, port);
    audioIn[0] = audioIn[1] = audioOut[0] = audioOut[1] = midiIn = nullptr;
    jack_client_close(client);
    client = nullptr;
}

std::string JackClient::clientName() const {
    return client ? jack_get_client_name(client) : "";
}

unsigned JackClient::sampleRate() const {
    return client ? jack_get_sample_rate(client) : 0;
}

int JackClient::processCallback(jack_nframes_t nframes, void* self) {
    static_cast<JackClient*>(self)->process(nframes);
    // Zero keeps the client in the graph; any other value would make JACK drop it.
    return 0;
}

int JackClient::sampleRateCallback(jack_nframes_t rate, void* self) {
    // Only hands the rate over. Changing the engine from here could collide with a cycle in
    // progress on the process thread.
    static_cast<JackClient*>(self)->pendingRate.store((float)rate, std::memory_order_relaxed);
    return 0;
}

// The engine processes blocks of any length and holds no buffer of the
// host's size: nothing to prepare, only the figure to remember.
int JackClient::bufferSizeCallback(jack_nframes_t nframes, void* self) {
    static_cast<JackClient*>(self)->frames.store(nframes, std::memory_order_relaxed);
    return 0;
}

void JackClient::shutdownCallback(jack_status_t, const char*, void* self) {
    // JACK wants this handler written like a signal handler, so it only raises a flag. The main
    // loop sees it through serverGone() and closes the client on its own thread.
    static_cast<JackClient*>(self)->gone.store(true, std::memory_order_relaxed);
}

void JackClient::process(jack_nframes_t nframes) {
    // A new rate: what a host does in suspend, setSampleRate, resume. The
    // rate the client opened with was set already and changes nothing.
    const float rate = pendingRate.load(std::memory_order_relaxed);
    if (rate != effect.sampleRate()) {
        effect.setSampleRate(rate);
        effect.reset();
    }
    // JACK may move a port's buffer from one cycle to the next, so buffers are fetched anew each
    // time and not kept.
    void* midiBuffer = jack_port_get_buffer(midiIn, nframes);
    const uint32_t eventCount = midiBuffer ? jack_midi_get_event_count(midiBuffer) : 0;
    for (uint32_t i = 0; i < eventCount; ++i) {
        jack_midi_event_t event;
        ShortMidiMessage message;
        // An event that cannot be read, or is not a short message, is skipped and the rest of the
        // cycle's events still count.
        if (jack_midi_event_get(&event, midiBuffer, i) != 0) continue;
        if (!shortMidiMessageOf(event.buffer, event.size, message)) continue;
        // event.time is an unsigned frame offset within the cycle: 37 stays 37. A value of
        // INT32_MAX or more goes to offset 0, so the cast cannot turn it negative.
        const int32_t offset = event.time < (jack_nframes_t)INT32_MAX ? (int32_t)event.time : 0;
        effect.queueMidiMessage(message.status, message.data1, message.data2, offset);
    }
    const float* inputs[2];
    float* outputs[2];
    for (int c = 0; c < 2; ++c) {
        inputs[c] = static_cast<const float*>(jack_port_get_buffer(audioIn[c], nframes));
        outputs[c] = static_cast<float*>(jack_port_get_buffer(audioOut[c], nframes));
    }
    // Runs after the queueing, so the cycle's events are in place before its audio is processed.
    effect.process(inputs, outputs, (int)nframes);
}
