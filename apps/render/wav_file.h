// The built-in WAV codec: RIFF WAVE files with 16-, 24- or 32-bit PCM or
// 32-bit float samples (plain or WAVE_FORMAT_EXTENSIBLE headers), mono or
// stereo. Every size read from a file is checked against the file's real
// length, so a damaged header gives an error or a shorter data stretch,
// never a read past the end. Writes 16-, 24- and 32-bit PCM and 32-bit
// float files.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "apps/render/audio_file.h"

std::unique_ptr<AudioFileReader> openWavFile(const std::string& path, std::string& error);
// A 32-bit float file.
std::unique_ptr<AudioFileWriter> createWavFile(const std::string& path, int channels,
                                               int sampleRate, std::string& error);
std::unique_ptr<AudioFileWriter> createWavFile(const std::string& path, SampleFormat format,
                                               int channels, int sampleRate, std::string& error);
