/*
 * Runs the demo from folder to finished page. A first session answers questions about the plug-in,
 * the test signal is made once, and its files and the legend are written. Then each program gets a
 * session of its own, is rendered block by block, and has its sound and two pictures written
 * before the next one starts. index.html comes last, from the DemoProgram entries gathered on the
 * way. A failure to load, set up or write prints a message and returns kExitBadInput at once,
 * leaving earlier files in the folder.
 */
#include "apps/render/demo_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "apps/render/audio_file.h"
#include "apps/render/block_renderer.h"
#include "apps/render/demo_index_page.h"
#include "apps/render/demo_signal.h"
#include "apps/render/file_names.h"
#include "apps/render/progress_bar.h"
#include "apps/render/render_status.h"
#include "apps/render/session_setup.h"
#include "apps/render/spectrogram.h"
#include "apps/render/spectrum.h"
#include "apps/render/vornak_parameter_text.h"
#include "common/png_encoder.h"

namespace {

constexpr double kDefaultDemoRate = 44100;

// The pictures' sizes in pixels, as the page shows them.
constexpr int kSpectrogramWidth = 320, kSpectrogramHeight = 150;
constexpr int kSpectrumWidth = 320, kSpectrumHeight = 150;
constexpr int kLegendWidth = 12;

using Channels = std::vector<std::vector<float>>;

// Sample i of channel c goes to i * channels + c, so with two channels, frame 3 of the second
// lands at 7. The first channel's length is used throughout, so the others must be at least as
// long; no channels give an empty result.
std::vector<float> interleaved(const Channels& channels) {
    size_t frames = channels.empty() ? 0 : channels[0].size();
    std::vector<float> samples(frames * channels.size());
    for (size_t c = 0; c < channels.size(); ++c)
        for (size_t i = 0; i < frames; ++i) samples[i * channels.size() + c] = channels[c][i];
    return samples;
}

// The signal through the session in blocks; one channel per plug-in output.
Channels renderSignal(PluginSession& session, const std::vector<float>& input, int inputChannels,
                      int32_t blockSize) {
    BlockRenderer renderer(session, blockSize, {});
    int outputs = session.numOutputs();
    int64_t frames = (int64_t)(input.size() / (size_t)inputChannels);
    Channels out((size_t)outputs, std::vector<float>((size_t)frames));
    std::vector<float> block((size_t)blockSize * (size_t)outputs);
    while (renderer.position() < frames) {
        int64_t start = renderer.position();
        // The last block takes what is left: 1000 frames in blocks of 512 run as 512 and 488.
        int32_t count = (int32_t)std::min<int64_t>(blockSize, frames - start);
        // process has to move position() on, since the loop condition depends on it. When it
        // returns false, the remaining frames keep the zeros out was made with, and out still has
        // the input's length.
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

// Samples rounded to 16-bit steps. The FLAC writer stores 24 bits; with
// the lowest eight of every sample zero the encoder drops them (FLAC's
// "wasted bits"), so the files are the size of 16-bit ones, which is
// plenty for listening.
void quantizeTo16Bits(std::vector<float>& samples) {
    // Values that are not finite become 0. The upper limit is one step below 1, the largest 16-bit
    // value: 1.0 ends as 32767 / 32768, while 0.5 stays exactly 16384 / 32768.
    for (float& sample : samples) {
        double value =
            std::isfinite(sample) ? std::clamp((double)sample, -1.0, 32767.0 / 32768) : 0.0;
        sample = (float)(std::round(value * 32768) / 32768);
    }
}

// What the page lists for a program: Vornak's settings as its editor reads
// them, any other plug-in's named parameters as the plug-in describes them.
std::vector<ParameterReading> programSettings(PluginSession& session, bool isVornak) {
    // The values are read from the live session, so the caller must select the program and apply
    // the command-line settings first.
    std::vector<ParameterReading> settings;
    if (isVornak) {
        std::vector<float> values;
        for (int i = 0; i < session.numParameters(); ++i)
            values.push_back(session.instance().parameter(i));
        return vornakParameterReadings(values);
    }
    for (int i = 0; i < session.numParameters(); ++i) {
        std::string name = session.instance().parameterName(i);
        // Parameters without a real name are skipped, so the list can be shorter than
        // numParameters().
        if (name.empty() || name == "-") continue;
        std::string text = session.instance().parameterDisplay(i);
        std::string label = session.instance().parameterLabel(i);
        // "-" is how plug-ins say "no unit".
        if (!label.empty() && label != "-") text += " " + label;
        settings.push_back({name, text});
    }
    return settings;
}

// The audio file, the averaged spectrum over reference (when given) and the
// spectrogram of one signal, named after stem.
bool writeSignalFiles(const std::filesystem::path& folder, const std::string& stem,
                      const Channels& signal, int fileRate, double rate, AudioContainer container,
                      const std::string& extension, const Spectrum* reference, std::string& error) {
    std::string audioPath = (folder / (stem + "." + extension)).string();
    auto writer = createAudioFile(audioPath, container, (int)signal.size(), fileRate, error);
    if (!writer) return false;
    std::vector<float> samples = interleaved(signal);
    // Rounds the interleaved copy; the pictures below are measured from signal itself, unrounded.
    // WAV samples are passed on as they are.
    if (container == AudioContainer::Flac) quantizeTo16Bits(samples);
    if (!writer->write(samples.data(), (int64_t)(samples.size() / signal.size()))) {
        // write is given no error argument, so the message is made here; createAudioFile and
        // finish are handed error to fill.
        error = "cannot write '" + audioPath + "'";
        return false;
    }
    if (!writer->finish(error)) return false;
    RgbImage spectrum =
        drawSpectrum(averagedSpectrum(signal, rate), reference, kSpectrumWidth, kSpectrumHeight);
    RgbImage spectrogram =
        drawSpectrogram(measureSpectrogram(signal, rate, kSpectrogramWidth, kSpectrogramHeight));
    return writePngFile((folder / (stem + ".png")).string(), spectrum, PngCompression::runsAndRows,
                        error) &&
           writePngFile((folder / (stem + "-spectrogram.png")).string(), spectrogram,
                        PngCompression::runsAndRows, error);
}

}  // namespace

int renderDemo(const CommandLine& line, const std::string& pluginPath) {
    std::string error;
    std::error_code fileError;
    std::filesystem::create_directories(line.demoDir, fileError);
    // When creation failed, is_directory is not called and fileError keeps the reason. A path that
    // exists but is no folder is caught by the second test, possibly with no error code, hence the
    // optional suffix below.
    if (fileError || !std::filesystem::is_directory(line.demoDir, fileError)) {
        printError("cannot create the folder '" + line.demoDir + "'" +
                   (fileError ? ": " + fileError.message() : std::string()));
        return kExitBadInput;
    }
    std::filesystem::path folder(line.demoDir);

    // Serves for names, title and ID and is not started; rendering uses other sessions.
    PluginSession probe;
    if (!probe.load(pluginPath, error)) {
        printError(error);
        return kExitBadInput;
    }
    std::vector<std::string> names = probe.programNames();
    std::string title = probe.instance().effectName();
    if (title.empty()) title = std::filesystem::path(pluginPath).stem().string();

    bool isVornak = isVornakPlugin(probe.instance().pluginId(), probe.parameterNames());

    double rate = line.sampleRate.value_or(kDefaultDemoRate);
    int fileRate = (int)std::lround(rate);
    // FLAC where the build writes it (a fraction of the size, and browsers
    // play it); WAV otherwise (the Windows build's own codec).
    bool flac = audioBackendWrites(AudioContainer::Flac);
    AudioContainer container = flac ? AudioContainer::Flac : AudioContainer::Wav;
    std::string extension = flac ? "flac" : "wav";

    Channels signal = demoSignal(rate, line.demoSeconds);
    std::vector<float> input = interleaved(signal);
    // Measured once and passed as the reference curve for each program's spectrum.
    Spectrum inputSpectrum = averagedSpectrum(signal, rate);

    DemoPageLayout layout;
    layout.title = title;
    layout.audioExtension = extension;
    layout.inputStem = "input";
    layout.legendFile = "colour-scale.png";
    layout.seconds = line.demoSeconds;
    layout.sampleRate = rate;
    layout.blockSize = line.blockSize;
    layout.spectrogramWidth = kSpectrogramWidth;
    layout.spectrogramHeight = kSpectrogramHeight;
    layout.spectrumWidth = kSpectrumWidth;
    layout.spectrumHeight = kSpectrumHeight;
    layout.legendWidth = kLegendWidth;
    if (!writeSignalFiles(folder, layout.inputStem, signal, fileRate, rate, container, extension,
                          nullptr, error) ||
        !writePngFile((folder / layout.legendFile).string(),
                      drawSpectrogramLegend(kLegendWidth, kSpectrogramHeight),
                      PngCompression::runsAndRows, error)) {
        printError(error);
        return kExitBadInput;
    }

    // A plug-in without programs is rendered once, as it starts.
    int count = names.empty() ? 1 : (int)names.size();
    // Numbers start at 0, so the last one sets the width: 128 programs end at 127 and need three
    // digits, while 5 programs still get two.
    int digits = std::max(2, (int)std::to_string(count - 1).size());
    std::vector<DemoProgram> programs;
    ProgressBar progress("programs", count, true);
    for (int program = 0; program < count; ++program) {
        // A new session for each program keeps tails and parameter changes of one out of the next.
        PluginSession session;
        if (!session.load(pluginPath, error)) {
            printError(error);
            return kExitBadInput;
        }
        session.start((float)rate, line.blockSize);
        // The program comes first and the command-line settings second, since selecting a program
        // afterwards would replace the values just set.
        if (!names.empty()) session.instance().selectProgram(program);
        if (!applyParameterSettings(session, line, error)) {
            printError(error);
            return kExitBadInput;
        }
        DemoProgram entry;
        entry.number = program;
        entry.name = names.empty() ? std::string("current settings") : names[(size_t)program];
        entry.fileStem = numberedFileName(program, digits, entry.name);
        entry.settings = programSettings(session, isVornak);

        // The 2 is the channel count of demoSignal and must match how input was interleaved.
        Channels output = renderSignal(session, input, 2, line.blockSize);
        session.stop();
        if (!writeSignalFiles(folder, entry.fileStem, output, fileRate, rate, container, extension,
                              &inputSpectrum, error)) {
            printError(error);
            return kExitBadInput;
        }
        programs.push_back(entry);
        progress.update(program + 1);
    }
    progress.finish();

    // Builds the note that demoIndexPage inserts as HTML, hence the escaping here. Cutoff 0.3 and
    // Mix 1 give ", with Cutoff set to 0.3, Mix set to 1"; without settings it stays empty.
    for (const ParameterAssignment& setting : line.settings) {
        layout.settingsNote += (layout.settingsNote.empty() ? ", with " : ", ") +
                               htmlEscaped(setting.name) + " set to " + htmlEscaped(setting.text);
    }
    std::string indexPath = (folder / "index.html").string();
    // Binary mode keeps the page's line ends as they are, also on Windows.
    std::ofstream index(indexPath, std::ios::binary);
    index << demoIndexPage(layout, programs);
    // Closing flushes the buffer, so it must come before the test, or a failed last write would go
    // unseen. A file that could not be opened fails the test too.
    index.close();
    if (!index) {
        printError("cannot write '" + indexPath + "'");
        return kExitBadInput;
    }
    std::printf("%d program%s rendered into %s; open %s\n", count, count == 1 ? "" : "s",
                line.demoDir.c_str(), indexPath.c_str());
    return kExitOk;
}
