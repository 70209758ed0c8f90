/*
 * Renders a test signal through each program of a plug-in and leaves a folder with a WAV and a
 * spectrum PNG per program, plus an HTML page showing them side by side. renderDemo drives it: it
 * writes the unprocessed signal first, then gives each program a session of its own, sends the
 * signal through in blocks and saves the result. Every row is gathered as a DemoEntry, and
 * indexPage turns the list into the page at the end. The first failure prints its reason and stops
 * the run, leaving the files written so far in place.
 */
#include "host/render/demo_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "common/png_encoder.h"
#include "host/render/audio_file.h"
#include "host/render/block_renderer.h"
#include "host/render/demo_signal.h"
#include "host/render/file_names.h"
#include "host/render/progress_bar.h"
#include "host/render/render_status.h"
#include "host/render/session_setup.h"
#include "host/render/spectrum.h"

namespace {

constexpr double kDefaultDemoRate = 44100;

struct ParameterText {
    std::string name, display, label;
};

struct DemoEntry {
    int number = -1;  // -1: the unprocessed signal
    std::string name;
    std::string fileStem;
    std::vector<ParameterText> parameters;
};

using Channels = std::vector<std::vector<float>>;

// Takes the length from the first channel, so the others must be at least as long. In stereo,
// frame 3 of the second channel lands at 3 * 2 + 1 = 7.
std::vector<float> interleaved(const Channels& channels) {
    size_t frames = channels.empty() ? 0 : channels[0].size();
    std::vector<float> samples(frames * channels.size());
    for (size_t c = 0; c < channels.size(); ++c)
        for (size_t i = 0; i < frames; ++i) samples[i * channels.size() + c] = channels[c][i];
    return samples;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int channels, int rate,
              std::string& error) {
    auto writer = createAudioFile(path, AudioContainer::Wav, channels, rate, error);
    if (!writer) return false;
    // The writer counts frames, while samples holds one float per channel and frame, hence the
    // division; channels must not be 0.
    if (!writer->write(samples.data(), (int64_t)(samples.size() / (size_t)channels))) {
        error = "cannot write '" + path + "'";
        return false;
    }
    // Finished explicitly because closing can still fail, and only finish() reports that.
    return writer->finish(error);
}

// The signal through the session in blocks; one channel per plug-in output.
Channels renderSignal(PluginSession& session, const std::vector<float>& input, int inputChannels,
                      int32_t blockSize) {
    BlockRenderer renderer(session, blockSize, {});
    int outputs = session.numOutputs();
    int64_t frames = (int64_t)(input.size() / (size_t)inputChannels);
    // Sized to the whole input and zeroed beforehand, so if process() gives up early the rest is
    // silence and the length still matches the input.
    Channels out((size_t)outputs, std::vector<float>((size_t)frames));
    std::vector<float> block((size_t)blockSize * (size_t)outputs);
    // The loop relies on process() moving position() forward by the frames it was given.
    while (renderer.position() < frames) {
        int64_t start = renderer.position();
        // The last block is usually shorter: 220500 frames in blocks of 512 make 430 full blocks
        // and one of 340.
        int32_t count = (int32_t)std::min<int64_t>(blockSize, frames - start);
        if (!renderer.process(&input[(size_t)start * (size_t)inputChannels], inputChannels, count,
                              block.data()))
            break;
        for (int c = 0; c < outputs; ++c)
            for (int32_t i = 0; i < count; ++i)
                out[(size_t)c][(size_t)(start + i)] =
                    block[(size_t)i * (size_t)outputs + (size_t)c];
    }
    return out;
}

// settings goes into the page as it is, so the caller must have escaped any names in it; title,
// program names and parameter texts are escaped here. The sounds and pictures are linked by bare
// file name, so the page has to lie in the same folder.
std::string indexPage(const std::string& title, const std::vector<DemoEntry>& entries,
                      double seconds, double rate, int blockSize, const std::string& settings) {
    std::ostringstream page;
    char summary[160];
    std::snprintf(summary, sizeof summary, "%.2f s at %.0f Hz, stereo", seconds, rate);
    page
        << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>" << htmlEscaped(title) << ": every program</title>\n"
        << "<style>\n"
           "body { font-family: sans-serif; margin: 1.5em; background: #f4f4f0; color: #202020; }\n"
           "table { border-collapse: collapse; }\n"
           "td, th { border-bottom: 1px solid #ccc; padding: 4px 10px; vertical-align: middle; "
           "text-align: left; }\n"
           "td.params { font-size: 85%; font-family: monospace; white-space: pre; }\n"
           "img { display: block; }\n"
           "</style>\n</head>\n<body>\n"
        << "<h1>" << htmlEscaped(title) << ": every program</h1>\n"
        << "<p>The built-in test signal (" << summary
        << ": clicks and thumps throughout, a sawtooth chord, a noise sweep) rendered by "
           "vornak-render through each program, in blocks of "
        << blockSize << " frames" << settings << ". Each spectrum is the averaged magnitude "
        << "from 20 Hz to " << (int)spectrumHighHz(rate)
        << " Hz on a logarithmic axis (brighter lines at 100 Hz, 1 kHz and 10 kHz), 0 to "
           "&minus;100 dB full scale with a line every 20 dB; the grey line is the "
           "unprocessed signal. Parameters without a name are not listed.</p>\n"
        << "<table>\n<tr><th>#</th><th>Program</th><th>Parameters</th><th>Listen</th>"
           "<th>Spectrum</th></tr>\n";
    for (const DemoEntry& entry : entries) {
        page << "<tr><td>"
             << (entry.number < 0 ? std::string("&ndash;") : std::to_string(entry.number))
             << "</td><td>" << htmlEscaped(entry.name) << "</td><td class=\"params\">";
        // The newline goes before every listed parameter but the first, and a skipped one must not
        // count as the first. The params cells use "white-space: pre", which turns these newlines
        // into visible line breaks.
        bool first = true;
        for (const ParameterText& parameter : entry.parameters) {
            if (parameter.name.empty() || parameter.name == "-") continue;
            page << (first ? "" : "\n") << htmlEscaped(parameter.name) << " "
                 << htmlEscaped(parameter.display);
            // "-" is how plug-ins say "no unit".
            if (!parameter.label.empty() && parameter.label != "-")
                page << " " << htmlEscaped(parameter.label);
            first = false;
        }
        // fileStem is inserted without escaping, so it must hold only characters that can stand in
        // an HTML attribute and a URL.
        page << "</td><td><audio controls preload=\"none\" src=\"" << entry.fileStem
             << ".wav\"></audio></td><td><img src=\"" << entry.fileStem
             << ".png\" width=\"360\" height=\"140\" alt=\"spectrum of " << htmlEscaped(entry.name)
             << "\"></td></tr>\n";
    }
    page << "</table>\n</body>\n</html>\n";
    return page.str();
}

}  // namespace

int renderDemo(const CommandLine& line, const std::string& pluginPath) {
    std::string error;
    std::error_code fileError;
    std::filesystem::create_directories(line.demoDir, fileError);
    // create_directories reports no error for a folder that already exists; the second test makes
    // sure that what is there really is a folder.
    if (fileError || !std::filesystem::is_directory(line.demoDir, fileError)) {
        printError("cannot create the folder '" + line.demoDir + "'" +
                   (fileError ? ": " + fileError.message() : std::string()));
        return kExitBadInput;
    }
    std::filesystem::path folder(line.demoDir);

    // Used only for the program names and the title; no audio goes through it.
    PluginSession probe;
    if (!probe.load(pluginPath, error)) {
        printError(error);
        return kExitBadInput;
    }
    std::vector<std::string> names = probe.programNames();
    std::string title = probe.host().getEffectName().value_or("");
    // Falls back from the effect name to the product string and then to the file name without its
    // extension: "echo.so" gives "echo".
    if (title.empty()) title = probe.host().getProductString().value_or("");
    if (title.empty()) title = std::filesystem::path(pluginPath).stem().string();

    double rate = line.sampleRate.value_or(kDefaultDemoRate);
    // The file holds a whole number of Hz, while the signal, the plug-in and the spectrum keep the
    // rate as given: 44100.5 is written as 44101.
    int fileRate = (int)std::lround(rate);
    Channels signal = demoSignal(rate, line.demoSeconds);
    std::vector<float> input = interleaved(signal);
    // Kept for the whole run, since every program's picture draws it as the reference line.
    Spectrum inputSpectrum = averagedSpectrum(signal, rate);

    std::vector<DemoEntry> entries;
    DemoEntry dry;
    dry.name = "input (unprocessed)";
    dry.fileStem = "input";
    entries.push_back(dry);
    if (!writeWav((folder / "input.wav").string(), input, 2, fileRate, error) ||
        !writePngFile((folder / "input.png").string(), drawSpectrum(inputSpectrum, nullptr),
                      PngCompression::runsAndRows, error)) {
        printError(error);
        return kExitBadInput;
    }

    // A plug-in without programs is rendered once, as it starts.
    int count = names.empty() ? 1 : (int)names.size();
    // Wide enough for the highest number, count - 1, and at least 2: 8 programs give 2 digits, 128
    // programs (up to 127) give 3.
    int digits = std::max(2, (int)std::to_string(count - 1).size());
    ProgressBar progress("programs", count, true);
    for (int program = 0; program < count; ++program) {
        // A new session each time, so that a program does not start with the echoes or parameter
        // changes of the one before.
        PluginSession session;
        if (!session.load(pluginPath, error)) {
            printError(error);
            return kExitBadInput;
        }
        session.start((float)rate, line.blockSize);
        if (!names.empty()) session.host().setProgram(program);
        // Has to follow setProgram, since selecting a program normally replaces the parameter
        // values and would undo the settings.
        if (!applyParameterSettings(session, line, error)) {
            printError(error);
            return kExitBadInput;
        }
        DemoEntry entry;
        entry.number = program;
        entry.name = names.empty() ? std::string("current settings") : names[(size_t)program];
        entry.fileStem = numberedFileName(program, digits, entry.name);
        // Read after the program and settings are in place, so the page shows the values the sound
        // was rendered with.
        for (int i = 0; i < session.numParameters(); ++i)
            entry.parameters.push_back({session.host().getParameterName(i),
                                        session.host().getParameterDisplay(i),
                                        session.host().getParameterLabel(i)});

        Channels output = renderSignal(session, input, 2, line.blockSize);
        // Switches the plug-in off after its last block, before the session goes at the end of
        // this pass.
        session.host().mainsChanged(false);
        if (!writeWav((folder / (entry.fileStem + ".wav")).string(), interleaved(output),
                      session.numOutputs(), fileRate, error) ||
            !writePngFile((folder / (entry.fileStem + ".png")).string(),
                          drawSpectrum(averagedSpectrum(output, rate), &inputSpectrum),
                          PngCompression::runsAndRows, error)) {
            printError(error);
            return kExitBadInput;
        }
        entries.push_back(entry);
        progress.update(program + 1);
    }
    progress.finish();

    std::string settings;
    for (const ParameterAssignment& setting : line.settings) {
        char value[32];
        // %g keeps six significant digits, which hides float rounding: 0.7f is 0.699999988 as a
        // double but prints as 0.7.
        std::snprintf(value, sizeof value, "%g", (double)setting.value);
        // Builds a phrase to follow "frames" in the page: Gain=0.5 and Mix=1 give ", with Gain set
        // to 0.5, Mix set to 1". Without settings it stays empty.
        settings +=
            (settings.empty() ? ", with " : ", ") + htmlEscaped(setting.name) + " set to " + value;
    }
    std::string indexPath = (folder / "index.html").string();
    std::ofstream index(indexPath, std::ios::binary);
    index << indexPage(title, entries, line.demoSeconds, rate, line.blockSize, settings);
    // Closed before the test, because buffered text may reach the disk only now, and a full disk
    // would show up only here.
    index.close();
    if (!index) {
        printError("cannot write '" + indexPath + "'");
        return kExitBadInput;
    }
    std::printf("%d program%s rendered into %s; open %s\n", count, count == 1 ? "" : "s",
                line.demoDir.c_str(), indexPath.c_str());
    return kExitOk;
}
