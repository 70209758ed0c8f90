// Channel buffers for processReplacing, owned by the host: one block of
// inputs and one of outputs with the pointer arrays the plug-in reads.
#pragma once

#include <vector>

#include "formats/vst2/interface/aeffect.h"

class AudioBuffers {
public:
    AudioBuffers(int numInputs, int numOutputs, VstInt32 frames);

    int numInputs() const { return (int)inputs.size(); }
    int numOutputs() const { return (int)outputs.size(); }
    VstInt32 frames() const { return frameCount; }

    float* input(int channel) { return inputs[(size_t)channel].data(); }
    float* output(int channel) { return outputs[(size_t)channel].data(); }
    float** inputPointers() { return inputTable.data(); }
    float** outputPointers() { return outputTable.data(); }

    // Fills every output sample with value: a NaN here shows which samples a
    // plug-in left untouched.
    void fillOutputs(float value);
    // Copies the inputs over the outputs (channel by channel, as far as both
    // exist): the starting point of in-place processing.
    void copyInputsToOutputs();

private:
    VstInt32 frameCount;
    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> outputs;
    std::vector<float*> inputTable;
    std::vector<float*> outputTable;
};
