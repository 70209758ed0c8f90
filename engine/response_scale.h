// The scales of the frequency-response display: how a bin's magnitude
// becomes a height in pixels, and which bins a display column reads.
#pragma once

#include <cstdint>

// −78 plus the truncation of 24 · ln m: gain 1 (m = 390.625 after the
// window's scaling of 200000 / 512) gives 65, the middle of the 130-pixel
// view, and each decibel adds about 2.76 pixels. A magnitude of 0 has no
// finite logarithm and NaN no value: both give 0, which draws no bar. An
// infinite magnitude gives a full bar; the limit on the logarithm keeps the
// integer arithmetic defined without changing anything the view can show.
int32_t responseHeightOf(float magnitude);

// Column c reads bin position 1.1 × 1.03^c (bin k is 93.75·k Hz at 48000
// Hz, so about 103 Hz × 1.03^c). Starting at kFirstBinPosition, each column
// multiplies by kColumnStep; positions stay at or below kLastBinPosition so
// that a position and its right neighbour lie inside a 512-entry table.
constexpr float kFirstBinPosition = 1.1f;
constexpr float kColumnStep = 1.03f;
constexpr float kLastBinPosition = 510.0f;

// Column heights between the integer heights of neighbouring bins: for each
// of count columns, binHeights at trunc(x) and trunc(x + 1) weighted by the
// fraction of x. binHeights must hold 512 entries.
void sampleColumns(const int32_t* binHeights, int32_t* columns, int count);
