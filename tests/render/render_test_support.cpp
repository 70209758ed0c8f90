/*
 * Makes input files for the render tool, runs the tool on them and reads back and compares what it
 * wrote. A test starts with RenderToolTest::SetUp(), which creates a scratch folder; path() places
 * names in it, run() starts the tool, and TearDown() removes the folder unless the test failed.
 * Audio goes through the render code's own reader and writer, while the damaged or unusual WAV and
 * MIDI files are put together byte by byte, so that their headers can say what a proper writer
 * would not.
 */
#include "tests/render/render_test_support.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "apps/render/file_paths.h"
#include "apps/render/plugin_location.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
int currentProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return (int)getpid();
#endif
}
}  // namespace

// Fills the interleaved samples with repeatable noise: the same seed gives the same samples on
// each platform, because the unsigned arithmetic wraps at 32 bits. One sequence runs through all
// channels, so left and right differ and a swap of the two would be noticed.
Audio testSignal(int channels, int64_t frames, int sampleRate, uint32_t seed) {
    Audio audio;
    audio.channels = channels;
    audio.sampleRate = sampleRate;
    audio.samples.resize((size_t)(frames * channels));
    uint32_t state = seed * 2654435761u + 7;
    for (float& sample : audio.samples) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits are used, as the low bits of such a generator repeat quickly. A 24-bit
        // number fits a float exactly, and the result lies from -0.5 up to just below 0.5: 0 gives
        // -0.5 and 8388608 gives 0.
        sample = (float)(state >> 8) / 16777216.0f - 0.5f;
    }
    return audio;
}

// A failed ASSERT returns from this helper but not from the test that called it, which carries on
// with its next statement.
void writeWav(const std::string& path, const Audio& audio) {
    std::string error;
    auto writer =
        createAudioFile(path, AudioContainer::Wav, audio.channels, audio.sampleRate, error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->write(audio.samples.data(), audio.frames()));
    ASSERT_TRUE(writer->finish(error)) << error;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the file does
// not open, the test fails and gets an Audio without samples.
Audio readAudio(const std::string& path) {
    Audio audio;
    std::string error;
    auto reader = openAudioFile(path, error);
    EXPECT_TRUE(reader) << error;
    if (!reader) return audio;
    const AudioFileInfo& info = reader->info();
    audio.channels = info.channels;
    audio.sampleRate = info.sampleRate;
    audio.container = info.container;
    audio.encoding = info.encoding;
    // Sized by the frame count the header gives. A shorter read fails the check below and leaves
    // the remaining samples at zero.
    audio.samples.resize((size_t)(info.frames * info.channels));
    int64_t got = reader->read(audio.samples.data(), info.frames);
    EXPECT_EQ(got, info.frames) << path;
    return audio;
}

// Differing lengths fail the test, but the loop still runs over the shorter of the two and stays
// inside both buffers. The start counts frames, not samples: frame 4410 of a stereo signal is
// sample 8820.
double largestDifference(const Audio& a, const Audio& b, int64_t fromFrame) {
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_EQ(a.frames(), b.frames());
    double largest = 0;
    size_t count = std::min(a.samples.size(), b.samples.size());
    for (size_t i = (size_t)(fromFrame * a.channels); i < count; ++i)
        largest = std::max(largest, std::fabs((double)a.samples[i] - (double)b.samples[i]));
    return largest;
}

// Stricter than comparing floats, since 0.0 and -0.0 count as different. The sizes are compared
// first, so memcmp stays within both buffers. Sample rate, container and encoding are not looked
// at; tests that care check them separately.
bool sameBits(const Audio& a, const Audio& b) {
    return a.channels == b.channels && a.samples.size() == b.samples.size() &&
           std::memcmp(a.samples.data(), b.samples.data(), a.samples.size() * sizeof(float)) == 0;
}

// The declared size is independent of the data actually appended, so a test can build a header
// that promises more or less than the file holds.
std::vector<uint8_t> pcm16WavBytes(int channels, uint32_t sampleRate, uint32_t declaredDataBytes,
                                   const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes;
    // WAV numbers are stored lowest byte first: 44100 in four bytes becomes 44 AC 00 00.
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back((uint8_t)(value >> (8 * i)));
    };
    auto text = [&](const char* id) {
        for (int i = 0; i < 4; ++i) bytes.push_back((uint8_t)id[i]);
    };
    uint32_t frameBytes = 2u * (uint32_t)channels;
    text("RIFF");
    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36. The largest value is written as it stands, because
    // adding 36 would wrap round to 35.
    put(declaredDataBytes == 0xFFFFFFFFu ? 0xFFFFFFFFu : 36 + declaredDataBytes, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);
    put((uint32_t)channels, 2);
    put(sampleRate, 4);
    put(sampleRate * frameBytes, 4);
    put(frameBytes, 2);
    put(16, 2);
    text("data");
    put(declaredDataBytes, 4);
    for (uint8_t value : data) bytes.push_back(value);
    return bytes;
}

// Writes a MIDI delta time, seven bits to a byte with the highest first and the top bit set on
// each byte but the last. 960 is 7 * 128 + 64 and becomes 87 40; 0 still gives one byte.
std::vector<uint8_t> variableLength(uint32_t value) {
    std::vector<uint8_t> bytes = {(uint8_t)(value & 0x7F)};
    while (value >>= 7) bytes.insert(bytes.begin(), (uint8_t)(0x80 | (value & 0x7F)));
    return bytes;
}

namespace {
// MIDI files store the highest byte first, the reverse of the WAV helper above: 480 in two bytes
// is 01 E0.
void putBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back((uint8_t)(value >> (8 * i)));
}
}  // namespace

// The events must carry their delta times but no end-of-track event, which is appended here and
// counted in the chunk length.
std::vector<uint8_t> midiTrack(const std::vector<uint8_t>& events) {
    std::vector<uint8_t> body = events;
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    putBig(chunk, (uint32_t)body.size(), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> midiFile(int format, int division,
                              const std::vector<std::vector<uint8_t>>& tracks) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    putBig(file, (uint32_t)format, 2);
    putBig(file, (uint32_t)tracks.size(), 2);
    putBig(file, (uint32_t)division, 2);
    for (const auto& track : tracks) file.insert(file.end(), track.begin(), track.end());
    return file;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = openFileUtf8(path, "wb");
    ASSERT_TRUE(file) << path;
    bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write, and
    // because buffered data may fail to reach the disk only at that point.
    ASSERT_TRUE(std::fclose(file) == 0 && written) << path;
}

// A file that cannot be opened gives the same empty result as an empty file.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* file = openFileUtf8(path, "rb");
    if (!file) return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(file);
    return bytes;
}

ScopedEnvironment::ScopedEnvironment(std::string variableName, const char* value)
    : name(std::move(variableName)) {
    // Copied before set() runs, since changing the environment may invalidate the pointer getenv
    // returned. A variable that did not exist leaves previous empty, and the destructor then
    // unsets it again.
    if (const char* old = std::getenv(name.c_str())) previous = old;
    set(value);
}

ScopedEnvironment::~ScopedEnvironment() {
    set(previous ? previous->c_str() : nullptr);
}

void ScopedEnvironment::set(const char* value) {
#ifdef _WIN32
    // Windows keeps the process environment and the C runtime's copy of it, which getenv reads, so
    // both are set. An empty string makes _putenv_s remove the variable.
    SetEnvironmentVariableA(name.c_str(), value);
    _putenv_s(name.c_str(), value ? value : "");
#else
    if (value)
        setenv(name.c_str(), value, 1);
    else
        unsetenv(name.c_str());
#endif
}

std::string renderToolPath() {
#ifdef _WIN32
    // Copied beside the test program, which runs in wine: a Windows path.
    return executableDirectory() + "\\vornak-render.exe";
#else
    return VORNAK_RENDER_TOOL;
#endif
}

std::string pluginBinaryPath() {
#ifdef _WIN32
    return executableDirectory() + "\\" + VORNAK_PLUGIN_BINARY;
#else
    return VORNAK_PLUGIN_BINARY;
#endif
}

std::string crashFixturePath() {
#ifdef _WIN32
    return executableDirectory() + "\\" + VORNAK_CRASH_FIXTURE;
#else
    return VORNAK_CRASH_FIXTURE;
#endif
}

std::string noEntryFixturePath() {
#ifdef _WIN32
    return executableDirectory() + "\\" + VORNAK_NO_ENTRY_FIXTURE;
#else
    return VORNAK_NO_ENTRY_FIXTURE;
#endif
}

// Names the folder after suite and test, for example RenderErrors-BadInputExitsWith1. Other
// characters become '_', because a '/' as in the names of parameterised tests would otherwise
// create nested folders.
void RenderToolTest::SetUp() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : name)
        if (!std::isalnum((unsigned char)c) && c != '-') c = '_';
    // One folder per test program run, so that builds testing at once keep apart.
    std::filesystem::path base = std::filesystem::temp_directory_path() /
                                 ("vornak-render-tests-" + std::to_string(currentProcessId()));
    std::filesystem::path mine = base / name;
    std::error_code ignored;
    // A folder of this name can remain from a failed test when tests are repeated or a process
    // number comes round again; its files must not mix with the new ones.
    std::filesystem::remove_all(mine, ignored);
    std::filesystem::create_directories(mine);
    folder = utf8FromPath(mine);
}

void RenderToolTest::TearDown() {
    if (HasFailure()) {
        std::printf("scratch files kept in %s\n", folder.c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(pathFromUtf8(folder), ignored);
    // Removing a folder that still has entries fails, and that is ignored here. So the shared base
    // folder goes with the last test's folder and stays as long as a failed test has kept its
    // files in it.
    std::filesystem::remove(pathFromUtf8(folder).parent_path(), ignored);  // when empty
}

std::string RenderToolTest::path(const std::string& name) const {
    // Joined as paths, not as strings, so the platform's separator is used. An empty name gives
    // the folder itself.
    return utf8FromPath(pathFromUtf8(folder) / pathFromUtf8(name));
}

ToolResult RenderToolTest::run(const std::vector<std::string>& arguments) {
    return runProgram(renderToolPath(), arguments, folder);
}

void RenderToolTest::runOk(const std::vector<std::string>& arguments) {
    ToolResult result = run(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
}
