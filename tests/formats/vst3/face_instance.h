// One instance of the VST3 face made through its factory as a host makes
// it, set up for 32-bit blocks at 44.1 kHz, active and processing, with a
// block runner that hands it buses of the test's choosing.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "formats/vst3/plugin_factory.h"
#include "formats/vst3/vst3_effect.h"
#include "host/vst3/vst3_host_objects.h"

struct FaceInstance {
    FaceInstance() {
        void* object = nullptr;
        EXPECT_EQ(vornakFactory()->createInstance(vornakClassId().bytes, vst3::kIComponentIid.bytes,
                                                  &object),
                  vst3::kResultOk);
        component = static_cast<vst3::IComponent*>(object);
        component->initialize(nullptr);
        component->queryInterface(vst3::kIAudioProcessorIid.bytes, &object);
        processor = static_cast<vst3::IAudioProcessor*>(object);
        component->queryInterface(vst3::kIEditControllerIid.bytes, &object);
        controller = static_cast<vst3::IEditController*>(object);
        start();
    }
    ~FaceInstance() {
        processor->setProcessing(0);
        component->setActive(0);
        controller->release();
        processor->release();
        component->terminate();
        component->release();
    }
    FaceInstance(const FaceInstance&) = delete;
    FaceInstance& operator=(const FaceInstance&) = delete;

    // What a host does before playing: the setup, then active and processing.
    void start() {
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 4096, 44100.0};
        EXPECT_EQ(processor->setupProcessing(setup), vst3::kResultOk);
        component->setActive(1);
        processor->setProcessing(1);
    }
    void stop() {
        processor->setProcessing(0);
        component->setActive(0);
    }

    Vst3Effect& effect() { return *static_cast<Vst3Effect*>(component); }
    Engine& engine() { return effect().engine(); }

    // One block of frames with the given buses (null: none of that side).
    vst3::tresult process(int32_t frames, vst3::AudioBusBuffers* input, int32_t inputCount,
                          vst3::AudioBusBuffers* output, int32_t outputCount,
                          vst3::IParameterChanges* changes = nullptr) {
        vst3::ProcessData data{};
        data.symbolicSampleSize = vst3::kSample32;
        data.numSamples = frames;
        data.numInputs = inputCount;
        data.numOutputs = outputCount;
        data.inputs = input;
        data.outputs = output;
        data.inputParameterChanges = changes;
        data.outputParameterChanges = &reported;
        return processor->process(data);
    }

    // A stereo block in place: left and right hold the input and get the
    // output.
    void processStereo(std::vector<float>& left, std::vector<float>& right,
                       vst3::IParameterChanges* changes = nullptr) {
        float* channels[2] = {left.data(), right.data()};
        vst3::AudioBusBuffers bus{};
        bus.numChannels = 2;
        bus.channelBuffers32 = channels;
        EXPECT_EQ(process((int32_t)left.size(), &bus, 1, &bus, 1, changes), vst3::kResultOk);
    }

    vst3::IComponent* component = nullptr;
    vst3::IAudioProcessor* processor = nullptr;
    vst3::IEditController* controller = nullptr;
    HostParameterChanges reported;
};
