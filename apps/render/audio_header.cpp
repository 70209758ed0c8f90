/*
 * Walks the chunks of a WAV or AIFF file to find its sample rate and the length its header claims,
 * without decoding any audio. readAudioHeaderFacts checks the 12-byte start and picks riffFacts or
 * aiffFacts, which step from chunk to chunk through File::readAt. Both give up with nullopt on a
 * short read or after kMaxChunks chunks, so a damaged file cannot keep them looping.
 */
#include "apps/render/audio_header.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "apps/render/file_paths.h"

namespace {

// Chunks followed before giving up on finding the data.
constexpr int kMaxChunks = 4096;

uint32_t le32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
uint16_t le16(const uint8_t* p) {
    return (uint16_t)(p[0] | (p[1] << 8));
}
uint64_t le64(const uint8_t* p) {
    return (uint64_t)le32(p) | ((uint64_t)le32(p + 4) << 32);
}
uint32_t be32(const uint8_t* p) {
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}

// The 80-bit IEEE extended number AIFF gives its sample rate in.
double extended80(const uint8_t* p) {
    int exponent = ((p[0] & 0x7F) << 8) | p[1];
    uint64_t mantissa = ((uint64_t)be32(p + 2) << 32) | be32(p + 6);
    if (exponent == 0 && mantissa == 0) return 0;
    // The mantissa's top bit is worth 1, hence the extra 63. For 44100 Hz the exponent is 16398
    // and the mantissa 44100 * 2^48; 16398 - 16383 - 63 = -48 scales it back to 44100.
    double value = std::ldexp((double)mantissa, exponent - 16383 - 63);
    return (p[0] & 0x80) ? -value : value;
}

class File {
public:
    explicit File(const std::string& path) : file(openFileUtf8(path, "rb")) {}
    ~File() {
        if (file) std::fclose(file);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool readAt(int64_t offset, void* buffer, size_t size) {
#ifdef _WIN32
        if (_fseeki64(file, offset, SEEK_SET) != 0) return false;
#else
        if (fseeko(file, (off_t)offset, SEEK_SET) != 0) return false;
#endif
        // A partial read counts as failure, so callers never parse bytes that were not filled in.
        return std::fread(buffer, 1, size, file) == size;
    }
    explicit operator bool() const {
        return file != nullptr;
    }

private:
    FILE* file;
};

std::optional<AudioHeaderFacts> riffFacts(File& file, bool rf64) {
    AudioHeaderFacts facts;
    uint32_t blockAlign = 0;
    std::optional<uint64_t> ds64DataSize;
    int64_t offset = 12;
    for (int chunks = 0; chunks < kMaxChunks; ++chunks) {
        uint8_t header[8];
        if (!file.readAt(offset, header, sizeof header)) return std::nullopt;
        uint32_t size = le32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            uint8_t body[16];
            if (size < 16 || !file.readAt(offset + 8, body, sizeof body)) return std::nullopt;
            facts.sampleRate = (double)le32(body + 4);
            blockAlign = le16(body + 12);
        } else if (std::memcmp(header, "ds64", 4) == 0) {
            uint8_t body[16];
            if (size < 16 || !file.readAt(offset + 8, body, sizeof body)) return std::nullopt;
            ds64DataSize = le64(body + 8);
        } else if (std::memcmp(header, "data", 4) == 0) {
            uint64_t dataSize = size;
            // Only RF64 may take the real size from ds64, and that chunk must have come before
            // data, since the walk ends here.
            if (size == 0xFFFFFFFFu) {
                if (!rf64 || !ds64DataSize) return facts;  // the length is left open
                dataSize = *ds64DataSize;
            }
            // Without an earlier fmt chunk blockAlign is 0 and the count stays unset, avoiding a
            // division by zero. 1000 bytes at 4 per frame give 250.
            if (blockAlign > 0) facts.declaredFrames = (int64_t)(dataSize / blockAlign);
            return facts;
        }
        // Chunks are padded to an even length: size 5 advances 8 + 5 + 1 = 14 bytes. The 64-bit
        // cast keeps sizes near 4 GiB from wrapping.
        offset += 8 + (int64_t)size + (size & 1);
    }
    return std::nullopt;
}

std::optional<AudioHeaderFacts> aiffFacts(File& file) {
    int64_t offset = 12;
    for (int chunks = 0; chunks < kMaxChunks; ++chunks) {
        uint8_t header[8];
        if (!file.readAt(offset, header, sizeof header)) return std::nullopt;
        uint32_t size = be32(header + 4);
        if (std::memcmp(header, "COMM", 4) == 0) {
            // COMM holds channels (2 bytes), frames (4), bits (2), then the 10-byte rate, 18 in
            // all.
            uint8_t body[18];
            if (size < 18 || !file.readAt(offset + 8, body, sizeof body)) return std::nullopt;
            AudioHeaderFacts facts;
            facts.declaredFrames = (int64_t)be32(body + 2);
            facts.sampleRate = extended80(body + 8);
            return facts;
        }
        offset += 8 + (int64_t)size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<AudioHeaderFacts> readAudioHeaderFacts(const std::string& path) {
    File file(path);
    uint8_t start[12];
    // The null test must precede readAt, which seeks on the FILE without checking it.
    if (!file || !file.readAt(0, start, sizeof start)) return std::nullopt;
    bool riff = std::memcmp(start, "RIFF", 4) == 0, rf64 = std::memcmp(start, "RF64", 4) == 0;
    if ((riff || rf64) && std::memcmp(start + 8, "WAVE", 4) == 0) return riffFacts(file, rf64);
    if (std::memcmp(start, "FORM", 4) == 0 &&
        (std::memcmp(start + 8, "AIFF", 4) == 0 || std::memcmp(start + 8, "AIFC", 4) == 0))
        return aiffFacts(file);
    return std::nullopt;
}
