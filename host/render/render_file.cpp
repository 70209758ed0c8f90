/*
 * Renders one audio file through the plug-in into a new file with the input's container and sample
 * rate. The input, the MIDI file and the plug-in are opened and checked before the output is
 * created, so a failure up to there leaves no output behind. Then blocks run from reader to
 * renderer to writer until the input's frames plus the tail are done, with the renderer's position
 * driving the loop. A failure after the output is created removes it; oddities in the samples are
 * only counted and reported at the end.
 */
#include "host/render/render_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/render/audio_file.h"
#include "host/render/block_renderer.h"
#include "host/render/midi_file.h"
#include "host/render/progress_bar.h"
#include "host/render/render_status.h"
#include "host/render/session_setup.h"

namespace {

// Renders shorter than this finish too quickly for a progress bar.
constexpr double kProgressAfterSeconds = 3;

// Compares the files themselves, not the spelling of the paths, so a link to the input is
// recognised too. An output that does not exist yet is never the same file.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::exists(b, error) && std::filesystem::equivalent(a, b, error);
}

std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char& c : extension) c = (char)std::tolower((unsigned char)c);
    return extension;
}

// Warns when OUT's name suggests another container than the one written.
void noteExtension(const std::string& path, AudioContainer container) {
    std::string extension = lowerExtension(path);
    bool matches = container == AudioContainer::Wav ? extension == ".wav" || extension == ".wave"
                   : container == AudioContainer::Aiff
                       ? extension == ".aif" || extension == ".aiff" || extension == ".aifc"
                       : extension == ".flac";
    if (!matches)
        printWarning("'" + path + "' gets " + containerName(container) +
                     " data, the container of the input");
}

std::vector<ScheduledMidi> scheduleMidi(const MidiFileContents& contents, double sampleRate) {
    std::vector<ScheduledMidi> events;
    for (const MidiFileEvent& event : contents.events) {
        ScheduledMidi scheduled;
        // Rounds to the nearest frame: 0.5 s at 44100 Hz is frame 22050.
        scheduled.frame = (int64_t)std::llround(event.seconds * sampleRate);
        scheduled.status = event.status;
        scheduled.data1 = event.data1;
        scheduled.data2 = event.data2;
        events.push_back(scheduled);
    }
    return events;
}

}  // namespace

int renderFile(const CommandLine& line, const std::string& pluginPath) {
    std::string error;
    std::unique_ptr<AudioFileReader> reader = openAudioFile(line.input, error);
    if (!reader) {
        printError(error);
        return kExitBadInput;
    }
    const AudioFileInfo& in = reader->info();
    // Must come before the output is created: failAndRemove deletes the output path, which would
    // here be the user's input.
    if (sameFile(line.input, line.output)) {
        printError("the output '" + line.output + "' is the input file; choose another name");
        return kExitBadInput;
    }
    if (!audioBackendWrites(in.container)) {
        printError(std::string("this build cannot write ") + containerName(in.container) +
                   " files");
        return kExitBadInput;
    }

    // Stays empty when no MIDI path is given, and the schedule is then empty as well.
    MidiFileContents midi;
    if (!line.midiPath.empty() && !readMidiFile(line.midiPath, midi, error)) {
        printError(error);
        return kExitBadInput;
    }

    PluginSession session;
    if (!session.load(pluginPath, error)) {
        printError(error);
        return kExitBadInput;
    }
    double rate = line.sampleRate ? *line.sampleRate : (double)in.sampleRate;
    if (!setUpSession(session, line, (float)rate, error)) {
        printError(error);
        return kExitBadInput;
    }

    int64_t tailFrames = (int64_t)std::llround(line.tailSeconds * in.sampleRate);
    // A 10 s input at 48000 Hz with a 2 s tail gives 480000 + 96000 = 576000 frames.
    int64_t total = in.frames + tailFrames;
    std::vector<ScheduledMidi> events = scheduleMidi(midi, rate);
    size_t beyondEnd = 0;
    for (const ScheduledMidi& event : events)
        if (event.frame >= total) ++beyondEnd;
    if (beyondEnd > 0)
        printWarning(std::to_string(beyondEnd) +
                     " MIDI message(s) fall after the end and are not played");

    // The output's channel count comes from the plug-in and may differ from the input's.
    int outputs = session.numOutputs();
    std::unique_ptr<AudioFileWriter> writer =
        createAudioFile(line.output, in.container, outputs, in.sampleRate, error);
    if (!writer) {
        printError(error);
        return kExitBadInput;
    }
    noteExtension(line.output, in.container);
    // Drops the writer before removing the file, since a file still held open cannot be deleted on
    // some systems. Returns the exit code so that the loop can report, clean up and leave in one
    // statement.
    auto failAndRemove = [&](const std::string& message) {
        writer.reset();
        std::error_code ignored;
        std::filesystem::remove(line.output, ignored);
        printError(message);
        return kExitBadInput;
    };

    BlockRenderer renderer(session, line.blockSize, std::move(events));
    // Both buffers hold one full block of interleaved samples and are reused for each block.
    std::vector<float> input((size_t)line.blockSize * (size_t)in.channels);
    std::vector<float> output((size_t)line.blockSize * (size_t)outputs);
    ProgressBar progress(line.output, total, (double)total / in.sampleRate > kProgressAfterSeconds);
    int64_t inputLeft = in.frames;
    bool inputEndedEarly = false;
    size_t clipped = 0, nonFinite = 0;
    while (renderer.position() < total) {
        // The last block may be shorter: 1000 frames in blocks of 512 run as 512 and 488.
        int32_t frames = (int32_t)std::min<int64_t>(line.blockSize, total - renderer.position());
        int64_t got = 0;
        if (inputLeft > 0) {
            got = reader->read(input.data(), std::min<int64_t>(frames, inputLeft));
            if (got < 0) return failAndRemove("cannot read '" + line.input + "'");
            // The input ended before its announced length. Reading stops, but total is kept, so
            // the output still has the expected duration.
            if (got == 0) {
                inputEndedEarly = true;
                inputLeft = 0;
            }
            inputLeft -= got;
        }
        // Silences whatever the read did not fill, which would otherwise repeat samples of the
        // previous block. In the tail got is 0, so the whole buffer is cleared.
        std::fill(input.begin() + (std::ptrdiff_t)(got * in.channels), input.end(), 0.0f);
        if (!renderer.process(input.data(), in.channels, frames, output.data()))
            return failAndRemove("the plug-in did not process a block");
        for (size_t i = 0; i < (size_t)frames * (size_t)outputs; ++i) {
            float sample = output[i];
            // Tested first so that an infinity counts as not finite and not as clipped as well.
            // Clipping is counted for FLAC only, as the other containers are written as float and
            // can hold values beyond 1.0.
            if (!std::isfinite(sample))
                ++nonFinite;
            else if (in.container == AudioContainer::Flac && std::fabs(sample) > 1.0f)
                ++clipped;
        }
        if (!writer->write(output.data(), frames))
            return failAndRemove("cannot write '" + line.output + "'");
        progress.update(renderer.position());
    }
    // Ends the bar before the warnings and the summary are printed, so they do not land on its
    // line.
    progress.finish();
    session.host().mainsChanged(false);
    // Completing the file can still fail, and the result is then removed like any other partial
    // output.
    if (!writer->finish(error))
        return failAndRemove("cannot complete '" + line.output + "': " + error);

    if (inputEndedEarly)
        printWarning("'" + line.input +
                     "' holds fewer frames than its header says; silence follows");
    if (nonFinite > 0)
        printWarning("the plug-in produced " + std::to_string(nonFinite) +
                     " samples that are not finite numbers");
    if (clipped > 0)
        printWarning(std::to_string(clipped) +
                     " samples beyond full scale were clipped in the 24-bit FLAC output");
    std::printf("%s: %.3f s, %d channel%s, %s at %d Hz\n", line.output.c_str(),
                (double)total / in.sampleRate, outputs, outputs == 1 ? "" : "s",
                in.container == AudioContainer::Flac   ? "24-bit FLAC"
                : in.container == AudioContainer::Aiff ? "32-bit float AIFF"
                                                       : "32-bit float WAV",
                in.sampleRate);
    return kExitOk;
}
