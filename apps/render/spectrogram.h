// A signal's level over time and frequency for the demo page: columns of
// equal time steps across the whole signal, rows of equal steps on a log
// frequency axis from 20 Hz to 20 kHz (or the Nyquist frequency), highest
// first, and its picture on a dB colour scale from 0 dB full scale (light)
// down to -100 dB (black). The axes' labels are the page's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/rgb_image.h"

struct Spectrogram {
    double sampleRate = 0;
    int columns = 0;
    int rows = 0;
    // rows × columns levels in dB, row by row from the top (highest
    // frequency): the power of the column's frame, averaged over the
    // channels, at the loudest bin of the row's band; 0 dB for a
    // full-scale sine, no lower than kSpectrumFloorDb.
    std::vector<double> levelDb;

    double at(int column, int row) const { return levelDb[(size_t)(row * columns + column)]; }
};

// channels: the signal's channels, each the same length. Column c measures a
// Hann-windowed frame centred on the middle of the c-th time step (the
// signal taken as silent outside its length).
Spectrogram measureSpectrogram(const std::vector<std::vector<float>>& channels, double sampleRate,
                               int columns, int rows);

// The centre frequency of a row on the log axis.
double spectrogramRowFrequency(const Spectrogram& spectrogram, int row);

// The colour scale: the colour of a level in dB rounded to 2 dB (below the
// floor as the floor, above 0 dB as 0 dB), darker as the level falls.
uint32_t spectrogramColour(double db);

// One pixel per column and row.
RgbImage drawSpectrogram(const Spectrogram& spectrogram);

// The scale as a vertical bar, 0 dB at the top, the floor at the bottom.
RgbImage drawSpectrogramLegend(int width, int height);
