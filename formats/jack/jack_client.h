// The JACK side of the standalone program: one client with two audio
// inputs, two audio outputs and a MIDI input, running the engine in JACK's
// process callback at JACK's rate and buffer size.
//
// Every cycle: a pending sample-rate change is applied (Engine::setSampleRate
// and reset, what a host does between suspend and resume), the cycle's MIDI
// events are queued with their frame offsets, then the engine processes the
// cycle's frames from the inputs into the outputs. That is the VST 2.4
// face's order too (effProcessEvents, then processReplacing), so for the same
// input, program and block size the output bits are those of the VST 2.4
// plug-in. The callback allocates nothing, takes no lock and makes no system
// call; JACK's own buffer and MIDI calls are made for its process callbacks.
//
// Threads: open, start, connect and close on the main thread; the callbacks
// on JACK's threads.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <string>
#include <vector>

class Engine;

enum class JackOpenResult { opened, noServer, failed };

class JackClient {
public:
    explicit JackClient(Engine& engine);
    ~JackClient();
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    // Opens the client on a running server (never starts one). An empty name
    // asks for "vornak", which JACK numbers when taken; a given name must be
    // free. Sets the engine's sample rate to the server's.
    JackOpenResult open(const std::string& name, std::string& message);
    // Registers the ports and the callbacks and activates the client.
    bool start(std::string& error);
    // --connect: inputs from the first physical capture ports (one port
    // feeds both inputs), outputs to the first playback ports, MIDI from the
    // first physical MIDI source. notes tells what could not be connected.
    void connectToPhysicalPorts(std::vector<std::string>& notes);
    // Deactivates, unregisters the ports and closes the client; the audio
    // thread has left the engine when it returns.
    void close();

    // The server stopped or threw the client out.
    bool serverGone() const { return gone.load(std::memory_order_relaxed); }
    std::string clientName() const;
    unsigned sampleRate() const;
    unsigned bufferFrames() const { return frames.load(std::memory_order_relaxed); }

private:
    static int processCallback(jack_nframes_t nframes, void* self);
    static int sampleRateCallback(jack_nframes_t rate, void* self);
    static int bufferSizeCallback(jack_nframes_t nframes, void* self);
    static void shutdownCallback(jack_status_t code, const char* reason, void* self);
    void process(jack_nframes_t nframes);

    Engine& effect;
    jack_client_t* client = nullptr;
    jack_port_t* audioIn[2] = {nullptr, nullptr};
    jack_port_t* audioOut[2] = {nullptr, nullptr};
    jack_port_t* midiIn = nullptr;
    bool active = false;
    // Written by JACK's notification thread, applied by the process thread.
    std::atomic<float> pendingRate{0.0f};
    std::atomic<unsigned> frames{0};
    std::atomic<bool> gone{false};
};
