/*
 * Renders many files by running one child process of the tool per file, up to a job limit at a
 * time. renderBatch turns the inputs into a list of BatchItems, marks those that cannot run,
 * queues the rest by index and refills free slots as children end. Each ended child's exit code
 * and captured output go through readChildLog into its item. The items' messages are held back
 * until the progress line is finished. An interrupted wait stops the children and returns without
 * the summary.
 */
#include "apps/render/batch_render.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>

#include "apps/render/child_process.h"
#include "apps/render/file_paths.h"
#include "apps/render/progress_bar.h"
#include "apps/render/render_status.h"

namespace {

// An empty failure also decides whether an item takes part in the duplicate check and is queued,
// so each failure must be given a non-empty reason.
struct BatchItem {
    std::string input, output;
    std::string failure;  // empty: not (yet) failed
    std::vector<std::string> warnings;
};

const char* extensionOf(AudioContainer container) {
    switch (container) {
        case AudioContainer::Aiff:
            return ".aiff";
        case AudioContainer::Flac:
            return ".flac";
        case AudioContainer::Wav:
        default:
            return ".wav";
    }
}

// A folder's audio files, by name; hidden files (among them the tool's own
// temporary outputs) left out. Not recursive: a folder of sub-folders is
// named folder by folder.
bool audioFilesIn(const std::string& folder, std::vector<std::string>& files, std::string& error) {
    std::error_code failed;
    std::vector<std::string> found;
    std::filesystem::directory_iterator entries(pathFromUtf8(folder), failed);
    if (failed) {
        error = "cannot read the folder: " + failed.message();
        return false;
    }
    for (const auto& entry : entries) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) continue;
        std::string name = utf8FromPath(entry.path().filename());
        if (name.empty() || name[0] == '.' || !containerForFileName(name)) continue;
        found.push_back(utf8FromPath(entry.path()));
    }
    if (found.empty()) {
        error = "the folder holds no audio files (.wav, .aif, .aiff, .flac)";
        return false;
    }
    // Directory order is unspecified; sorting makes runs repeatable. Only this folder's files are
    // sorted, so the order of the inputs holds.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

// The output's name: the input's, in the folder, with --format's extension
// or else the input's own where it names a container the tool writes
// (WAV otherwise).
std::string outputFor(const CommandLine& line, const std::string& input) {
    std::filesystem::path in = pathFromUtf8(input);
    std::string extension;
    if (line.formatGiven)
        extension = extensionOf(line.outputFormat.container);
    else if (containerForFileName(input))
        extension = utf8FromPath(in.extension());
    else
        extension = ".wav";
    // Joining stem and extension drops just the last suffix: take.1.flac made WAV in folder out
    // becomes out/take.1.wav.
    return utf8FromPath(pathFromUtf8(line.outDir) /
                        pathFromUtf8(utf8FromPath(in.stem()) + extension));
}

std::string lowered(std::string text) {
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text;
}

// What a child said: its error lines make the reason it failed, its
// warnings are passed on.
void readChildLog(const std::string& output, BatchItem& item, bool failed) {
    std::istringstream log(output);
    std::string text, reason;
    const std::string errorMark = "vornak-render: error: ", warningMark = "vornak-render: ";
    while (std::getline(log, text)) {
        // Text-mode output on Windows ends lines with CR LF, and getline can leave the CR.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Tested before warningMark, which is a prefix of errorMark and would match these lines
        // too. Two error lines A and B give the reason "A; B".
        if (text.rfind(errorMark, 0) == 0) {
            if (!reason.empty()) reason += "; ";
            reason += text.substr(errorMark.size());
        } else if (text.rfind(warningMark, 0) == 0 && text.find("Try '") == std::string::npos) {
            // A usage error's first line starts the same way.
            if (failed && reason.empty())
                reason = text.substr(warningMark.size());
            else
                item.warnings.push_back(text.substr(warningMark.size()));
        }
    }
    // A child can fail without a marked line; the fallback text keeps failure non-empty, so the
    // item still counts as failed.
    if (failed) item.failure = reason.empty() ? "the render failed" : reason;
}

}  // namespace

int renderBatch(const CommandLine& line) {
    std::vector<BatchItem> items;
    for (const std::string& input : line.inputs) {
        std::error_code ignored;
        if (std::filesystem::is_directory(pathFromUtf8(input), ignored)) {
            std::vector<std::string> files;
            std::string error;
            if (!audioFilesIn(input, files, error)) {
                // An unreadable or empty folder becomes one failed item, so it shows up in the
                // totals and the exit code.
                items.push_back({input, "", error, {}});
                continue;
            }
            for (const std::string& file : files)
                items.push_back({file, outputFor(line, file), "", {}});
        } else {
            items.push_back({input, outputFor(line, input), "", {}});
        }
    }
    // Two inputs of one name (a.wav and x/a.wav, or a.wav and a.flac made
    // the same format) would overwrite each other: the later one fails.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = 0; j < i && items[i].failure.empty(); ++j)
            if (items[j].failure.empty() && lowered(items[j].output) == lowered(items[i].output))
                items[i].failure =
                    "its output '" + items[i].output + "' is also that of '" + items[j].input + "'";

    std::error_code failed;
    std::filesystem::create_directories(pathFromUtf8(line.outDir), failed);
    if (failed || !std::filesystem::is_directory(pathFromUtf8(line.outDir), failed)) {
        printError("cannot make the output folder '" + line.outDir +
                   "': " + (failed ? failed.message() : std::string("not a folder")));
        return kExitBadInput;
    }

    std::deque<size_t> waiting;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].failure.empty()) waiting.push_back(i);
    // hardware_concurrency may answer 0, so at least one job is assumed.
    size_t jobs = line.jobs > 0 ? (size_t)line.jobs
                                : std::max<size_t>(1, std::thread::hardware_concurrency());
    jobs = std::min<size_t>(jobs, (size_t)kMaxJobs);

    // Unflushed text would be copied into a child made by fork and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    catchStopSignals();
    ProgressBar progress(std::to_string(items.size()) + " files", (int64_t)items.size(), true);
    // Items that failed beforehand count as finished: with 5 items and 2 already failed the bar
    // starts at 2.
    int64_t finished = (int64_t)(items.size() - waiting.size());
    progress.update(finished);
    // Parallel lists: runningItem[k] is the item index of running[k], so entries are added and
    // erased in pairs.
    std::vector<ChildProcess> running;
    std::vector<size_t> runningItem;
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && running.size() < jobs && caughtStopSignal() == 0) {
            size_t index = waiting.front();
            waiting.pop_front();
            std::vector<std::string> arguments = line.forwarded;
            // By convention -- ends the options, so a file name starting with a dash is not read
            // as one.
            arguments.insert(arguments.end(), {"--", items[index].input, items[index].output});
            ChildProcess child;
            std::string error;
            if (!startToolChild(arguments, child, error)) {
                items[index].failure = error;
                ++finished;
                continue;
            }
            running.push_back(child);
            runningItem.push_back(index);
        }
        if (running.empty()) break;
        int code = 1;
        std::string crash;
        size_t ended = waitForAnyChild(running, code, crash);
        // Tested before ended is used as an index, which kInterrupted is not.
        if (ended == kInterrupted) {
            // The children remove their unfinished outputs when stopped.
            int signal = caughtStopSignal();
            stopChildren(running, signal);
            progress.finish();
            printError("interrupted (signal " + std::to_string(signal) + "); " +
                       std::to_string(finished) + " of " + std::to_string(items.size()) +
                       " files were finished");
            // The shell's convention for death by signal: 130 for SIGINT (2).
            return 128 + signal;
        }
        size_t index = runningItem[ended];
        readChildLog(takeChildOutput(running[ended]), items[index], code != 0);
        // Set after readChildLog so that the crash replaces any reason taken from the log.
        if (!crash.empty()) items[index].failure = "the render " + crash;
        // With items 4, 7 and 9 running and ended 1, both lists keep the entries of 4 and 9. The
        // output and index were taken above, before positions shift.
        running.erase(running.begin() + (std::ptrdiff_t)ended);
        runningItem.erase(runningItem.begin() + (std::ptrdiff_t)ended);
        progress.update(++finished);
    }
    progress.finish();

    size_t done = 0;
    // Walks the items in input order, whichever child ended first; a failed item's warnings are
    // printed too.
    for (const BatchItem& item : items) {
        for (const std::string& warning : item.warnings)
            std::fprintf(stderr, "vornak-render: %s: %s\n", item.input.c_str(), warning.c_str());
        if (item.failure.empty()) ++done;
    }
    for (const BatchItem& item : items)
        if (!item.failure.empty())
            std::fprintf(stderr, "vornak-render: failed: %s: %s\n", item.input.c_str(),
                         item.failure.c_str());
    std::printf("%zu of %zu files rendered into %s", done, items.size(), line.outDir.c_str());
    if (done < items.size()) std::printf(", %zu failed", items.size() - done);
    std::printf("\n");
    return done == items.size() ? kExitOk : kExitBadInput;
}
