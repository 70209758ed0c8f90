/*
 * Renders one audio file through the plug-in, block by block, into another file. renderFile first
 * checks the paths, the input and the MIDI file, then loads and sets up the plug-in, and only then
 * creates a temporary file beside the output. The loop reads input, pads it with silence,
 * processes it, measures the levels and writes the result until input and tail are done. The
 * temporary file takes the output's name at the very end; failures and interruptions inside the
 * loop remove it instead.
 */
#include "apps/render/render_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "apps/render/audio_file.h"
#include "apps/render/block_renderer.h"
#include "apps/render/file_paths.h"
#include "apps/render/interruption.h"
#include "apps/render/midi_file.h"
#include "apps/render/progress_bar.h"
#include "apps/render/render_status.h"
#include "apps/render/session_setup.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

// Compares the files themselves rather than the spelling of their paths, so a relative path or a
// link to the input is recognised too. An output that does not exist yet is no match.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::exists(pathFromUtf8(b), error) &&
           std::filesystem::equivalent(pathFromUtf8(a), pathFromUtf8(b), error);
}

// "6:45:00.0", "3:07.5".
std::string clockTime(double seconds) {
    // Rounding to tenths comes before the split into fields, so 59.96 s becomes 600 tenths and
    // reads "1:00.0", not "0:60.0".
    long long tenths = (long long)std::llround(seconds * 10);
    long long hours = tenths / 36000, minutes = tenths / 600 % 60;
    double rest = (double)(tenths % 600) / 10;
    char text[48];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%04.1f", hours, minutes, rest);
    else
        std::snprintf(text, sizeof text, "%lld:%04.1f", minutes, rest);
    return text;
}

// Serves both places where missing data shows: after opening, with the reader's own frame count,
// and during the render, with the frames read so far. An empty reason leaves out the second pair
// of brackets.
std::string shortfall(const std::string& path, const AudioFileInfo& in, int64_t holds,
                      const std::string& reason) {
    return path + ": header says " + std::to_string(in.declaredFrames) + " frames (" +
           clockTime((double)in.declaredFrames / in.sampleRate) + "), the file holds " +
           std::to_string(holds) + (reason.empty() ? "" : " (" + reason + ")");
}

// Beside the output, so that the final rename stays on one file system.
std::string temporaryBeside(const std::string& output) {
#ifdef _WIN32
    int process = _getpid();
#else
    int process = (int)getpid();
#endif
    // The process number keeps two renders to the same output apart: "out/a.wav" in process 42
    // gives "out/.a.wav.vornak-render-42.tmp".
    std::filesystem::path path = pathFromUtf8(output);
    std::string name = ".";
    name.append(utf8FromPath(path.filename()))
        .append(".vornak-render-")
        .append(std::to_string(process))
        .append(".tmp");
    return utf8FromPath(path.parent_path() / pathFromUtf8(name));
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. from must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::vector<ScheduledMidi> scheduleMidi(const MidiFileContents& contents, double sampleRate) {
    std::vector<ScheduledMidi> events;
    for (const MidiFileEvent& event : contents.events) {
        ScheduledMidi scheduled;
        scheduled.frame = (int64_t)std::llround(event.seconds * sampleRate);
        scheduled.status = event.status;
        scheduled.data1 = event.data1;
        scheduled.data2 = event.data2;
        events.push_back(scheduled);
    }
    return events;
}

// What the rendered samples did: their peak, and how many a file of the
// output format could not hold.
struct OutputLevels {
    float peak = 0;
    size_t clipped = 0, nonFinite = 0;

    void add(const float* samples, size_t count, float largest) {
        for (size_t i = 0; i < count; ++i) {
            float sample = samples[i];
            // NaN and infinities are only counted; one infinity would otherwise become the peak
            // and hide the real level.
            if (!std::isfinite(sample)) {
                ++nonFinite;
                continue;
            }
            float size = std::fabs(sample);
            peak = std::max(peak, size);
            if (size > largest || sample < -1.0f) ++clipped;
        }
    }
};

void reportLevels(const OutputLevels& levels, const OutputFormat& format) {
    if (levels.nonFinite > 0)
        printWarning("the plug-in produced " + std::to_string(levels.nonFinite) +
                     " samples that are not finite numbers");
    // A peak of exactly full scale is not worth a note. A peak of 2.0 reads "+6.0 dBFS".
    if (!(levels.peak > 1.0f)) return;
    char peak[32];
    std::snprintf(peak, sizeof peak, "%+.1f", 20 * std::log10((double)levels.peak));
    std::string text = std::string("note: output peaks at ") + peak + " dBFS; ";
    if (format.samples == SampleFormat::Float32)
        text += "the " + outputFormatName(format) + " file keeps the samples beyond full scale";
    else
        text += std::to_string(levels.clipped) + " samples clipped in the " +
                sampleFormatName(format.samples) + " file";
    printNote(text);
}

}  // namespace

int renderFile(const CommandLine& line, const std::string& pluginPath) {
    watchForInterruption();
    // With an error code the file system queries do not throw; one that fails answers false and
    // the checks below go on.
    std::error_code ignored;
    if (std::filesystem::is_directory(pathFromUtf8(line.input), ignored)) {
        printError("'" + line.input + "' is a directory, not an audio file");
        return kExitBadInput;
    }
    std::string error;
    std::unique_ptr<AudioFileReader> reader = openAudioFile(line.input, error);
    if (!reader) {
        printError(error);
        return kExitBadInput;
    }
    const AudioFileInfo& in = reader->info();
    // The first of two checks for missing data. Some files show it only while they are read, which
    // the loop handles in the same way.
    if (in.declaredFrames > in.frames) {
        std::string message = shortfall(line.input, in, in.frames, "");
        if (!line.allowShort) {
            printError(message + "; --allow-short renders what is there");
            return kExitBadInput;
        }
        printWarning(message + "; rendering what is there");
    }
    // Without this check the final move would put the rendered file in the input's place.
    if (sameFile(line.input, line.output)) {
        printError("the output '" + line.output + "' is the input file; choose another name");
        return kExitBadInput;
    }
    if (std::filesystem::is_directory(pathFromUtf8(line.output), ignored)) {
        printError("the output '" + line.output + "' is a directory");
        return kExitBadInput;
    }
    // Asked before the render, so that no long run is spent on a file that may not be written.
    if (line.noClobber && std::filesystem::exists(pathFromUtf8(line.output), ignored)) {
        printError("'" + line.output + "' exists; --no-clobber leaves it as it is");
        return kExitBadInput;
    }

    MidiFileContents midi;
    // Without a MIDI path the contents stay empty and no events are scheduled.
    if (!line.midiPath.empty() && !readMidiFile(line.midiPath, midi, error)) {
        printError(error);
        return kExitBadInput;
    }

    PluginSession session;
    if (!session.load(pluginPath, error)) {
        printError(error);
        return kExitBadInput;
    }
    // This rate is what the plug-in is told. The output file keeps the input's rate, and the loop
    // passes frames through one to one.
    double rate = line.sampleRate ? *line.sampleRate : (double)in.sampleRate;
    if (!setUpSession(session, line, (float)rate, error)) {
        printError(error);
        return kExitBadInput;
    }

    // The tail is silence fed in after the input so that echoes can ring out: 2 s at 44100 Hz adds
    // 88200 frames.
    int64_t tailFrames = (int64_t)std::llround(line.tailSeconds * in.sampleRate);
    int64_t inputFrames = in.frames;
    int64_t total = inputFrames + tailFrames;
    std::vector<ScheduledMidi> events = scheduleMidi(midi, rate);
    size_t beyondEnd = 0;
    // Frames run from 0 to total - 1, so an event at total itself is already too late. Counted
    // here because the events are moved into the renderer below.
    for (const ScheduledMidi& event : events)
        if (event.frame >= total) ++beyondEnd;
    if (beyondEnd > 0)
        printWarning(std::to_string(beyondEnd) +
                     " MIDI message(s) fall after the end and are not played");

    // Written under a name of its own and renamed when complete: a failed
    // render leaves an existing file of the output's name as it was.
    const OutputFormat& format = line.outputFormat;
    int outputs = session.numOutputs();
    std::string temporary = temporaryBeside(line.output);
    std::unique_ptr<AudioFileWriter> writer =
        createAudioFile(temporary, format, outputs, in.sampleRate, error);
    if (!writer) {
        // The message should name the file the user asked for, not the temporary one.
        replaceAll(error, temporary, line.output);
        printError(error);
        return kExitBadInput;
    }
    // The format decides what is written; a file name that suggests another container only draws a
    // warning.
    std::optional<AudioContainer> named = containerForFileName(line.output);
    if (named && *named != format.container)
        printWarning("'" + line.output + "' gets " + containerName(format.container) +
                     " data, as --format says");
    // For failures once the temporary file exists. The writer goes first, since Windows does not
    // remove a file that is still open.
    auto failAndRemove = [&](const std::string& message) {
        writer.reset();
        std::filesystem::remove(pathFromUtf8(temporary), ignored);
        printError(message);
        return kExitBadInput;
    };

    BlockRenderer renderer(session, line.blockSize, std::move(events));
    std::vector<float> input((size_t)line.blockSize * (size_t)in.channels);
    std::vector<float> output((size_t)line.blockSize * (size_t)outputs);
    ProgressBar progress(line.output, total, true);
    // Asked between blocks and once more before the rename.
    auto stopIfInterrupted = [&]() -> std::optional<int> {
        // No value means carry on; otherwise the caller returns the status at once, as writer and
        // temporary file are gone by then.
        if (interruptionSignal() == 0) return std::nullopt;
        progress.finish();
        writer.reset();
        std::filesystem::remove(pathFromUtf8(temporary), ignored);
        bool existing = std::filesystem::exists(pathFromUtf8(line.output), ignored);
        printNote(std::string("interrupted (") + interruptionName() +
                  "): the unfinished output is removed; " +
                  (existing ? "'" + line.output + "' is left as it was"
                            : "no '" + line.output + "' is written"));
        return interruptedExitStatus();
    };
    int64_t inputRead = 0;
    OutputLevels levels;
    float largest = largestUnclippedSample(format.samples);
    while (renderer.position() < total) {
        if (std::optional<int> status = stopIfInterrupted()) return *status;
        int64_t got = 0;
        if (inputRead < inputFrames) {
            // The least of a block, the frames left to render and the input left. With blocks of
            // 512, an input of 1000 and a tail of 100 frames, the reads are 512 and 488, and the
            // blocks 512, 512 and 76 frames long.
            int64_t wanted =
                std::min<int64_t>(std::min<int64_t>(line.blockSize, total - renderer.position()),
                                  inputFrames - inputRead);
            got = reader->read(input.data(), wanted);
            if (got <= 0) {
                // The data ends before the header's count: a FLAC stream cut
                // short shows it only here.
                std::string message =
                    shortfall(line.input, in, inputRead, got < 0 ? reader->readError() : "");
                if (!line.allowShort)
                    return failAndRemove(message + "; --allow-short renders what is there");
                // Clears the bar so that the warning starts on an empty line.
                progress.finish();
                printWarning(message + "; rendering what is there");
                got = 0;
                // The input now ends at what was read and the tail follows from there, so the
                // output gets shorter by the missing frames.
                inputFrames = inputRead;
                total = inputFrames + tailFrames;
                // With nothing left to render, going on would ask the plug-in for a block without
                // frames.
                if (renderer.position() >= total) break;
            }
            inputRead += got;
        }
        int32_t frames = (int32_t)std::min<int64_t>(line.blockSize, total - renderer.position());
        // The buffer still holds the previous block. Clearing all behind the frames just read
        // gives silence after the input's end, and a wholly silent block in the tail, where got is
        // 0.
        std::fill(input.begin() + (std::ptrdiff_t)(got * in.channels), input.end(), 0.0f);
        if (!renderer.process(input.data(), in.channels, frames, output.data()))
            return failAndRemove("the plug-in did not process a block");
        levels.add(output.data(), (size_t)frames * (size_t)outputs, largest);
        if (!writer->write(output.data(), frames))
            return failAndRemove("cannot write '" + line.output + "'");
        progress.update(renderer.position());
    }
    if (std::optional<int> status = stopIfInterrupted()) return *status;
    progress.finish();
    session.stop();
    // The file must be complete before it takes the output's name; up to here a file already there
    // is untouched.
    if (!writer->finish(error))
        return failAndRemove("cannot complete '" + line.output + "': " + error);
    // --no-clobber is passed on to the move as well, since a file of that name may have appeared
    // during the render.
    if (!moveFileTo(temporary, line.output, !line.noClobber, error))
        return failAndRemove("cannot write '" + line.output + "': " + error);

    reportLevels(levels, format);
    // The summary goes to stdout, apart from the notes and warnings on stderr.
    std::printf("%s: %.3f s, %d channel%s, %s at %d Hz\n", line.output.c_str(),
                (double)renderer.position() / in.sampleRate, outputs, outputs == 1 ? "" : "s",
                outputFormatName(format).c_str(), in.sampleRate);
    return kExitOk;
}
