/*
 * Plays one case through a freshly loaded plug-in and digests what comes out. The host is set up
 * first, with rate and block size given before mainsChanged(true), then the program or parameters,
 * then the signal block by block. Each block's output goes straight into the digest, so no
 * complete render is kept. A failure returns early with error filled in and ok still false.
 */
#include "tests/golden/golden_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/plugin_host.h"

void GoldenDigest::addWord(uint32_t bits) {
    for (int byte = 0; byte < 4; ++byte) {
        // Shifting takes the bytes by value, so the checksum does not depend on the machine's byte
        // order.
        hash ^= (bits >> (8 * byte)) & 0xffu;
        hash *= 1099511628211ull;
    }
}

void GoldenDigest::add(const float* left, const float* right, int count) {
    for (int i = 0; i < count; ++i) {
        for (float x : {left[i], right[i]}) {
            uint32_t bits;
            // The bits are hashed, not the value: 0.0 and -0.0 compare equal but give different
            // checksums.
            std::memcpy(&bits, &x, sizeof bits);
            addWord(bits);
            sumOfSquares += (double)x * (double)x;
            double magnitude = std::fabs((double)x);
            // A NaN fails every comparison, so it needs its own test to get in; once stored, no
            // ordinary magnitude replaces it.
            if (magnitude > peakMagnitude || std::isnan(magnitude)) peakMagnitude = magnitude;
        }
        samples += 2;
    }
}

double GoldenDigest::rms() const {
    return samples > 0 ? std::sqrt(sumOfSquares / (double)samples) : 0.0;
}

GoldenResult renderGoldenCase(const std::string& pluginPath, const GoldenCase& c,
                              const GoldenSignal& signal) {
    GoldenResult result;
    PluginHost host;
    if (!host.load(pluginPath)) {
        result.error = "cannot load " + pluginPath + ": " + host.error();
        return result;
    }
    host.open();
    host.setSampleRate(c.sampleRate);
    host.setBlockSize(c.blockSize);
    host.mainsChanged(true);
    if (c.program >= 0) {
        host.setProgram(c.program);
    } else {
        host.setProgram(0);
        for (int i = 0; i < (int)c.params.size(); ++i) host.setParameter(i, c.params[(size_t)i]);
    }

    AudioBuffers buffers(2, 2, c.blockSize);
    size_t nextChange = 0;
    // The block size must be above 0, or start would never advance.
    for (int start = 0; start < signal.frames(); start += c.blockSize) {
        // Changes must be sorted by frame, since a later one at the front holds back those behind
        // it. With blocks of 512, a change at frame 22050 takes effect at 22528.
        while (nextChange < c.changes.size() && c.changes[nextChange].frame <= start) {
            host.setParameter(c.changes[nextChange].index, c.changes[nextChange].value);
            ++nextChange;
        }
        // The last block may be short: 88200 frames in blocks of 512 leave 136.
        int n = std::min(c.blockSize, signal.frames() - start);
        std::copy_n(signal.left.data() + start, n, buffers.input(0));
        std::copy_n(signal.right.data() + start, n, buffers.input(1));
        bool processed = c.inPlace ? host.processReplacingInPlace(buffers, n)
                                   : host.processReplacing(buffers, n);
        if (!processed) {
            result.error = "processReplacing refused";
            return result;
        }
        result.digest.add(buffers.output(0), buffers.output(1), n);
    }
    host.mainsChanged(false);
    result.ok = true;
    return result;
}
