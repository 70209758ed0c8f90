/*
 * Allocates zeroed channel buffers of equal length and the pointer tables over them; negative
 * counts become 0.
 */
#include "host/audio_buffers.h"

#include <algorithm>

AudioBuffers::AudioBuffers(int numInputs, int numOutputs, VstInt32 frames)
    : frameCount(std::max<VstInt32>(frames, 0)),
      inputs((size_t)std::max(numInputs, 0), std::vector<float>((size_t)frameCount)),
      outputs((size_t)std::max(numOutputs, 0), std::vector<float>((size_t)frameCount)) {
    // The tables stay valid because no channel vector is resized after this point.
    for (auto& channel : inputs) inputTable.push_back(channel.data());
    for (auto& channel : outputs) outputTable.push_back(channel.data());
}

void AudioBuffers::fillOutputs(float value) {
    for (auto& channel : outputs) std::fill(channel.begin(), channel.end(), value);
}

void AudioBuffers::copyInputsToOutputs() {
    // With 2 inputs and 1 output only channel 0 is copied; outputs beyond the inputs keep their
    // contents.
    size_t channels = std::min(inputs.size(), outputs.size());
    for (size_t c = 0; c < channels; ++c)
        std::copy(inputs[c].begin(), inputs[c].end(), outputs[c].begin());
}
