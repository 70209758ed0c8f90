/*
 * Turns blocks of samples into an averaged power spectrum and paints it on logarithmic frequency
 * and dB axes. averagedSpectrum fills a Spectrum from windowed FFT frames; drawSpectrum then asks
 * spectrumLevelDb for one level per pixel column. Bin positions come from each Spectrum's own rate
 * and FFT size, so a reference may differ in both from the main spectrum, whose rate alone sets
 * the axis.
 */
#include "apps/render/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "apps/render/fft.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Equal steps of x multiply the frequency by equal factors: from 20 to 20000 Hz, x = 0.5 gives
// about 632 Hz. An x above 1 continues past high.
double frequencyAt(double x, double low, double high) {
    return low * std::pow(high / low, x);
}

// Mixes each 8-bit channel separately, from a at t = 0 to b at t = 1; a t outside that range could
// spill into the neighbouring channel.
uint32_t blend(uint32_t a, uint32_t b, double t) {
    auto channel = [&](int shift) {
        double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        return (uint32_t)std::lround(va + (vb - va) * t) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace

Spectrum averagedSpectrum(const std::vector<std::vector<float>>& channels, double sampleRate,
                          int fftSize) {
    Spectrum spectrum;
    spectrum.sampleRate = sampleRate;
    spectrum.fftSize = fftSize;
    spectrum.power.assign((size_t)fftSize / 2 + 1, 0.0);

    std::vector<double> window((size_t)fftSize);
    double windowSum = 0;
    for (int i = 0; i < fftSize; ++i) {
        // A Hann window with period fftSize, not fftSize - 1. For 4096 points it sums to 2048,
        // which makes scale 1/1024.
        window[(size_t)i] = 0.5 - 0.5 * std::cos(2 * kPi * i / fftSize);
        windowSum += window[(size_t)i];
    }
    // |X| of a full-scale sine is windowSum / 2 at its bin.
    double scale = 2.0 / windowSum;

    size_t frames = 0;
    std::vector<std::complex<double>> buffer((size_t)fftSize);
    for (const auto& samples : channels) {
        // Half-overlapping frames; a signal shorter than one frame is padded with zeros.
        size_t hop = (size_t)fftSize / 2;
        // The start == 0 test gives even an empty channel one frame. With 10000 samples and 4096
        // points the frames start at 0, 2048 and 4096; samples past the last whole frame are not
        // used.
        for (size_t start = 0; start == 0 || start + (size_t)fftSize <= samples.size();
             start += hop) {
            for (size_t i = 0; i < (size_t)fftSize; ++i) {
                double value = start + i < samples.size() ? samples[start + i] : 0.0;
                // One NaN or infinity would spread through the transform into the bins and stay in
                // their sums.
                if (!std::isfinite(value)) value = 0;
                buffer[i] = window[i] * value;
            }
            fftInPlace(buffer);
            // The input is real, so the bins above fftSize / 2 mirror these and are not stored.
            // Squared magnitudes are summed, which makes the result a mean of power, not of
            // amplitude.
            for (size_t k = 0; k < spectrum.power.size(); ++k)
                spectrum.power[k] += std::norm(buffer[k] * scale);
            ++frames;
        }
    }
    if (frames > 0)
        for (double& p : spectrum.power) p /= (double)frames;
    return spectrum;
}

double spectrumLevelDb(const Spectrum& spectrum, double frequency, double nextFrequency) {
    if (spectrum.power.empty() || spectrum.sampleRate <= 0) return kSpectrumFloorDb;
    double binWidth = spectrum.sampleRate / spectrum.fftSize;
    double first = frequency / binWidth, last = nextFrequency / binWidth;
    double maxBin = (double)spectrum.power.size() - 1;
    // Frequencies past the last bin read that bin's level, and a nextFrequency below frequency
    // collapses to a single point.
    first = std::clamp(first, 0.0, maxBin);
    last = std::clamp(last, first, maxBin);
    double power;
    // A span of at least one bin contains a whole bin number, so the count below is at least 1:
    // 10.4 to 11.4 averages bin 11 alone.
    if (last - first >= 1) {
        power = 0;
        size_t from = (size_t)std::ceil(first), to = (size_t)std::floor(last);
        for (size_t k = from; k <= to; ++k) power += spectrum.power[k];
        power /= (double)(to - from + 1);
    } else {
        // At 44100 Hz and 4096 points a bin is about 10.77 Hz wide, so 20 Hz falls at 1.86 and
        // takes 14% of bin 1 and 86% of bin 2.
        size_t below = (size_t)first;
        size_t above = std::min(below + 1, spectrum.power.size() - 1);
        double t = first - (double)below;
        power = spectrum.power[below] * (1 - t) + spectrum.power[above] * t;
    }
    if (power <= 0) return kSpectrumFloorDb;
    return std::max(10 * std::log10(power), kSpectrumFloorDb);
}

double spectrumHighHz(double sampleRate) {
    return std::min(20000.0, sampleRate / 2);
}

RgbImage drawSpectrum(const Spectrum& spectrum, const Spectrum* reference, int width, int height) {
    const uint32_t background = 0x101820, gridMinor = 0x1C2834, gridMajor = 0x2E4050,
                   curve = kSpectrumCurveColour, fill = 0x1E5A78,
                   referenceLine = kSpectrumReferenceColour;
    RgbImage image(width, height, background);
    double low = kSpectrumLowHz, high = spectrumHighHz(spectrum.sampleRate);
    // A rate of 40 Hz or less leaves no axis, and the logarithm of high / low could not be divided
    // by.
    if (high <= low) return image;

    auto columnOf = [&](double frequency) {
        // The inverse of frequencyAt: at width 360 and a 20 kHz top, 1000 Hz lands in column 203.
        return (int)std::lround(std::log(frequency / low) / std::log(high / low) * (width - 1));
    };
    auto rowOf = [&](double db) { return (int)std::lround(db / kSpectrumFloorDb * (height - 1)); };
    // Starting at 10 brings in the lines from 30 to 90 Hz, although 10 Hz itself lies left of the
    // axis.
    for (double decade = 10; decade < high; decade *= 10)
        for (int multiple = 1; multiple < 10; ++multiple) {
            double frequency = decade * multiple;
            if (frequency <= low || frequency >= high) continue;
            int x = columnOf(frequency);
            for (int y = 0; y < height; ++y) image.set(x, y, multiple == 1 ? gridMajor : gridMinor);
        }
    for (double db = -20; db > kSpectrumFloorDb; db -= 20) {
        int y = rowOf(db);
        for (int x = 0; x < width; ++x) image.set(x, y, gridMajor);
    }

    auto levels = [&](const Spectrum& s) {
        std::vector<int> rows((size_t)width);
        for (int x = 0; x < width; ++x) {
            double f0 = frequencyAt((double)x / (width - 1), low, high);
            // Each column reaches to the start of the next, so narrow peaks between columns at
            // high frequencies still count in the mean.
            double f1 = frequencyAt((double)(x + 1) / (width - 1), low, high);
            rows[(size_t)x] = rowOf(spectrumLevelDb(s, f0, f1));
        }
        return rows;
    };
    std::vector<int> rows = levels(spectrum);
    for (int x = 0; x < width; ++x) {
        int top = rows[(size_t)x];
        // The existing pixel keeps a 35% share, so the grid shows through the fill.
        for (int y = top + 1; y < height; ++y) image.set(x, y, blend(fill, image.at(x, y), 0.35));
        // A continuous line: join each column to the next one's level.
        int next = x + 1 < width ? rows[(size_t)x + 1] : top;
        for (int y = std::min(top, next); y <= std::max(top, next); ++y) image.set(x, y, curve);
    }
    if (reference) {
        // A solid two-pixel line, joined column to column like the curve, in
        // a colour that stands apart from the curve and its fill; the curve
        // is drawn over it again so that both show where they meet.
        std::vector<int> referenceRows = levels(*reference);
        for (int x = 0; x < width; ++x) {
            int top = referenceRows[(size_t)x];
            int next = x + 1 < width ? referenceRows[(size_t)x + 1] : top;
            // The extra row gives the second pixel of thickness; at the floor level it would fall
            // below the image.
            for (int y = std::min(top, next); y <= std::max(top, next) + 1; ++y)
                if (y < height) image.set(x, y, referenceLine);
        }
        for (int x = 0; x < width; ++x) {
            int top = rows[(size_t)x];
            int next = x + 1 < width ? rows[(size_t)x + 1] : top;
            for (int y = std::min(top, next); y <= std::max(top, next); ++y) image.set(x, y, curve);
        }
    }
    return image;
}
