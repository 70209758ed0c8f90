// The built-in WAV codec (the Windows build's only one) on files built
// byte by byte: the sample formats it reads, and damaged headers.
#include "apps/render/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "tests/render/render_test_support.h"

namespace {

// Little-endian by shifting, so the bytes come out the same on any host: 0xFFFE becomes FE FF.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}
// The size field counts the body alone, without the pad byte that keeps the next chunk on an even
// offset: a 5-byte body says 5 and takes 8 + 6 = 14 bytes.
void chunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    put32(out, (uint32_t)body.size());
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

// Builds the body only; chunk() adds the id and size. It is 16 bytes long, or 40 when extensible:
// then the first field holds 0xFFFE and the real tag moves to offset 24, as the start of the
// 16-byte sub-format that tail completes. Tests below patch single bytes by these offsets, so the
// field order must stay.
std::vector<uint8_t> formatChunk(uint16_t tag, int channels, uint32_t rate, int bits,
                                 bool extensible = false) {
    std::vector<uint8_t> body;
    put16(body, extensible ? 0xFFFE : tag);
    put16(body, (uint16_t)channels);
    put32(body, rate);
    put32(body, rate * (uint32_t)channels * (uint32_t)bits / 8);
    put16(body, (uint16_t)(channels * bits / 8));
    put16(body, (uint16_t)bits);
    if (extensible) {
        put16(body, 22);
        put16(body, (uint16_t)bits);
        // Speaker mask: 3 is front left and front right, 4 is front centre.
        put32(body, channels == 2 ? 3 : 4);
        put16(body, tag);
        const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        body.insert(body.end(), tail, tail + 14);
    }
    return body;
}

// The RIFF size covers the WAVE id and the chunks but not the first 8 bytes: with no chunks it is
// 4 in a file of 12 bytes.
std::vector<uint8_t> riff(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    put32(file, (uint32_t)(4 + chunks.size()));
    file.insert(file.end(), {'W', 'A', 'V', 'E'});
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

class WavCodec : public RenderToolTest {
protected:
    // Each call rewrites the same test.wav, so drop the reader of one call before making the next.
    std::unique_ptr<AudioFileReader> open(const std::vector<uint8_t>& bytes, std::string& error) {
        writeBytes(path("test.wav"), bytes);
        return openWavFile(path("test.wav"), error);
    }
    // Reads the whole file in one call and checks that a further read returns 0 frames. It uses
    // EXPECT and an early return because gtest's ASSERT macros need a function returning void.
    std::vector<float> readAll(const std::vector<uint8_t>& bytes, int expectedChannels) {
        std::string error;
        auto reader = open(bytes, error);
        EXPECT_TRUE(reader) << error;
        if (!reader) return {};
        EXPECT_EQ(reader->info().channels, expectedChannels);
        std::vector<float> samples((size_t)(reader->info().frames * expectedChannels));
        EXPECT_EQ(reader->read(samples.data(), reader->info().frames), reader->info().frames);
        EXPECT_EQ(reader->read(samples.data(), 1), 0) << "nothing after the data";
        return samples;
    }
};

// Integer samples are divided by 2 to the power of bits - 1, so the most negative value gives
// exactly -1 and the largest stays just below 1. In the 24-bit case the bytes 00 00 C0 are
// -4194304, and divided by 8388608 that is -0.5. Float samples must come through unscaled and
// unclipped, even the lowest finite one.
TEST_F(WavCodec, ReadsEachSampleFormatToItsFullScaleValue) {
    struct Case {
        const char* name;
        uint16_t tag;
        int bits;
        bool extensible;
        std::vector<uint8_t> data;  // two stereo frames
        std::vector<float> expected;
    };
    const float minFloat = std::numeric_limits<float>::lowest();
    std::vector<uint8_t> floats;
    for (float f : {0.25f, -1.5f, minFloat, 3.0f}) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put32(floats, bits);
    }
    const Case cases[] = {
        {"16-bit",
         1,
         16,
         false,
         {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0x01, 0x00},
         {-1.0f, 32767 / 32768.0f, 0.5f, 1 / 32768.0f}},
        {"24-bit",
         1,
         24,
         false,
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xC0, 0xFF, 0xFF, 0xFF},
         {-1.0f, 8388607 / 8388608.0f, -0.5f, -1 / 8388608.0f}},
        {"32-bit",
         1,
         32,
         false,
         {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
          0x00},
         {-1.0f, 0.5f, 0.0f, (float)(256.0 / 2147483648.0)}},
        {"float", 3, 32, false, floats, {0.25f, -1.5f, minFloat, 3.0f}},
        {"extensible 24-bit",
         1,
         24,
         true,
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xC0, 0xFF, 0xFF, 0xFF},
         {-1.0f, 8388607 / 8388608.0f, -0.5f, -1 / 8388608.0f}},
        {"extensible float", 3, 32, true, floats, {0.25f, -1.5f, minFloat, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> chunks;
        // The reader has to skip this unknown chunk with its pad: the format chunk starts at 12 +
        // 14 = 26, not at 25.
        chunk(chunks, "LIST", {'I', 'N', 'F', 'O', 'x'});  // odd size: a pad byte follows
        chunk(chunks, "fmt ", formatChunk(c.tag, 2, 48000, c.bits, c.extensible));
        chunk(chunks, "data", c.data);
        EXPECT_EQ(readAll(riff(chunks), 2), c.expected);
    }
}

// Covers the writer across two calls, then reads the one file through two paths: the codec
// directly and the build's own back end.
TEST_F(WavCodec, WritesFloatFilesItAndLibsndfileReadBack) {
    Audio signal = testSignal(2, 1001, 96000, 3);
    signal.samples[5] = 2.5f;  // beyond full scale stays as it is
    std::string error;
    auto writer = createWavFile(path("float.wav"), 2, 96000, error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->write(signal.samples.data(), 600));
    // write() counts frames while the pointer moves in samples: 600 stereo frames are 1200 floats,
    // and 600 + 401 makes the 1001 frames of the signal.
    ASSERT_TRUE(writer->write(signal.samples.data() + 1200, 401));
    ASSERT_TRUE(writer->finish(error)) << error;

    auto reader = openWavFile(path("float.wav"), error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->info().sampleRate, 96000);
    EXPECT_EQ(reader->info().encoding, "32-bit float");
    // And the build's back end (libsndfile where there is one).
    Audio back = readAudio(path("float.wav"));
    EXPECT_EQ(back.sampleRate, 96000);
    EXPECT_TRUE(sameBits(back, signal));
}

TEST_F(WavCodec, MonoFilesAndDataCutShort) {
    std::vector<uint8_t> chunks;
    chunk(chunks, "fmt ", formatChunk(1, 1, 8000, 16));
    // The data chunk claims 100 bytes; 5 are there: two frames and a half.
    chunks.insert(chunks.end(), {'d', 'a', 't', 'a', 100, 0, 0, 0, 0x00, 0x40, 0x00, 0xC0, 0x12});
    EXPECT_EQ(readAll(riff(chunks), 1), (std::vector<float>{0.5f, -0.5f}));
}

TEST_F(WavCodec, DamagedOrUnsupportedHeadersAreRefused) {
    // Puts a valid 4-byte data chunk after the given format body, so that the format is the only
    // thing to object to.
    auto withFormat = [](const std::vector<uint8_t>& format) {
        std::vector<uint8_t> chunks;
        chunk(chunks, "fmt ", format);
        chunk(chunks, "data", {0, 0, 0, 0});
        return riff(chunks);
    };
    std::vector<uint8_t> noData;
    chunk(noData, "fmt ", formatChunk(1, 2, 44100, 16));
    std::vector<uint8_t> noFormat;
    chunk(noFormat, "data", {0, 0, 0, 0});
    // A bare chunk header claiming 0x7FFFFFFF bytes with no body behind it.
    std::vector<uint8_t> longFormat = {'f', 'm', 't', ' ', 0xFF, 0xFF, 0xFF, 0x7F};
    std::vector<uint8_t> badExtension = formatChunk(1, 2, 44100, 16, true);
    // Offset 30 lies in the sub-format beyond its two tag bytes, so the tag still says PCM while
    // the identifier as a whole matches no known one.
    badExtension[30] ^= 1;
    std::vector<uint8_t> mismatchedFrame = formatChunk(1, 2, 44100, 16);
    // Offset 12 is the low byte of the frame size: 2 channels of 16 bits need 4, and the header
    // now says 3.
    mismatchedFrame[12] = 3;
    // The two chunks are identical, so even a harmless repeat is refused. No data chunk follows,
    // yet the message expected is the one about the repeat.
    std::vector<uint8_t> twoFormats;
    chunk(twoFormats, "fmt ", formatChunk(1, 2, 44100, 16));
    chunk(twoFormats, "fmt ", formatChunk(1, 2, 44100, 16));

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Each message is a fragment that the error must contain, which shows the file was refused for
    // the intended reason and not for some other defect.
    const Case cases[] = {
        {"empty", {}, "it is too short"},
        {"not RIFF", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "RIFF WAVE header"},
        {"no chunks", riff({}), "no format chunk"},
        {"no data", riff(noData), "no data chunk"},
        {"no format", riff(noFormat), "no format chunk"},
        {"format past the end", riff(longFormat), "format chunk runs past the end"},
        {"short format", withFormat({1, 0, 2, 0}), "less than 16"},
        {"8-bit", withFormat(formatChunk(1, 2, 44100, 8)), "8-bit PCM"},
        {"64-bit float", withFormat(formatChunk(3, 2, 44100, 64)), "64-bit float"},
        {"a-law", withFormat(formatChunk(6, 1, 8000, 8)), "format 6"},
        {"three channels", withFormat(formatChunk(1, 3, 44100, 16)), "3 channels"},
        {"no channels", withFormat(formatChunk(1, 0, 44100, 16)), "0 channels"},
        {"rate 0", withFormat(formatChunk(1, 2, 0, 16)), "header gives a sample rate of 0"},
        {"frame size", withFormat(mismatchedFrame), "frame size 3"},
        {"unknown sub-format", withFormat(badExtension), "unknown sub-format"},
        {"two formats", riff(twoFormats), "two format chunks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(open(c.bytes, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Every prefix of a valid file, and single-byte changes to its header:
// each opens or is refused, and reading stays inside the file.
TEST_F(WavCodec, TruncationsAndCorruptionsNeverReadOutside) {
    // The file has 128 bytes: 12 of RIFF header, 48 of format chunk, 8 of data header and 60 of
    // data, which is 10 frames of 6 bytes.
    std::vector<uint8_t> chunks;
    chunk(chunks, "fmt ", formatChunk(1, 2, 44100, 24, true));
    std::vector<uint8_t> data(60, 0x11);
    chunk(chunks, "data", data);
    std::vector<uint8_t> file = riff(chunks);
    // Ten stereo frames need 20 floats, so the reads below fit with room to spare.
    std::vector<float> samples(64);
    for (size_t length = 0; length <= file.size(); ++length) {
        std::string error;
        auto reader =
            open(std::vector<uint8_t>(file.begin(), file.begin() + (std::ptrdiff_t)length), error);
        if (reader) {
            // A frame is 2 channels of 3 bytes, and a cut file may not promise more frames than
            // its bytes could hold. Cut at 100 bytes, 32 bytes of data remain, so 5 whole frames,
            // and 30 is within 100.
            EXPECT_LE(reader->info().frames * 6, (int64_t)length);
            reader->read(samples.data(), 10);
        }
    }
    // The first 68 bytes are headers, so this range also changes the first 12 bytes of sample
    // data. The values are zero, one, both sides of the sign bit and all ones.
    for (size_t at = 0; at < 80; ++at)
        for (uint8_t value : std::initializer_list<uint8_t>{0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::vector<uint8_t> changed = file;
            changed[at] = value;
            std::string error;
            auto reader = open(changed, error);
            if (reader && reader->info().frames <= 10) reader->read(samples.data(), 10);
        }
}

}  // namespace
