/*
 * Reads WAV files into float samples and writes float samples out as WAV. For reading, openWavFile
 * walks the chunks, gathers a DataLayout and hands it with the open file to a WavFileReader, which
 * decodes block after block. For writing, createWavFile puts down a provisional header, write()
 * appends encoded blocks and finish() overwrites the header with the final sizes. Reader and
 * writer each own their FILE and close it when destroyed, unless finish() has closed it already.
 */
#include "apps/render/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "apps/render/file_paths.h"

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The sub-format GUIDs of WAVE_FORMAT_EXTENSIBLE differ from
// 0000xxxx-0000-0010-8000-00aa00389b71 only in their first two bytes,
// which hold the plain format tag.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Largest rate accepted from a header; beyond it the file is taken as damaged.
constexpr uint32_t kMaxSampleRate = 1536000;

// Built from single bytes, so neither the host's byte order nor the pointer's alignment matters:
// 34 12 reads as 0x1234.
uint16_t le16(const uint8_t* p) {
    return (uint16_t)(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p) {
    // Each byte is widened before its shift; as an int, a top byte of 0x80 or more would overflow
    // when shifted by 24.
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

// Takes 64-bit offsets because a WAV file can reach 4 GiB, past what a 32-bit long, as on Windows,
// can address.
bool seekTo(FILE* file, int64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, (off_t)offset, SEEK_SET) == 0;
#endif
}

// Leaves the file at its start on success. A failure gives -1, which openWavFile turns away with
// the files that are too short.
int64_t fileLength(FILE* file) {
#ifdef _WIN32
    if (_fseeki64(file, 0, SEEK_END) != 0) return -1;
    int64_t length = _ftelli64(file);
#else
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    int64_t length = (int64_t)ftello(file);
#endif
    return seekTo(file, 0) ? length : -1;
}

bool readExactly(FILE* file, void* buffer, size_t size) {
    return std::fread(buffer, 1, size, file) == size;
}

enum class SampleType { Pcm16, Pcm24, Pcm32, Float32 };

// Filled in two stages: parseFormat sets the type, channels, rate and frame size, then openWavFile
// adds the offset and frame counts once all chunks are seen. A declaredFrames of -1 means that the
// header leaves the length open.
struct DataLayout {
    SampleType type = SampleType::Pcm16;
    int channels = 0;
    uint32_t sampleRate = 0;
    int bytesPerFrame = 0;
    int64_t dataOffset = 0;
    int64_t frames = 0;
    int64_t declaredFrames = -1;
};

// Reads the "fmt " chunk body (size bytes, already bounded by the file).
bool parseFormat(const uint8_t* body, uint32_t size, DataLayout& layout, std::string& error) {
    if (size < 16) {
        error = "its format chunk is " + std::to_string(size) + " bytes, less than 16";
        return false;
    }
    uint16_t tag = le16(body);
    int channels = le16(body + 2);
    uint32_t rate = le32(body + 4);
    int blockAlign = le16(body + 12);
    int bits = le16(body + 14);
    if (tag == kFormatExtensible) {
        // The extension needs 22 bytes after the 18 bytes that end with its own size field, 40 in
        // all.
        if (size < 40 || le16(body + 16) < 22) {
            error = "its extensible format chunk is too short";
            return false;
        }
        if (std::memcmp(body + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) {
            error = "its extensible format names an unknown sub-format";
            return false;
        }
        // From here on the plain tag stands in for the extensible one, so both kinds of header
        // pass through the same checks.
        tag = le16(body + 24);
    }
    // Besides limiting what is read, this rules out 0 channels, by which read() divides.
    if (channels != 1 && channels != 2) {
        error = "it has " + std::to_string(channels) + " channels (mono and stereo are read)";
        return false;
    }
    if (rate == 0) {
        error = "its header gives a sample rate of 0";
        return false;
    }
    // The limit also keeps the rate within an int, the type WavFileReader converts it to.
    if (rate > kMaxSampleRate) {
        error = "its header gives a sample rate of " + std::to_string(rate) +
                " Hz, beyond the largest usable (" + std::to_string(kMaxSampleRate) + " Hz)";
        return false;
    }
    if (tag == kFormatPcm && bits == 16) {
        layout.type = SampleType::Pcm16;
    } else if (tag == kFormatPcm && bits == 24) {
        layout.type = SampleType::Pcm24;
    } else if (tag == kFormatPcm && bits == 32) {
        layout.type = SampleType::Pcm32;
    } else if (tag == kFormatFloat && bits == 32) {
        layout.type = SampleType::Float32;
    } else {
        error = "its samples are " + std::to_string(bits) + "-bit " +
                (tag == kFormatPcm     ? std::string("PCM")
                 : tag == kFormatFloat ? std::string("float")
                                       : "format " + std::to_string(tag)) +
                " (16-, 24- and 32-bit PCM and 32-bit float are read)";
        return false;
    }
    // Later code relies on this: frame counts are divided by the frame size, and read() steps
    // through samples by frame size over channels. Stereo 24-bit must give 6; 24-bit samples
    // stored in 4 bytes each are refused.
    if (blockAlign != channels * (bits / 8)) {
        error = "its frame size " + std::to_string(blockAlign) + " does not match " +
                std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
        return false;
    }
    layout.channels = channels;
    layout.sampleRate = rate;
    layout.bytesPerFrame = blockAlign;
    return true;
}

const char* encodingName(SampleType type) {
    switch (type) {
        case SampleType::Pcm16:
            return "16-bit PCM";
        case SampleType::Pcm24:
            return "24-bit PCM";
        case SampleType::Pcm32:
            return "32-bit PCM";
        case SampleType::Float32:
            return "32-bit float";
    }
    return "";
}

float decodeSample(const uint8_t* p, SampleType type) {
    switch (type) {
        case SampleType::Pcm16:
            // -32768 gives exactly -1, while 32767 stays just below 1.
            return (float)(int16_t)le16(p) / 32768.0f;
        case SampleType::Pcm24: {
            // The three bytes go into the upper 24 bits so that the shift back down carries the
            // sign along: FF FF FF becomes 0xFFFFFF00, or -256, and then -1.
            int32_t value = (int32_t)(((uint32_t)p[0] << 8) | ((uint32_t)p[1] << 16) |
                                      ((uint32_t)p[2] << 24)) >>
                            8;
            return (float)value / 8388608.0f;
        }
        case SampleType::Pcm32:
            // A double holds every 32-bit integer exactly, so the only rounding is the final one
            // to float.
            return (float)((double)(int32_t)le32(p) / 2147483648.0);
        case SampleType::Float32: {
            uint32_t bits = le32(p);
            float value;
            // Copies the bit pattern, so values beyond full scale and NaN reach the caller as
            // stored.
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
    }
    return 0;
}

// Hands out interleaved floats from the data chunk in order. It takes over the open file, and its
// reads depend on nothing else moving the file position between them.
class WavFileReader : public AudioFileReader {
public:
    WavFileReader(FILE* openFile, const DataLayout& dataLayout)
        : file(openFile), layout(dataLayout) {
        fileInfo.channels = layout.channels;
        fileInfo.sampleRate = (int)layout.sampleRate;
        fileInfo.frames = layout.frames;
        fileInfo.declaredFrames = layout.declaredFrames;
        fileInfo.container = AudioContainer::Wav;
        fileInfo.encoding = encodingName(layout.type);
    }
    ~WavFileReader() override { std::fclose(file); }

    int64_t read(float* samples, int64_t frames) override {
        // The last block may be shorter than asked for; at the end of the data, or for a request
        // of no frames, the result is 0.
        int64_t wanted = std::min(frames, layout.frames - position);
        if (wanted <= 0) return 0;
        // One seek, to the data chunk: the reads that follow are
        // sequential. A seek before every block would throw the C
        // library's read buffer away each time and cost a system call per
        // block (two under wine).
        if (!atData) {
            if (!seekTo(file, layout.dataOffset + position * layout.bytesPerFrame)) return -1;
            atData = true;
        }
        bytes.resize((size_t)(wanted * layout.bytesPerFrame));
        // A short read fails the whole block, and position then stays where it was.
        if (!readExactly(file, bytes.data(), bytes.size())) return -1;
        int bytesPerSample = layout.bytesPerFrame / layout.channels;
        size_t count = (size_t)(wanted * layout.channels);
        for (size_t i = 0; i < count; ++i)
            samples[i] = decodeSample(bytes.data() + i * (size_t)bytesPerSample, layout.type);
        position += wanted;
        return wanted;
    }

private:
    FILE* file;
    DataLayout layout;
    // Counted in frames, not samples or bytes.
    int64_t position = 0;
    bool atData = false;
    std::vector<uint8_t> bytes;
};

// Header of a written file: RIFF, an 18-byte "fmt " chunk, "fact" and the
// "data" chunk header. Sizes are filled in by finish().
constexpr size_t kHeaderSize = 12 + 8 + 18 + 8 + 4 + 8;
// RIFF sizes are 32-bit: the data chunk may hold this much at most.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderSize - 8);

int bytesPerSample(SampleFormat format) {
    switch (format) {
        case SampleFormat::Pcm16:
            return 2;
        case SampleFormat::Pcm24:
            return 3;
        case SampleFormat::Pcm32:
        case SampleFormat::Float32:
            return 4;
    }
    return 4;
}

// A sample as a 32-bit integer, full scale at 2^31, clipped at the ends
// (NaN gives 0); 16 and 24 bits keep its upper bits. This is libsndfile's
// conversion for WAV, so that both builds write the same values.
int32_t clippedInteger(float sample) {
    // Scaled in double because a float cannot hold 2147483647. A sample of 1.0 becomes 2147483648
    // and is clipped by the next line, while -1.0 fits exactly.
    double scaled = (double)sample * 2147483648.0;
    if (scaled >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int.
    if (scaled <= -2147483648.0) return (int32_t)-2147483647 - 1;
    // NaN fails both comparisons above and so gets here; it must not reach llrint, whose result
    // for it is unspecified.
    if (!(scaled == scaled)) return 0;
    return (int32_t)std::llrint(scaled);
}

void encodeSample(float sample, SampleFormat format, uint8_t* p) {
    if (format == SampleFormat::Float32) {
        uint32_t bits;
        std::memcpy(&bits, &sample, sizeof bits);
        put32(p, bits);
        return;
    }
    uint32_t value = (uint32_t)clippedInteger(sample);
    int bytes = bytesPerSample(format);
    // Stores the upper bytes, lowest first. For 16 bits the shifts are 16 and 24, so 0.5, which is
    // 0x40000000, is written as 00 40. The lower bits are cut off, not rounded.
    for (int i = 0; i < bytes; ++i) p[i] = (uint8_t)(value >> (8 * (4 - bytes + i)));
}

// Expects writeHeader() first, then any number of write() calls, then finish(). dataBytes links
// them: it counts the sample bytes written so far, and the final header is computed from it.
class WavFileWriter : public AudioFileWriter {
public:
    WavFileWriter(FILE* openFile, int channelCount, int framesPerSecond, SampleFormat sampleFormat)
        : file(openFile),
          channels(channelCount),
          sampleRate(framesPerSecond),
          format(sampleFormat),
          sampleBytes(bytesPerSample(sampleFormat)) {}
    ~WavFileWriter() override {
        // Without a successful finish() the header on disk may still hold its provisional sizes;
        // closing here does not update them.
        if (file) std::fclose(file);
    }

    // dataBytes is still 0 here, so the sizes are placeholders. The header already has its final
    // length of 58 bytes, which puts the first sample in its final place.
    bool writeHeader() {
        uint8_t header[kHeaderSize];
        fillHeader(header);
        return std::fwrite(header, 1, sizeof header, file) == sizeof header;
    }

    bool write(const float* samples, int64_t frames) override {
        if (!file || frames < 0) return false;
        size_t count = (size_t)(frames * channels);
        size_t size = count * (size_t)sampleBytes;
        // Tested before anything is encoded, so a refused block leaves the file as it was. The
        // flag makes finish() report the failure even if the caller ignored this result.
        if (dataBytes + size > kMaxDataBytes) {
            tooLarge = true;
            return false;
        }
        bytes.resize(size);
        for (size_t i = 0; i < count; ++i)
            encodeSample(samples[i], format, &bytes[i * (size_t)sampleBytes]);
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
        // Reached after a complete write, so the header will not count a block that was cut short.
        dataBytes += size;
        return true;
    }

    bool finish(std::string& error) override {
        if (!file) {
            error = "the file is already closed";
            return false;
        }
        // The file stays open on this path and is closed by the destructor.
        if (tooLarge) {
            error = "the output is larger than a WAV file can hold (4 GiB)";
            return false;
        }
        uint8_t header[kHeaderSize];
        fillHeader(header);
        // The new header is as long as the provisional one, so it replaces it without touching the
        // samples.
        bool ok = seekTo(file, 0) && std::fwrite(header, 1, sizeof header, file) == sizeof header;
        // An odd-sized data chunk (24-bit mono) is padded to an even length.
        if (ok && (dataBytes & 1))
            ok = seekTo(file, (int64_t)(kHeaderSize + dataBytes)) && std::fputc(0, file) != EOF;
        // fclose stands first so that it runs even after an earlier failure. It also flushes
        // buffered data, so its own failure means that the file may be incomplete.
        ok = std::fclose(file) == 0 && ok;
        // Keeps the destructor from closing the file twice and makes later calls to write() and
        // finish() fail.
        file = nullptr;
        if (!ok) error = std::strerror(errno);
        return ok;
    }

private:
    // Writes all 58 bytes from the current dataBytes; writeHeader() and finish() share it, so both
    // headers have the same layout.
    void fillHeader(uint8_t* h) const {
        uint32_t frameBytes = (uint32_t)sampleBytes * (uint32_t)channels;
        // The divisor is at least 2, since createWavFile refuses fewer than one channel.
        uint32_t frames = (uint32_t)(dataBytes / frameBytes);
        std::memcpy(h, "RIFF", 4);
        // The RIFF size covers everything after its own field, padding included, while the data
        // chunk's size leaves the padding out. Three 24-bit mono frames give 50 + 9 + 1 = 60 here
        // and 9 there.
        put32(h + 4, (uint32_t)(kHeaderSize - 8 + dataBytes + (dataBytes & 1)));
        std::memcpy(h + 8, "WAVE", 4);
        std::memcpy(h + 12, "fmt ", 4);
        put32(h + 16, 18);
        put16(h + 20, format == SampleFormat::Float32 ? kFormatFloat : kFormatPcm);
        put16(h + 22, (uint16_t)channels);
        put32(h + 24, (uint32_t)sampleRate);
        // Bytes per second: stereo float at 44100 Hz gives 44100 * 8 = 352800.
        put32(h + 28, (uint32_t)((uint64_t)sampleRate * frameBytes));
        put16(h + 32, (uint16_t)frameBytes);
        put16(h + 34, (uint16_t)(sampleBytes * 8));
        put16(h + 36, 0);  // no extension bytes
        std::memcpy(h + 38, "fact", 4);
        put32(h + 42, 4);
        put32(h + 46, frames);
        std::memcpy(h + 50, "data", 4);
        put32(h + 54, (uint32_t)dataBytes);
    }

    FILE* file;
    int channels;
    int sampleRate;
    SampleFormat format;
    int sampleBytes;
    uint64_t dataBytes = 0;
    bool tooLarge = false;
    std::vector<uint8_t> bytes;
};

}  // namespace

std::unique_ptr<AudioFileReader> openWavFile(const std::string& path, std::string& error) {
    FILE* file = openFileUtf8(path, "rb");
    if (!file) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    // Until the reader takes over the file, each error after opening must return through here, or
    // the file would stay open.
    auto fail = [&](const std::string& reason) -> std::unique_ptr<AudioFileReader> {
        std::fclose(file);
        error = "'" + path + "' is not a WAV file this build reads: " + reason;
        return nullptr;
    };

    int64_t length = fileLength(file);
    uint8_t riff[12];
    if (length < 12 || !readExactly(file, riff, sizeof riff)) return fail("it is too short");
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail("it does not begin with a RIFF WAVE header");
    // The RIFF size may be wrong (streamed files); the real length bounds everything.
    int64_t end = std::min<int64_t>(length, 8 + (int64_t)le32(riff + 4));
    // A size field below 4, such as the 0 of a header that was not completed, would end the file
    // before its first chunk; the real length is used instead.
    if (end < 12) end = length;

    DataLayout layout;
    bool haveFormat = false;
    int64_t dataOffset = -1, dataSize = 0;
    // The data chunk's size as its header gives it; 0xFFFFFFFF is how
    // streaming writers leave the length open.
    uint32_t declaredDataSize = 0;
    int64_t offset = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
    while (offset + 8 <= end) {
        uint8_t chunk[8];
        if (!seekTo(file, offset) || !readExactly(file, chunk, sizeof chunk))
            return fail("a chunk header cannot be read");
        uint32_t size = le32(chunk + 4);
        int64_t bodyStart = offset + 8;
        int64_t available = end - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFormat) return fail("it has two format chunks");
            // Checked before the buffer is allocated, so a false size cannot ask for more memory
            // than the file has bytes.
            if ((int64_t)size > available) return fail("its format chunk runs past the end");
            std::vector<uint8_t> body(size);
            if (!readExactly(file, body.data(), size))
                return fail("its format chunk cannot be read");
            std::string reason;
            if (!parseFormat(body.data(), size, layout, reason)) return fail(reason);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The -1 that dataOffset starts with doubles as the mark that no data chunk has been
            // seen.
            if (dataOffset >= 0) return fail("it has two data chunks");
            dataOffset = bodyStart;
            // A size beyond the file (a recording cut short, or a streamed
            // file's placeholder) keeps what is there.
            dataSize = std::min<int64_t>(size, available);
            declaredDataSize = size;
        }
        // Chunks are padded to an even length.
        offset = bodyStart + (int64_t)size + (size & 1);
    }
    if (!haveFormat) return fail("it has no format chunk");
    if (dataOffset < 0) return fail("it has no data chunk");

    layout.dataOffset = dataOffset;
    // Worked out after the loop because the data chunk may come before the format chunk. The
    // division drops an incomplete last frame.
    layout.frames = dataSize / layout.bytesPerFrame;
    layout.declaredFrames =
        declaredDataSize == 0xFFFFFFFFu ? -1 : (int64_t)declaredDataSize / layout.bytesPerFrame;
    // The reader owns the file from here on, so fail must not be used any more.
    return std::make_unique<WavFileReader>(file, layout);
}

std::unique_ptr<AudioFileWriter> createWavFile(const std::string& path, int channels,
                                               int sampleRate, std::string& error) {
    return createWavFile(path, SampleFormat::Float32, channels, sampleRate, error);
}

std::unique_ptr<AudioFileWriter> createWavFile(const std::string& path, SampleFormat format,
                                               int channels, int sampleRate, std::string& error) {
    // The sign of the rate is tested before the cast, which would turn a negative one into a large
    // number. Up to 8 channels of 4 bytes keep the frame size within its 16-bit header field.
    if (channels < 1 || channels > 8 || sampleRate <= 0 || (uint32_t)sampleRate > kMaxSampleRate) {
        error = "cannot write " + std::to_string(channels) + " channels at " +
                std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    FILE* file = openFileUtf8(path, "wb");
    if (!file) {
        error = "cannot create '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    // The writer now owns the file, so the error return below closes it through the destructor.
    auto writer = std::make_unique<WavFileWriter>(file, channels, sampleRate, format);
    if (!writer->writeHeader()) {
        error = "cannot write to '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    return writer;
}
