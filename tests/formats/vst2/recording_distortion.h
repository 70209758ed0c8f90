// A distortion stage that records what the driver asks of it: each control
// tick hands it the drive (setParameter) and the type, and each sub-block
// runs process. Processing itself leaves the samples alone.
#pragma once

#include <vector>

#include "dsp/distortion.h"

struct StageEvent {
    enum Kind { kTick, kProcess } kind;
    int count;          // samples, for kProcess
    const float* left;  // first sample of the stretch, for kProcess
};

class RecordingDistortion : public Distortion {
public:
    void setParameter(int index, float value) override {
        Distortion::setParameter(index, value);
        events.push_back({StageEvent::kTick, 0, nullptr});
    }
    void process(float* left, float*, int count) override {
        events.push_back({StageEvent::kProcess, count, left});
    }

    // Sample positions of the ticks, counting the processed samples from the
    // first recorded event.
    std::vector<long> tickPositions() const {
        std::vector<long> positions;
        long samples = 0;
        for (const StageEvent& e : events) {
            if (e.kind == StageEvent::kTick)
                positions.push_back(samples);
            else
                samples += e.count;
        }
        return positions;
    }

    std::vector<StageEvent> events;
};
