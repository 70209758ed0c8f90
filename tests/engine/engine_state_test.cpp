// The engine's saved state: an edited bank comes back bit for bit, the
// factory bank's bytes are fixed, and nothing that is refused (truncated,
// damaged, foreign, a newer major version) changes the engine. States of
// other layouts are built here byte by byte from the documented layout, so
// the tolerance rules are checked against the layout itself, not against the
// encoder.
#include "engine/engine_state.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/png_encoder.h"
#include "engine/engine.h"
#include "engine/factory_bank.h"

namespace {

struct Stored {
    int index;
    uint32_t bits;
};

class RecordingListener : public EngineListener {
public:
    void parameterStored(int index, float value) override {
        stored.push_back({index, std::bit_cast<uint32_t>(value)});
    }
    void programChangedByMidi() override {}
    std::vector<Stored> stored;
};

std::vector<uint8_t> encode(const Engine& engine) {
    std::vector<uint8_t> bytes(kEngineStateSize);
    EXPECT_EQ(encodeEngineState(engine, bytes), kEngineStateSize);
    return bytes;
}

EngineStateResult decode(Engine& engine, const std::vector<uint8_t>& bytes) {
    return decodeEngineState(engine, bytes.data(), bytes.size());
}

// Everything a restore may change: the bank and current program (through
// the encoder) and the parameter store.
struct Snapshot {
    std::vector<uint8_t> state;
    std::vector<uint32_t> params;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Engine& engine) {
    Snapshot s{encode(engine), {}};
    for (int i = 0; i < kParamCount; ++i)
        s.params.push_back(std::bit_cast<uint32_t>(engine.param(i)));
    return s;
}

float fromBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Values no signal path would choose: NaNs with payloads and either sign,
// signed zeros, infinities, a denormal and values far outside 0..1.
const uint32_t oddValues[] = {0x7FC00001, 0x7F800001, 0xFFC00000, 0x80000000,
                              0x00000000, 0x7F800000, 0xFF800000, 0x00000001,
                              0x7149F2CA, 0xC0200000, 0x3F800000, 0x3EAAAAAB};

// Renames every third program (the longest name, an empty one, bytes above
// 127), gives every program odd values and selects program 57.
void editBank(Engine& engine) {
    const char* names[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0", "", "\xC3\xA9t\xC3\xA9 \xFF", "x"};
    for (int p = 0; p < kProgramCount; ++p) {
        if (p % 3 == 0) engine.program(p).name.set(names[(p / 3) % 4]);
        for (int i = 0; i < kParamCount; ++i)
            engine.program(p).setValue(i,
                                       fromBits(oddValues[(size_t)(p + i) % std::size(oddValues)]));
    }
    engine.selectProgram(57);
}

void expectSameBank(const Engine& a, const Engine& b) {
    for (int p = 0; p < kProgramCount; ++p) {
        EXPECT_EQ(std::memcmp(a.program(p).name.text().chars, b.program(p).name.text().chars,
                              kProgramNameSize),
                  0)
            << "program " << p;
        for (int i = 0; i < kParamCount; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(a.program(p).value(i)),
                      std::bit_cast<uint32_t>(b.program(p).value(i)))
                << "program " << p << " value " << i;
    }
    EXPECT_EQ(a.currentProgram(), b.currentProgram());
}

void put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = (uint8_t)value;
    bytes[at + 1] = (uint8_t)(value >> 8);
}

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (size_t k = 0; k < 4; ++k) bytes[at + k] = (uint8_t)(value >> (8 * k));
}

uint32_t get32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) value |= (uint32_t)bytes[at + k] << (8 * k);
    return value;
}

// Writes the checksum where the state's declared size puts it.
void reseal(std::vector<uint8_t>& bytes) {
    const size_t size = get32(bytes, 8);
    put32(bytes, size - 4, crc32Of(bytes.data(), size - 4));
}

// A state of any layout, from the layout as documented.
struct Layout {
    uint16_t major = 1;
    uint16_t minor = 0;
    uint32_t programs = (uint32_t)kProgramCount;
    uint32_t params = (uint32_t)kParamCount;
    uint32_t current = 0;
    size_t laterFields = 0;  // bytes a later minor version adds
};

std::string layoutName(uint32_t p) {
    return "Layout " + std::to_string(p);
}

uint32_t layoutValueBits(uint32_t p, uint32_t i) {
    return 0x3F000000u + p * 64 + i;  // distinct values around 0.5
}

std::vector<uint8_t> buildState(const Layout& layout) {
    const size_t record = 28 + 4 * (size_t)layout.params;
    const size_t size = 20 + layout.programs * record + 4 + layout.laterFields + 4;
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), "VRNS", 4);
    put16(bytes, 4, layout.major);
    put16(bytes, 6, layout.minor);
    put32(bytes, 8, (uint32_t)size);
    put32(bytes, 12, layout.programs);
    put32(bytes, 16, layout.params);
    for (uint32_t p = 0; p < layout.programs; ++p) {
        const size_t at = 20 + p * record;
        const std::string name = layoutName(p);
        std::memcpy(&bytes[at], name.data(), name.size());
        for (uint32_t i = 0; i < layout.params; ++i)
            put32(bytes, at + 28 + 4 * i, layoutValueBits(p, i));
    }
    put32(bytes, 20 + layout.programs * record, layout.current);
    for (size_t k = 0; k < layout.laterFields; ++k)
        bytes[size - 4 - layout.laterFields + k] = (uint8_t)(0xA5 ^ k);
    reseal(bytes);
    return bytes;
}

TEST(EngineState, AnEditedBankComesBackBitForBit) {
    auto source = std::make_unique<Engine>();
    editBank(*source);
    const std::vector<uint8_t> bytes = encode(*source);

    auto target = std::make_unique<Engine>();
    ASSERT_EQ(decode(*target, bytes), EngineStateResult::applied);
    expectSameBank(*source, *target);
    for (int i = 0; i < kParamCount; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(target->param(i)),
                  std::bit_cast<uint32_t>(source->program(57).value(i)));
    EXPECT_EQ(encode(*target), bytes);
}

// The formats whose hosts are shown every value restore non-finite values
// as the limits the signal path plays them as, and every other value,
// including those far outside 0..1, bit for bit as saved.
TEST(EngineState, FiniteRestoreLimitsOnlyWhatIsNotFinite) {
    Engine saved;
    editBank(saved);
    std::vector<uint8_t> bytes(kEngineStateSize);
    ASSERT_EQ(encodeEngineState(saved, bytes), kEngineStateSize);
    Engine restored;
    ASSERT_EQ(decodeEngineState(restored, bytes.data(), bytes.size(), StateValues::finite),
              EngineStateResult::applied);
    for (int p = 0; p < kProgramCount; ++p)
        for (int i = 0; i < kParamCount; ++i) {
            const float was = saved.program(p).value(i);
            const float is = restored.program(p).value(i);
            const float expected = std::isnan(was)   ? 0.0f
                                   : std::isinf(was) ? (was > 0.0f ? 1.0f : 0.0f)
                                                     : was;
            EXPECT_EQ(std::bit_cast<uint32_t>(is), std::bit_cast<uint32_t>(expected))
                << "program " << p << " value " << i;
        }
    for (int i = 0; i < kParamCount; ++i) EXPECT_TRUE(std::isfinite(restored.param(i))) << i;
    EXPECT_EQ(restored.currentProgram(), saved.currentProgram());
}

TEST(EngineState, AnEncoderNeedsRoomForTheWholeState) {
    auto engine = std::make_unique<Engine>();
    std::vector<uint8_t> buffer(kEngineStateSize - 1, 0xEE);
    EXPECT_EQ(encodeEngineState(*engine, buffer), 0u);
    EXPECT_EQ(buffer, std::vector<uint8_t>(kEngineStateSize - 1, 0xEE));
}

// The factory bank's bytes, pinned: any change to the layout, the byte order
// or the checksum shows here.
TEST(EngineState, TheFactoryBanksBytesAreFixed) {
    auto engine = std::make_unique<Engine>();
    const std::vector<uint8_t> bytes = encode(*engine);
    ASSERT_EQ(bytes.size(), 7628u);
    const uint8_t header[] = {'V', 'R', 'N', 'S', 1, 0, 0,  0, 0xCC, 0x1D,
                              0,   0,   100, 0,   0, 0, 12, 0, 0,    0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20),
              std::vector<uint8_t>(std::begin(header), std::end(header)));
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[20]), factoryBank[0].name);
    EXPECT_EQ(get32(bytes, 48), std::bit_cast<uint32_t>(factoryBank[0].values[0]));
    EXPECT_EQ(get32(bytes, 20 + 99 * 76 + 28 + 4 * 11),
              std::bit_cast<uint32_t>(factoryBank[99].values[11]));
    EXPECT_EQ(get32(bytes, 7620), 0u);  // the current program
    EXPECT_EQ(get32(bytes, 7624), crc32Of(bytes.data(), 7624));
    EXPECT_EQ(get32(bytes, 7624), 0x71AED960u);  // and so every byte before it
}

class RefusedStates : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<Engine>();
        editBank(*source);
        valid = encode(*source);
        target->selectProgram(3);
        target->program(3).name.set("Before");
        target->setParameter(kParamCutoff, 0.125f);
        before = snapshot(*target);
        target->setListener(&listener);
    }

    // Decodes and expects the answer and an engine nobody touched.
    void expectRefused(const uint8_t* data, size_t length, EngineStateResult expected,
                       const std::string& what) {
        EXPECT_EQ(decodeEngineState(*target, data, length), expected) << what;
        EXPECT_TRUE(snapshot(*target) == before) << what;
        EXPECT_TRUE(listener.stored.empty()) << what;
        listener.stored.clear();
    }
    void expectRefused(const std::vector<uint8_t>& bytes, EngineStateResult expected,
                       const std::string& what) {
        expectRefused(bytes.data(), bytes.size(), expected, what);
    }

    std::vector<uint8_t> valid;
    std::unique_ptr<Engine> target = std::make_unique<Engine>();
    Snapshot before;
    RecordingListener listener;
};

TEST_F(RefusedStates, EveryTruncation) {
    for (size_t length = 0; length < valid.size(); ++length)
        expectRefused(valid.data(), length,
                      length < 4 ? EngineStateResult::notOurs : EngineStateResult::damaged,
                      "length " + std::to_string(length));
}

// Every byte, its lowest and its highest bit flipped. A flip in the magic
// makes the state another program's and one in the major version a version
// this one cannot read; everywhere else the state is damaged.
TEST_F(RefusedStates, EveryFlippedByte) {
    for (size_t at = 0; at < valid.size(); ++at) {
        const EngineStateResult expected = at < 4   ? EngineStateResult::notOurs
                                           : at < 6 ? EngineStateResult::unsupportedVersion
                                                    : EngineStateResult::damaged;
        for (uint8_t flip : {(uint8_t)0x01, (uint8_t)0x80}) {
            std::vector<uint8_t> bytes = valid;
            bytes[at] ^= flip;
            expectRefused(bytes, expected,
                          "byte " + std::to_string(at) + " ^ " + std::to_string(flip));
        }
    }
}

TEST_F(RefusedStates, ForeignData) {
    expectRefused(nullptr, 100, EngineStateResult::notOurs, "no data");
    for (const char* magic : {"vrns", "VRNK", "CcnK", "SNRV"}) {
        std::vector<uint8_t> bytes = valid;
        std::memcpy(bytes.data(), magic, 4);
        reseal(bytes);
        expectRefused(bytes, EngineStateResult::notOurs, magic);
    }
}

// A sealed state of another major version is refused whatever it holds: its
// layout after the version may be anything.
TEST_F(RefusedStates, OtherMajorVersions) {
    for (uint16_t major : {(uint16_t)0, (uint16_t)2, (uint16_t)0xFFFF}) {
        std::vector<uint8_t> bytes = valid;
        put16(bytes, 4, major);
        reseal(bytes);
        expectRefused(bytes, EngineStateResult::unsupportedVersion,
                      "major " + std::to_string(major));
    }
}

// Sealed with a right checksum, yet with a field no encoder writes.
TEST_F(RefusedStates, ImpossibleFields) {
    const size_t firstName = 20;
    const size_t currentAt = 7620;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        bool resealed;
    };
    const Case cases[] = {
        {"a name without its terminator", [&](auto& b) { std::memset(&b[firstName], 'a', 28); },
         true},
        {"bytes after a name's terminator",
         [&](auto& b) {
             b[firstName] = 0;
             b[firstName + 27] = 'z';
         },
         true},
        {"the current program one past the bank", [&](auto& b) { put32(b, currentAt, 100); }, true},
        {"the current program far outside", [&](auto& b) { put32(b, currentAt, 0xFFFFFFFF); },
         true},
        {"one program more than the size holds", [&](auto& b) { put32(b, 12, 101); }, true},
        {"every count at its largest",
         [&](auto& b) {
             put32(b, 12, 0xFFFFFFFF);
             put32(b, 16, 0xFFFFFFFF);
         },
         true},
        {"one parameter more than the size holds", [&](auto& b) { put32(b, 16, 13); }, true},
        {"a declared size smaller than any state", [&](auto& b) { put32(b, 8, 27); }, false},
        {"a declared size of zero", [&](auto& b) { put32(b, 8, 0); }, false},
        {"a declared size past the data", [&](auto& b) { put32(b, 8, 7629); }, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = valid;
        c.change(bytes);
        if (c.resealed) reseal(bytes);
        expectRefused(bytes, EngineStateResult::damaged, c.what);
    }
}

// What a state of another layout restores: what it has of this engine's
// programs and parameters; factory values where it has none.
TEST(EngineState, OtherLayoutsRestoreWhatTheyHave) {
    struct Case {
        const char* what;
        Layout layout;
        int selected;
    };
    const Case cases[] = {
        {"today's layout", {}, 0},
        {"a later minor version's fields", {.minor = 3, .current = 41, .laterFields = 9}, 41},
        {"a larger bank with more parameters", {.programs = 130, .params = 20, .current = 99}, 99},
        {"a current program beyond this bank", {.programs = 130, .current = 100}, 0},
        {"a smaller bank with fewer parameters", {.programs = 3, .params = 5, .current = 2}, 2},
        {"one program, no parameters", {.programs = 1, .params = 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = std::make_unique<Engine>();
        editBank(*engine);  // what it held before makes no difference
        ASSERT_EQ(decode(*engine, buildState(c.layout)), EngineStateResult::applied);
        EXPECT_EQ(engine->currentProgram(), c.selected);
        for (int p = 0; p < kProgramCount; ++p) {
            const bool saved = (uint32_t)p < c.layout.programs;
            EXPECT_STREQ(engine->program(p).name.text().chars,
                         saved ? layoutName((uint32_t)p).c_str() : factoryBank[p].name)
                << "program " << p;
            for (int i = 0; i < kParamCount; ++i) {
                const uint32_t expected = saved && (uint32_t)i < c.layout.params
                                              ? layoutValueBits((uint32_t)p, (uint32_t)i)
                                              : std::bit_cast<uint32_t>(factoryBank[p].values[i]);
                EXPECT_EQ(std::bit_cast<uint32_t>(engine->program(p).value(i)), expected)
                    << "program " << p << " value " << i;
            }
        }
    }
}

// The caller may hand over more than the state (a stream read to its end):
// the bytes after the declared size are not read.
TEST(EngineState, BytesAfterTheStateAreIgnored) {
    auto source = std::make_unique<Engine>();
    editBank(*source);
    std::vector<uint8_t> bytes = encode(*source);
    bytes.insert(bytes.end(), {'V', 'R', 'N', 'S', 0xFF, 0xFF});
    auto target = std::make_unique<Engine>();
    ASSERT_EQ(decode(*target, bytes), EngineStateResult::applied);
    expectSameBank(*source, *target);
}

// The faces update editors and hosts from what the listener hears: every
// parameter of the restored current program, once, after the bank is in.
TEST(EngineState, TheListenerHearsEveryParameterOfTheRestoredProgram) {
    auto source = std::make_unique<Engine>();
    editBank(*source);
    const std::vector<uint8_t> bytes = encode(*source);

    auto target = std::make_unique<Engine>();
    RecordingListener listener;
    target->setListener(&listener);
    ASSERT_EQ(decode(*target, bytes), EngineStateResult::applied);
    ASSERT_EQ(listener.stored.size(), (size_t)kParamCount);
    for (int i = 0; i < kParamCount; ++i) {
        EXPECT_EQ(listener.stored[(size_t)i].index, i);
        EXPECT_EQ(listener.stored[(size_t)i].bits,
                  std::bit_cast<uint32_t>(source->program(57).value(i)));
    }
}

}  // namespace
