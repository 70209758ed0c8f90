// The preset-file images: byte-exact layouts, round trips, header checks,
// counts, and images cut short at every length.
#include "engine/preset_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/random.h"
#include "engine/factory_bank.h"
#include "fake_host.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Shifts of 24, 16, 8 and 0 store the most significant byte first, so 8 becomes 0, 0, 0, 8. The
// four bytes must already exist: the index is unchecked and the image does not grow.
void putBig(Bytes& image, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + (size_t)i] = (uint8_t)(value >> (24 - 8 * i));
}

// Copies the bits without converting the number: 0.015f gives 0x3C75C28F, where a cast to integer
// would give 0.
uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Leaves out the terminating zero; callers pad a name to its 28-byte field with resize.
Bytes text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

// The range must lie inside the image, since the iterators are not checked.
Bytes slice(const Bytes& image, size_t at, size_t size) {
    return Bytes(image.begin() + (long)at, image.begin() + (long)(at + size));
}

// The buffer has exactly the required size, so each use also shows that an exact fit is accepted.
// A wrong size is recorded as a failure, but the image is still returned.
Bytes programImage(MxAudio& fx) {
    Bytes image(kProgramFileSize);
    EXPECT_EQ(encodeProgram(fx.engine(), image), kProgramFileSize);
    return image;
}

Bytes bankImage(MxAudio& fx) {
    Bytes image(kBankFileSize);
    EXPECT_EQ(encodeBank(fx.engine(), image), kBankFileSize);
    return image;
}

// Distinct values and names in every program, none equal to the factory's.
void editEveryProgram(MxAudio& fx) {
    for (int p = 0; p < kProgramCount; ++p) {
        // With 100 programs of 12 values this runs from -0.3 (program 0, value 0) to 0.899
        // (program 99, value 11), so some values lie below 0 and a codec that clamped them would
        // be noticed.
        for (int i = 0; i < kParamCount; ++i)
            fx.program(p).setValue(i, (float)(p * kParamCount + i) / 1000.0f - 0.3f);
        std::string name = "Edited " + std::to_string(p);
        fx.program(p).name.set(name.c_str());
    }
}

// What decoding must not touch, taken before and compared after.
struct Snapshot {
    // Names are copied into strings, so a later change to the effect cannot alter a snapshot
    // already taken.
    explicit Snapshot(MxAudio& fx) : program(fx.getProgram()) {
        for (int p = 0; p < kProgramCount; ++p) {
            names.emplace_back(fx.program(p).name.text().chars);
            for (int i = 0; i < kParamCount; ++i) values.push_back(fx.program(p).value(i));
        }
        // The current parameters are read through the effect as well as from the stored programs,
        // so a change to just one of the two still shows.
        for (int i = 0; i < kParamCount; ++i) params.push_back(fx.getParameter(i));
    }
    // Compares member by member, floats with ==, so a NaN anywhere would make two snapshots
    // unequal.
    bool operator==(const Snapshot&) const = default;
    int program;
    std::vector<std::string> names;
    std::vector<float> values, params;
};

TEST(PresetCodec, ProgramZeroAfterCreationByteForByte) {
    auto fx = makeEffect();
    Bytes image = programImage(*fx);

    Bytes expected = text("CcnK");
    // 0x60 is 96, the 104 bytes of the image less the first 8. The bank and the chunks inside it
    // have 0 in this place.
    expected.insert(expected.end(), {0, 0, 0, 0x60});
    for (uint8_t b : text("FxCk")) expected.push_back(b);
    expected.insert(expected.end(), {0, 0, 0, 1});
    for (uint8_t b : text("VRNK")) expected.push_back(b);
    expected.insert(expected.end(), {0, 0, 0, 1, 0, 0, 0, 0x0C});
    for (uint8_t b : text("LP 30dB")) expected.push_back(b);
    // Ends the name field at byte 56: 28 bytes of header and 28 of name, here 7 characters and 21
    // zeros. The next resize makes room for the values, which putBig needs.
    expected.resize(56, 0);
    expected.resize(kProgramFileSize);
    for (int i = 0; i < kParamCount; ++i)
        putBig(expected, 56 + 4 * (size_t)i, bitsOf(factoryBank[0].values[i]));
    EXPECT_EQ(image, expected);
    // Literal bytes pin the byte order independently of putBig and bitsOf, which built the
    // expected image above.
    EXPECT_EQ(slice(image, 56, 4), (Bytes{0x3C, 0x75, 0xC2, 0x8F}));  // 0.015
}

// Edits made after a program is selected must reach the image, and -3.5 must do so unclamped.
TEST(PresetCodec, ProgramImageHoldsTheCurrentParameters) {
    auto fx = makeEffect();
    fx->setProgram(42);
    fx->setParameter(kParamCutoff, 0.125f);
    fx->setParameter(11, -3.5f);
    Bytes image = programImage(*fx);
    // The name field starts at 28; the lambda pads the expected name, as resize returns nothing to
    // compare with.
    EXPECT_EQ(slice(image, 28, 28), [] {
        Bytes name = text("VOC Male2");
        name.resize(28, 0);
        return name;
    }());
    Bytes cutoff(4), last(4);
    putBig(cutoff, 0, bitsOf(0.125f));
    putBig(last, 0, bitsOf(-3.5f));
    // Value i starts at 56 + 4 * i, so value 1 is at 60 and value 11, the last, at 100.
    EXPECT_EQ(slice(image, 60, 4), cutoff);
    EXPECT_EQ(slice(image, 100, 4), last);
}

TEST(PresetCodec, BankImageLayout) {
    auto fx = makeEffect();
    Bytes image = bankImage(*fx);
    // 156 bytes before the first chunk plus 100 chunks of 104 bytes.
    ASSERT_EQ(image.size(), 10556u);
    EXPECT_EQ(slice(image, 0, 28),
              (Bytes{'C', 'c', 'n', 'K', 0,   0,   0, 0, 'F', 'x', 'B', 'k', 0, 0,
                     0,   1,   'V', 'R', 'N', 'K', 0, 0, 0,   1,   0,   0,   0, 100}));
    EXPECT_EQ(slice(image, 28, 128), Bytes(128, 0));
    for (int p = 0; p < kProgramCount; ++p) {
        SCOPED_TRACE(p);
        // Each chunk has the layout of a program file apart from its bytes 4 to 7, which are zero
        // here.
        size_t at = 156 + 104 * (size_t)p;
        Bytes chunk = slice(image, at, 104);
        EXPECT_EQ(slice(chunk, 0, 28),
                  (Bytes{'C', 'c', 'n', 'K', 0,   0,   0, 0, 'F', 'x', 'C', 'k', 0, 0,
                         0,   1,   'V', 'R', 'N', 'K', 0, 0, 0,   1,   0,   0,   0, 12}));
        Bytes name = text(factoryBank[p].name);
        name.resize(28, 0);
        EXPECT_EQ(slice(chunk, 28, 28), name);
        Bytes values(48);
        for (int i = 0; i < kParamCount; ++i)
            putBig(values, 4 * (size_t)i, bitsOf(factoryBank[p].values[i]));
        EXPECT_EQ(slice(chunk, 56, 48), values);
    }
    Bytes last = text("default");
    last.resize(28, 0);
    // The last chunk starts at 156 + 99 * 104 = 10452. Writing out the offset and the name checks
    // the end of the bank without the loop's arithmetic or the factory table.
    EXPECT_EQ(slice(image, 10452 + 28, 28), last);
}

TEST(PresetCodec, NamesAreCutTo26Characters) {
    auto fx = makeEffect();
    char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    fx->setProgramName(longName);  // stores 27 characters
    // Of the 30 characters given, 26 reach the file, followed by two zeros that fill the 28-byte
    // field.
    Bytes expected = text("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    expected.resize(28, 0);
    EXPECT_EQ(slice(programImage(*fx), 28, 28), expected);
    EXPECT_EQ(slice(bankImage(*fx), 156 + 28, 28), expected);
}

// One byte too few must give 0 and no partial image. The 0xAA filling would show a header written
// before the size was checked.
TEST(PresetCodec, BuffersTooSmallGetNothing) {
    auto fx = makeEffect();
    Bytes small(kProgramFileSize - 1, 0xAA);
    EXPECT_EQ(encodeProgram(fx->engine(), small), 0u);
    Bytes bank(kBankFileSize - 1, 0xAA);
    EXPECT_EQ(encodeBank(fx->engine(), bank), 0u);
    EXPECT_EQ(small, Bytes(kProgramFileSize - 1, 0xAA));
    EXPECT_EQ(bank, Bytes(kBankFileSize - 1, 0xAA));
}

// The image carries no program number: a sound saved from program 3 lands in program 17 because
// that one is selected in the target.
TEST(PresetCodec, ProgramRoundTripIntoTheCurrentProgram) {
    auto source = makeEffect();
    source->setProgram(3);
    for (int i = 0; i < kParamCount; ++i) source->setParameter(i, 0.01f * (float)i - 0.02f);
    char name[] = "My own sound";
    source->setProgramName(name);
    Bytes image = programImage(*source);

    auto target = makeEffect();
    target->setProgram(17);
    // Drops the calls recorded while the effects were set up, so the count below covers decoding
    // alone.
    FakeHost::calls.clear();
    ASSERT_TRUE(decodeProgram(target->engine(), image.data(), image.size()));
    EXPECT_EQ(target->getProgram(), 17);
    EXPECT_STREQ(target->program(17).name.text().chars, "My own sound");
    // Exact equality is right here: both sides compute the same expression, and the file carries
    // the float's bits unchanged. The current parameter and the stored program must both change.
    for (int i = 0; i < kParamCount; ++i) {
        EXPECT_EQ(target->getParameter(i), 0.01f * (float)i - 0.02f) << i;
        EXPECT_EQ(target->program(17).value(i), 0.01f * (float)i - 0.02f) << i;
    }
    // Program 3 was the source's number; in the target it must keep its factory name.
    EXPECT_STREQ(target->program(3).name.text().chars, factoryBank[3].name);
    // The codec tells no host; the face that ran the load does.
    EXPECT_EQ(FakeHost::count(audioMasterUpdateDisplay), 0);
    EXPECT_EQ(programImage(*target), image);
}

// A program file may hold any value: a Drive of 1.2 decodes and stays
// stored as 1.2, and plays as Drive 1, finite, as every value outside 0..1
// plays as its limit.
TEST(PresetCodec, AProgramFileWithDriveAbove1PlaysAsDrive1) {
    // Both renders must differ in nothing but how Drive is set, or the byte comparison at the end
    // would fail for another reason.
    auto render = [](float drive, bool throughFile) {
        auto fx = makeEffect();
        fx->setProgram(61);                        // with distortion
        fx->setParameter(kParamDistType, 0.025f);  // "Transistor", a driven pole
        if (throughFile) {
            auto source = makeEffect();
            // The file replaces all twelve values, so the source first takes over the other eleven
            // from the effect under test.
            for (int i = 0; i < kParamCount; ++i) source->setParameter(i, fx->getParameter(i));
            source->setParameter(kParamDrive, drive);
            Bytes image = programImage(*source);
            EXPECT_EQ(image.size(), 104u);
            EXPECT_TRUE(decodeProgram(fx->engine(), image.data(), image.size()));
            EXPECT_EQ(fx->getParameter(kParamDrive), drive);
        } else {
            fx->setParameter(kParamDrive, drive);
        }
        // Restarts the random sequence for each render, so whatever is drawn from it is the same
        // in both.
        setRandomState(5u);
        std::vector<float> left(102400), right(102400);
        // A square wave between 1 and 0 with a period of 200 samples, the same on both channels.
        for (size_t j = 0; j < left.size(); ++j) left[j] = right[j] = (float)((j % 200) < 100);
        float* channels[2] = {left.data(), right.data()};
        // 200 blocks of 512 samples, processed in place: the input pointers also serve as the
        // output.
        for (int start = 0; start < 102400; start += 512) {
            float* block[2] = {channels[0] + start, channels[1] + start};
            fx->processReplacing(block, block, 512);
        }
        return left;
    };
    const std::vector<float> fromFile = render(1.2f, true);
    // Checked before the comparison, because memcmp would also accept two renders holding the same
    // NaN bits.
    for (float sample : fromFile) ASSERT_TRUE(std::isfinite(sample));
    const std::vector<float> atLimit = render(1.0f, false);
    EXPECT_EQ(std::memcmp(fromFile.data(), atLimit.data(), fromFile.size() * sizeof(float)), 0);
}

TEST(PresetCodec, BankRoundTripReplacesEveryProgramAndSelectsTheFirst) {
    auto source = makeEffect();
    editEveryProgram(*source);
    Bytes image = bankImage(*source);

    auto target = makeEffect();
    // Starts away from program 0, so the selection made by decoding can be seen.
    target->setProgram(55);
    FakeHost::calls.clear();
    ASSERT_TRUE(decodeBank(target->engine(), image.data(), image.size()));
    EXPECT_EQ(target->getProgram(), 0);
    Snapshot sourceState(*source), targetState(*target);
    EXPECT_EQ(targetState.names, sourceState.names);
    EXPECT_EQ(targetState.values, sourceState.values);
    // The live parameters must follow the new program 0, not keep the values of program 55.
    for (int i = 0; i < kParamCount; ++i)
        EXPECT_EQ(target->getParameter(i), source->program(0).value(i));
    EXPECT_EQ(FakeHost::count(audioMasterUpdateDisplay), 0);
    EXPECT_EQ(bankImage(*target), image);
}

// A bank's bytes 28..103 lie in its reserved area: the header passes, the
// name is empty and the twelve values are zero.
TEST(PresetCodec, ABankReadAsAProgramGivesAnEmptyNameAndZeros) {
    auto fx = makeEffect();
    Bytes image = bankImage(*fx);
    fx->setProgram(9);
    // Bytes 8 to 11 say FxBk here, which the program decoder does not check. The count at byte 24
    // is 100, yet twelve values are stored.
    ASSERT_TRUE(decodeProgram(fx->engine(), image.data(), image.size()));
    EXPECT_EQ(fx->getProgram(), 9);
    EXPECT_STREQ(fx->program(9).name.text().chars, "");
    for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(fx->getParameter(i), 0.0f) << i;
}

TEST(PresetCodec, AProgramCountOfEightLeavesTheLastFourValues) {
    auto fx = makeEffect();
    for (int i = 0; i < kParamCount; ++i) fx->setParameter(i, 0.75f);
    Bytes image = programImage(*fx);
    // Byte 24 holds the value count. The image still contains all twelve values at 0.75, so the
    // count and not the image's length decides how many are applied.
    putBig(image, 24, 8);
    for (int i = 0; i < kParamCount; ++i) fx->setParameter(i, 0.25f);
    ASSERT_TRUE(decodeProgram(fx->engine(), image.data(), image.size()));
    for (int i = 0; i < kParamCount; ++i)
        EXPECT_EQ(fx->getParameter(i), i < 8 ? 0.75f : 0.25f) << i;
}

// A bank whose chunks hold 13 values: the 13th is skipped over, 12 stored.
TEST(PresetCodec, BankChunksWithThirteenValues) {
    // A chunk with 13 values takes 56 + 13 * 4 = 108 bytes.
    Bytes image(156 + 100 * 108, 0);
    // The length is given because the literal contains zero bytes, at which a string copy would
    // stop.
    std::memcpy(image.data(), "CcnK\0\0\0\0FxBk\0\0\0\1VRNK\0\0\0\1", 24);
    putBig(image, 24, 100);
    for (int p = 0; p < 100; ++p) {
        size_t at = 156 + 108 * (size_t)p;
        std::memcpy(&image[at], "CcnK\0\0\0\0FxCk\0\0\0\1VRNK\0\0\0\1", 24);
        // The decoder must step by each chunk's own count: chunk 1 starts at 156 + 108 = 264,
        // while a fixed step of 104 would read it from 260.
        putBig(image, at + 24, 13);
        std::string name = "Thirteen " + std::to_string(p);
        std::memcpy(&image[at + 28], name.c_str(), name.size());
        // Sixteenths are exact in a float, so the values can be compared with ==.
        for (int k = 0; k < 13; ++k)
            putBig(image, at + 56 + 4 * (size_t)k, bitsOf((float)p + (float)k / 16.0f));
    }
    auto fx = makeEffect();
    ASSERT_TRUE(decodeBank(fx->engine(), image.data(), image.size()));
    for (int p = 0; p < 100; ++p) {
        EXPECT_EQ(fx->program(p).name.text().chars, "Thirteen " + std::to_string(p));
        for (int k = 0; k < kParamCount; ++k)
            ASSERT_EQ(fx->program(p).value(k), (float)p + (float)k / 16.0f) << p << ":" << k;
    }
}

TEST(PresetCodec, ForeignHeadersAreIgnored) {
    auto fx = makeEffect();
    editEveryProgram(*fx);
    Bytes program = programImage(*fx), bank = bankImage(*fx);
    auto other = makeEffect();
    // On program 4 a rejected bank that still selected program 0 would change the snapshot.
    other->setProgram(4);
    Snapshot before(*other);
    struct Change {
        size_t at;
        uint8_t byte;
    };
    // The first and last byte of the magic (0 and 3) and of the id (16 and 19), two of them
    // changed in case only, so the comparison must cover whole fields and respect case.
    for (Change change : {Change{3, 'X'}, Change{0, 'c'}, Change{19, 'L'}, Change{16, 'v'}}) {
        SCOPED_TRACE(change.at);
        Bytes p = program, b = bank;
        p[change.at] = change.byte;
        b[change.at] = change.byte;
        FakeHost::calls.clear();
        EXPECT_FALSE(decodeProgram(other->engine(), p.data(), p.size()));
        EXPECT_FALSE(decodeBank(other->engine(), b.data(), b.size()));
        EXPECT_TRUE(Snapshot(*other) == before);
        EXPECT_TRUE(FakeHost::calls.empty());
    }
    EXPECT_FALSE(decodeProgram(other->engine(), nullptr, 0));
    // A null pointer is refused even when the size given would be enough for a header.
    EXPECT_FALSE(decodeBank(other->engine(), nullptr, 100));
}

// The fields the header check skips really are skipped.
TEST(PresetCodec, OnlyMagicAndIdAreChecked) {
    auto fx = makeEffect();
    fx->setParameter(kParamReso, 0.3f);
    Bytes image = programImage(*fx);
    // Byte 24 is left out of this list: the count there is not compared with anything but does
    // steer decoding.
    for (size_t at : {4u, 8u, 12u, 20u}) putBig(image, at, 0xDEADBEEF);
    // Moves the parameter away from the saved 0.3, so the check below passes only if decoding
    // wrote it back.
    fx->setParameter(kParamReso, 0.9f);
    ASSERT_TRUE(decodeProgram(fx->engine(), image.data(), image.size()));
    EXPECT_EQ(fx->getParameter(kParamReso), 0.3f);
}

TEST(PresetCodec, NegativeAndHugeCountsStoreNothingOutOfBounds) {
    auto source = makeEffect();
    editEveryProgram(*source);
    Bytes bank = bankImage(*source);

    auto fx = makeEffect();
    Snapshot factory(*fx);
    // A negative program count: no program, but program 0 is selected.
    Bytes negative = bank;
    // Read as a signed 32-bit number this is -1.
    putBig(negative, 24, 0xFFFFFFFF);
    fx->setProgram(6);
    ASSERT_TRUE(decodeBank(fx->engine(), negative.data(), negative.size()));
    EXPECT_EQ(Snapshot(*fx).names, factory.names);
    EXPECT_EQ(fx->getProgram(), 0);

    // A huge program count stops at the bank's 100 programs.
    Bytes huge = bank;
    putBig(huge, 24, 0x7FFFFFFF);
    ASSERT_TRUE(decodeBank(fx->engine(), huge.data(), huge.size()));
    EXPECT_EQ(Snapshot(*fx).names, Snapshot(*source).names);

    // Chunk 1 with a negative value count: its name, no values, and no
    // chunk after it can be found.
    auto third = makeEffect();
    Bytes chunkNegative = bank;
    // The next chunk is sought at 56 + 4 * count bytes after this one; -14 makes that 0, so a
    // decoder following it would stay on chunk 1.
    putBig(chunkNegative, 156 + 104 + 24, (uint32_t)-14);  // would point back at itself
    ASSERT_TRUE(decodeBank(third->engine(), chunkNegative.data(), chunkNegative.size()));
    EXPECT_STREQ(third->program(0).name.text().chars, "Edited 0");
    EXPECT_STREQ(third->program(1).name.text().chars, "Edited 1");
    EXPECT_EQ(third->program(1).value(0), factoryBank[1].values[0]);
    EXPECT_STREQ(third->program(2).name.text().chars, factoryBank[2].name);

    // Chunk 0 with a huge value count: 12 values, then the next chunk lies
    // far beyond the data.
    auto fourth = makeEffect();
    Bytes chunkHuge = bank;
    // 4 * 0x7FFFFFFF does not fit in 32 bits. Wrapped, it would be -4 and put the next chunk at
    // 156 + 56 - 4 = 208, inside the data.
    putBig(chunkHuge, 156 + 24, 0x7FFFFFFF);
    ASSERT_TRUE(decodeBank(fourth->engine(), chunkHuge.data(), chunkHuge.size()));
    EXPECT_EQ(fourth->program(0).value(11), source->program(0).value(11));
    EXPECT_STREQ(fourth->program(1).name.text().chars, factoryBank[1].name);

    // A negative value count in a single-program image: the name only.
    source->setProgram(8);
    Bytes program = programImage(*source);
    // The most negative 32-bit count, which no longer fits in 32 bits once multiplied by 4.
    putBig(program, 24, 0x80000000);
    auto fifth = makeEffect();
    ASSERT_TRUE(decodeProgram(fifth->engine(), program.data(), program.size()));
    EXPECT_STREQ(fifth->program(0).name.text().chars, "Edited 8");
    EXPECT_EQ(fifth->getParameter(0), factoryBank[0].values[0]);
}

// A name field without a terminator becomes a 27-character name.
TEST(PresetCodec, UnterminatedNamesEndInsideTheirField) {
    auto fx = makeEffect();
    Bytes program = programImage(*fx);
    Bytes bank = bankImage(*fx);
    // Fills all 28 bytes, so no zero ends the name before the values begin.
    std::memset(&program[28], 'n', 28);
    std::memset(&bank[156 + 28], 'b', 28);
    ASSERT_TRUE(decodeProgram(fx->engine(), program.data(), program.size()));
    EXPECT_EQ(std::string(fx->program(0).name.text().chars), std::string(27, 'n'));
    ASSERT_TRUE(decodeBank(fx->engine(), bank.data(), bank.size()));
    EXPECT_EQ(std::string(fx->program(0).name.text().chars), std::string(27, 'b'));
}

// Every prefix of a program image, each in a buffer of exactly its length:
// the fields wholly inside it are applied, nothing else.
TEST(PresetCodec, TruncatedProgramImagesApplyWhatIsWhole) {
    auto source = makeEffect();
    // The values -1 to -12 can never be mistaken for the 0.5 set before each round.
    for (int i = 0; i < kParamCount; ++i) source->setParameter(i, -1.0f - (float)i);
    char name[] = "Short";
    source->setProgramName(name);
    Bytes image = programImage(*source);

    auto fx = makeEffect();
    for (size_t length = 0; length <= image.size(); ++length) {
        SCOPED_TRACE(length);
        fx->setProgram(0);
        for (int i = 0; i < kParamCount; ++i) fx->setParameter(i, 0.5f);
        char before[] = "Before";
        fx->setProgramName(before);
        // A copy of exactly this length puts any read past the end outside the allocation, where a
        // memory checker can see it.
        Bytes prefix(image.begin(), image.begin() + (long)length);
        bool accepted = decodeProgram(fx->engine(), prefix.data(), prefix.size());
        // The id ends at byte 20. From 20 to 55 bytes the image is accepted although neither name
        // nor values are applied.
        EXPECT_EQ(accepted, length >= 20);
        EXPECT_STREQ(fx->program(0).name.text().chars, length >= 56 ? "Short" : "Before");
        for (int i = 0; i < kParamCount; ++i) {
            // Value i ends at 60 + 4 * i: with 100 bytes values 0 to 10 are whole, and value 11
            // needs all 104.
            bool present = length >= 60 + 4 * (size_t)i;
            ASSERT_EQ(fx->getParameter(i), present ? -1.0f - (float)i : 0.5f) << i;
        }
    }
}

TEST(PresetCodec, TruncatedBankImagesApplyWhatIsWhole) {
    auto source = makeEffect();
    editEveryProgram(*source);
    Bytes image = bankImage(*source);

    auto fx = makeEffect();
    for (size_t length = 0; length <= image.size(); ++length) {
        // Resets every program each round, so nothing left by the previous prefix passes for
        // decoded data. 9 lies outside the edited range.
        for (int p = 0; p < kProgramCount; ++p) {
            fx->program(p).name.set("Old");
            for (int i = 0; i < kParamCount; ++i) fx->program(p).setValue(i, 9.0f);
        }
        fx->setProgram(5);
        Bytes prefix(image.begin(), image.begin() + (long)length);
        bool accepted = decodeBank(fx->engine(), prefix.data(), prefix.size());
        ASSERT_EQ(accepted, length >= 20) << length;
        // An accepted prefix selects program 0 even when it is too short to hold any chunk.
        ASSERT_EQ(fx->getProgram(), accepted ? 0 : 5) << length;
        for (int p = 0; p < kProgramCount; ++p) {
            // For example, 260 bytes complete program 0, 316 add the name of program 1 and 320 its
            // first value.
            size_t chunk = 156 + 104 * (size_t)p;
            std::string expectedName = length >= chunk + 56 ? "Edited " + std::to_string(p) : "Old";
            ASSERT_EQ(fx->program(p).name.text().chars, expectedName) << length << " program " << p;
            for (int i = 0; i < kParamCount; ++i) {
                bool present = length >= chunk + 60 + 4 * (size_t)i;
                ASSERT_EQ(fx->program(p).value(i), present ? source->program(p).value(i) : 9.0f)
                    << length << " program " << p << " value " << i;
            }
        }
    }
}

}  // namespace
