// The distortion stage: nine characteristics under one Drive control, run
// per sample on both channels in place. The effect creates one and hands it
// drive and type at every control tick.
#pragma once

constexpr int kDistortionTypeCount = 9;
extern const char distortionTypeNames[kDistortionTypeCount][32];

class Distortion {
public:
    Distortion();
    virtual ~Distortion() = default;

    virtual void reset();
    virtual void setSampleRate(float sampleRate);
    virtual void setType(int newType);
    virtual void setParameter(int index, float value);
    virtual void getParameterName(int index, char* text);
    virtual void process(float* left, float* right, int count);

    float drive;
    float rate;
    int type;         // 0..8; anything else means no processing
    float memory[2];  // per-channel smoothing memory: left, right
};
