#include "apps/render/spectrogram.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "apps/render/fft.h"
#include "apps/render/spectrum.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// About 46 ms frames: 2048 samples at 44.1 and 48 kHz, enough to tell the
// low notes apart, short enough for the clicks to stay sharp in time.
int frameSizeFor(double sampleRate) {
    int size = 256;
    while (size < 32768 && size < sampleRate / 24) size *= 2;
    return size;
}

// The scale's colours from the floor (black) up to 0 dB (pale yellow),
// evenly spaced in dB, through violet, red and orange.
constexpr uint32_t kScale[] = {0x000000, 0x120A30, 0x3A0F6E, 0x7A1F82,
                               0xC03A6E, 0xF2684A, 0xFCA72E, 0xFCF5B4};
constexpr int kScaleSteps = (int)(sizeof kScale / sizeof kScale[0]) - 1;

uint32_t mix(uint32_t a, uint32_t b, double t) {
    auto channel = [&](int shift) {
        double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        return (uint32_t)std::lround(va + (vb - va) * t) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// The band's level: its loudest bin where the band spans whole bins (so a
// tone shows at its own level however wide the band), interpolated between
// the two nearest bins where it is narrower than a bin.
double bandLevelDb(const std::vector<double>& power, double binWidth, double low, double high) {
    double maxBin = (double)power.size() - 1;
    double first = std::clamp(low / binWidth, 0.0, maxBin);
    double last = std::clamp(high / binWidth, first, maxBin);
    double level = 0;
    size_t from = (size_t)std::ceil(first), to = (size_t)std::floor(last);
    if (from <= to) {
        for (size_t k = from; k <= to; ++k) level = std::max(level, power[k]);
    } else {
        size_t below = (size_t)first;
        size_t above = std::min(below + 1, power.size() - 1);
        double t = first - (double)below;
        level = power[below] * (1 - t) + power[above] * t;
    }
    if (level <= 0) return kSpectrumFloorDb;
    return std::max(10 * std::log10(level), kSpectrumFloorDb);
}

}  // namespace

Spectrogram measureSpectrogram(const std::vector<std::vector<float>>& channels, double sampleRate,
                               int columns, int rows) {
    Spectrogram result;
    result.sampleRate = sampleRate;
    result.columns = std::max(columns, 0);
    result.rows = std::max(rows, 0);
    result.levelDb.assign((size_t)result.columns * (size_t)result.rows, kSpectrumFloorDb);
    size_t frames = channels.empty() ? 0 : channels[0].size();
    double low = kSpectrumLowHz, high = spectrumHighHz(sampleRate);
    if (frames == 0 || high <= low) return result;

    int fftSize = frameSizeFor(sampleRate);
    size_t n = (size_t)fftSize;
    std::vector<double> window(n);
    double windowSum = 0;
    for (size_t i = 0; i < n; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * kPi * (double)i / (double)n);
        windowSum += window[i];
    }
    double scale = 2.0 / windowSum;  // a full-scale sine: 1 at its bin

    std::vector<double> power(n / 2 + 1);
    double binWidth = sampleRate / fftSize;
    std::vector<std::complex<double>> buffer(n);
    std::vector<double> edges((size_t)result.rows + 1);
    for (int r = 0; r <= result.rows; ++r)
        edges[(size_t)r] = low * std::pow(high / low, 1.0 - (double)r / result.rows);

    for (int c = 0; c < result.columns; ++c) {
        double centre = ((double)c + 0.5) / result.columns * (double)frames;
        long long start = (long long)std::floor(centre) - (long long)(n / 2);
        std::fill(power.begin(), power.end(), 0.0);
        // Two channels at a time as the real and imaginary parts of one
        // transform: |A[k]|² + |B[k]|² = (|Z[k]|² + |Z[n − k]|²) / 2.
        for (size_t first = 0; first < channels.size(); first += 2) {
            const std::vector<float>& a = channels[first];
            const std::vector<float>* b =
                first + 1 < channels.size() ? &channels[first + 1] : nullptr;
            for (size_t i = 0; i < n; ++i) {
                long long at = start + (long long)i;
                double re = 0, im = 0;
                if (at >= 0 && (size_t)at < frames) {
                    re = a[(size_t)at];
                    im = b ? (*b)[(size_t)at] : 0.0;
                    if (!std::isfinite(re)) re = 0;
                    if (!std::isfinite(im)) im = 0;
                }
                buffer[i] = std::complex<double>(re * window[i], im * window[i]);
            }
            fftInPlace(buffer);
            for (size_t k = 0; k <= n / 2; ++k) {
                double sum = std::norm(buffer[k]) + std::norm(buffer[(n - k) % n]);
                power[k] += sum / 2 * scale * scale;
            }
        }
        for (double& p : power) p /= (double)channels.size();
        for (int r = 0; r < result.rows; ++r)
            result.levelDb[(size_t)(r * result.columns + c)] =
                bandLevelDb(power, binWidth, edges[(size_t)r + 1], edges[(size_t)r]);
    }
    return result;
}

double spectrogramRowFrequency(const Spectrogram& spectrogram, int row) {
    double low = kSpectrumLowHz, high = spectrumHighHz(spectrogram.sampleRate);
    return low * std::pow(high / low, 1.0 - ((double)row + 0.5) / spectrogram.rows);
}

uint32_t spectrogramColour(double db) {
    // In 2 dB steps: no visible bands, and flat runs the PNG encoder can
    // shorten (the pictures come out at about two thirds of the size).
    db = std::round(db / 2) * 2;
    double position = std::clamp(1.0 - db / kSpectrumFloorDb, 0.0, 1.0) * kScaleSteps;
    int step = std::min((int)position, kScaleSteps - 1);
    return mix(kScale[step], kScale[step + 1], position - step);
}

RgbImage drawSpectrogram(const Spectrogram& spectrogram) {
    RgbImage image(spectrogram.columns, spectrogram.rows);
    for (int r = 0; r < spectrogram.rows; ++r)
        for (int c = 0; c < spectrogram.columns; ++c)
            image.set(c, r, spectrogramColour(spectrogram.at(c, r)));
    return image;
}

RgbImage drawSpectrogramLegend(int width, int height) {
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y) {
        double db = height > 1 ? (double)y / (height - 1) * kSpectrumFloorDb : 0.0;
        for (int x = 0; x < width; ++x) image.set(x, y, spectrogramColour(db));
    }
    return image;
}
