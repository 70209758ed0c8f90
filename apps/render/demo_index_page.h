// The demo's index.html: a table of contents of the program groups, the
// unprocessed signal, then every program with its settings as the
// plug-in's editor shows them, a player, its spectrogram beside the
// input's and its averaged spectrum over the input's. Axis labels and
// legends are HTML around plain pictures.
#pragma once

#include <string>
#include <vector>

#include "apps/render/vornak_parameter_text.h"

struct DemoProgram {
    int number = 0;
    std::string name;
    std::string fileStem;  // its files: stem + ".png", "-spectrogram.png", audio
    std::vector<ParameterReading> settings;
};

struct DemoPageLayout {
    std::string title;           // the plug-in's name
    std::string audioExtension;  // "flac" or "wav"
    std::string inputStem;       // the unprocessed signal's files
    std::string legendFile;      // the dB colour bar
    double seconds = 0;
    double sampleRate = 0;
    int blockSize = 0;
    std::string settingsNote;  // HTML: ", with Cutoff set to 0.3", or ""
    int spectrogramWidth = 0, spectrogramHeight = 0;
    int spectrumWidth = 0, spectrumHeight = 0;
    int legendWidth = 0;
};

// The anchor of a program group in the page: "group-LP".
std::string groupAnchor(const std::string& word);

std::string demoIndexPage(const DemoPageLayout& layout, const std::vector<DemoProgram>& programs);
