// Standard MIDI file reading: times through the tempo map, running status,
// skipped events, and damaged files refused without reading outside them.
#include "apps/render/midi_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/render/render_test_support.h"

namespace {

// These tests build MIDI files byte by byte in memory and hand them to parseMidiFile, then check
// either the events it returns or the reason it gives for refusing. concat joins hand-written
// bytes with encoded delta times, midiTrack and midiFile wrap them into chunks, and parse or
// parseError states which outcome is expected. The good files cover timing, running status and
// chunk order; the damaged ones come from patched header bytes, cuts and single-byte changes. Only
// the last test goes through a file name.
std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Uses EXPECT because ASSERT needs a function that returns void. After a failure the caller still
// gets the contents, so callers assert the number of events before indexing them.
MidiFileContents parse(const std::vector<uint8_t>& bytes) {
    MidiFileContents contents;
    std::string error;
    EXPECT_TRUE(parseMidiFile(bytes.data(), bytes.size(), contents, error)) << error;
    return contents;
}

// Returns the reason for the refusal. If the bytes are accepted, the failure is recorded here and
// the caller goes on with whatever text there is.
std::string parseError(const std::vector<uint8_t>& bytes) {
    MidiFileContents contents;
    std::string error;
    EXPECT_FALSE(parseMidiFile(bytes.data(), bytes.size(), contents, error));
    return error;
}

TEST(MidiFile, TempoMapAcrossTracksGivesTheSeconds) {
    // Track 0: 100 BPM (600000 µs) from the start, 200 BPM from tick 192.
    std::vector<uint8_t> tempo = concat({{0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0},
                                         variableLength(192),
                                         {0xFF, 0x51, 0x03, 0x04, 0x93, 0xE0}});
    // Track 1 at 96 ticks per quarter: events at ticks 96, 192 and 288.
    std::vector<uint8_t> events = concat({variableLength(96),
                                          {0xB3, 74, 64},
                                          variableLength(96),
                                          {0xC3, 5},
                                          variableLength(96),
                                          {0xB3, 7, 127}});
    // The tempo changes stand in one track and the events in the other, so the times are right
    // only if the tempo map is applied across tracks.
    MidiFileContents contents = parse(midiFile(1, 96, {midiTrack(tempo), midiTrack(events)}));
    EXPECT_EQ(contents.format, 1);
    EXPECT_EQ(contents.tracks, 2);
    ASSERT_EQ(contents.events.size(), 3u);
    // At 600000 µs per quarter and 96 ticks per quarter, tick 96 is at 0.6 s and tick 192 at 1.2
    // s. The last 96 ticks run at 300000 µs per quarter and add 0.3 s, which gives 1.5 s.
    EXPECT_DOUBLE_EQ(contents.events[0].seconds, 0.6);
    EXPECT_DOUBLE_EQ(contents.events[1].seconds, 1.2);  // the change at 192 takes effect after
    EXPECT_DOUBLE_EQ(contents.events[2].seconds, 1.5);
    EXPECT_EQ(contents.events[1].status, 0xC3);
    EXPECT_EQ(contents.events[1].data1, 5);
    EXPECT_EQ(contents.events[2].data2, 127);
}

TEST(MidiFile, RunningStatusAndSkippedEvents) {
    // A byte below 0x80 where a status is due repeats the previous status. Each message has to be
    // read at its right length even when it is not played: channel pressure has one data byte, and
    // taking two would swallow the delta time of the controller after it.
    std::vector<uint8_t> track = {0x00, 0x90, 60,   100,  // note on: not played
                                  0x00, 0xB0, 70,   1,    // controller
                                  0x10, 71,   2,          // running status: controller 71
                                  0x00, 0xF0, 0x03, 1,    2,   0xF7,  // system exclusive, skipped
                                  0x00, 0xFF, 0x01, 0x02, 'h', 'i',   // text meta event, skipped
                                  0x00, 0xE0, 0x00, 0x40,             // pitch bend: not played
                                  0x00, 0xC1, 9,                      // program change
                                  0x20, 3,        // running status: program change 3
                                  0x00, 0xD0, 5,  // channel pressure: one data byte
                                  0x00, 0xB2, 91,   127};
    MidiFileContents contents = parse(midiFile(0, 0x10, {midiTrack(track)}));
    // The loop below reads five events, so the count must hold first.
    ASSERT_EQ(contents.events.size(), 5u);
    // Program changes carry one data byte; the second is expected to be 0.
    const uint8_t expected[5][3] = {
        {0xB0, 70, 1}, {0xB0, 71, 2}, {0xC1, 9, 0}, {0xC1, 3, 0}, {0xB2, 91, 127}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(contents.events[i].status, expected[i][0]) << i;
        EXPECT_EQ(contents.events[i].data1, expected[i][1]) << i;
        EXPECT_EQ(contents.events[i].data2, expected[i][2]) << i;
    }
    // The note, the pitch bend and the channel pressure count as skipped; the system-exclusive
    // message and the text event do not.
    EXPECT_EQ(contents.skippedMessages, 3u);
    // 16 ticks per quarter at 120 BPM: tick 16 is half a second.
    EXPECT_DOUBLE_EQ(contents.events[1].seconds, 0.5);
    // The deltas add up to 0x10 + 0x20 = 48 ticks, three quarters of half a second each.
    EXPECT_DOUBLE_EQ(contents.events[3].seconds, 1.5);
}

TEST(MidiFile, SmpteTimeBaseIgnoresTempo) {
    // 25 frames per second, 40 ticks per frame: 1000 ticks per second.
    std::vector<uint8_t> track =
        concat({{0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00}, variableLength(2500), {0xB0, 1, 2}});
    // The high byte 0xE7 is -25 as a signed byte, the frames per second, and the low byte 0x28 is
    // 40 ticks per frame. Tick 2500 is thus at 2.5 s, whatever the tempo event in the track says.
    MidiFileContents contents = parse(midiFile(0, 0xE728, {midiTrack(track)}));
    ASSERT_EQ(contents.events.size(), 1u);
    EXPECT_DOUBLE_EQ(contents.events[0].seconds, 2.5);
}

TEST(MidiFile, UnknownChunksAreSkippedAndEqualTimesKeepTrackOrder) {
    // A chunk of unknown type with a length of 3 and three data bytes. The reader has to step over
    // it by its length and must not count it as one of the two tracks.
    std::vector<uint8_t> alien = {'X', 'Y', 'Z', 'W', 0, 0, 0, 3, 1, 2, 3};
    // The header is made without tracks so that the foreign chunk can go before them; the track
    // count is then set by hand.
    std::vector<uint8_t> file = midiFile(1, 96, {});
    file[11] = 2;  // two tracks
    file = concat({file, alien, midiTrack({0x00, 0xB0, 1, 1}), midiTrack({0x00, 0xB0, 2, 2})});
    MidiFileContents contents = parse(file);
    ASSERT_EQ(contents.events.size(), 2u);
    // Both events are at tick 0, so only the order of the tracks decides which comes first.
    EXPECT_EQ(contents.events[0].data1, 1);
    EXPECT_EQ(contents.events[1].data1, 2);
}

TEST(MidiFile, DamagedFilesAreRefusedWithAReason) {
    // The variants below patch single header bytes of this file: 9 is the low byte of the format,
    // 11 that of the track count, and 12 and 13 hold the division.
    std::vector<uint8_t> good = midiFile(0, 96, {midiTrack({0x00, 0xB0, 91, 127})});
    std::vector<uint8_t> twoTracksClaimed = good;
    twoTracksClaimed[9] = 1;  // format 1
    twoTracksClaimed[11] = 2;
    std::vector<uint8_t> format2 = good;
    format2[9] = 2;
    // Built anew rather than patched, so that both tracks are really there and the format alone is
    // the reason for the refusal.
    std::vector<uint8_t> format0TwoTracks = midiFile(0, 96, {midiTrack({}), midiTrack({})});
    std::vector<uint8_t> division0 = good;
    division0[12] = division0[13] = 0;
    std::vector<uint8_t> badSmpte = good;
    badSmpte[12] = 0xE5;  // -27 frames per second
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // A part of the expected message, enough to tell one reason from another.
        const char* message;
    };
    // In "MThd then text" the letters "garb" are read as the big-endian length 0x67617262, which
    // is 1734439522, with 6 of the 14 bytes left after the chunk's type and length. The cases cut
    // inside a message write their MTrk chunk by hand: midiTrack adds four bytes after the given
    // ones, as the 8-byte chunk made from a 4-byte event shows, and these would be read as the
    // rest of the message.
    const Case cases[] = {
        {"empty", {}, "does not begin with a MIDI file header"},
        {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "does not begin"},
        {"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "header is cut short"},
        {"MThd then text",
         {'M', 'T', 'h', 'd', 'g', 'a', 'r', 'b', 'a', 'g', 'e', '!', '!', '!'},
         "header chunk is 1734439522 bytes long, more than the 6 bytes"},
        {"short header",
         {'M', 'T', 'h', 'd', 0, 0, 0, 2, 0, 0, 0, 1, 0, 96},
         "header chunk is 2 bytes long, less than the 6"},
        {"header past the end",
         {'M', 'T', 'h', 'd', 0, 0, 1, 0, 0, 0, 0, 1, 0, 96},
         "header chunk is 256"},
        {"format 2", format2, "format 2 file"},
        {"format 0, two tracks", format0TwoTracks, "format 0 file with 2 tracks"},
        {"division 0", division0, "0 ticks per quarter note"},
        {"bad SMPTE", badSmpte, "SMPTE time base"},
        {"missing track", twoTracksClaimed, "ends after 1 of 2 tracks"},
        {"chunk past the end", std::vector<uint8_t>(good.begin(), good.end() - 1),
         "chunk MTrk of 8 bytes runs past"},
        {"no running status", midiFile(0, 96, {midiTrack({0x00, 40, 1})}), "no running status"},
        {"data byte too big", midiFile(0, 96, {midiTrack({0x00, 0xB0, 0x80, 1})}),
         "data byte above 127"},
        {"message cut short", midiFile(0, 96, {{'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x00, 0xB0, 7}}),
         "cut short"},
        {"delta too long", midiFile(0, 96, {midiTrack({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})}),
         "delta time"},
        {"system status", midiFile(0, 96, {midiTrack({0x00, 0xF8})}), "status byte 0xF8"},
        {"tempo length", midiFile(0, 96, {midiTrack({0x00, 0xFF, 0x51, 0x02, 1, 2})}),
         "not 3 bytes"},
        {"tempo 0", midiFile(0, 96, {midiTrack({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})}),
         "0 microseconds"},
        {"meta past the end",
         midiFile(0, 96, {{'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x01, 0x09}}),
         "meta event runs past"},
        {"sysex past the end",
         midiFile(0, 96, {{'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xF0, 0x09, 0x01}}),
         "system-exclusive message runs past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = parseError(c.bytes);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Each prefix of a file and each single-byte change: parsed or refused,
// within the bytes given (the address sanitizer build checks the "within").
TEST(MidiFile, TruncationsAndCorruptionsAreHandled) {
    std::vector<uint8_t> tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1,
                                  0x20, 0x00, 0xF0, 0x02, 1,    0xF7};
    std::vector<uint8_t> events = {0x60, 0xB0, 74, 64,   0x10, 91,   1,    0x81,
                                   0x00, 0xC5, 7,  0x00, 0xFF, 0x03, 0x01, 'x'};
    // Two tracks with a tempo, a system-exclusive message, running status, a two-byte delta time
    // and a text event, so that cuts and changes fall into each of these.
    std::vector<uint8_t> file = midiFile(1, 480, {midiTrack(tempo), midiTrack(events)});
    for (size_t length = 0; length <= file.size(); ++length) {
        // Each prefix is a vector of its own, so a read past its end leaves the allocation and the
        // sanitizer can see it.
        std::vector<uint8_t> prefix(file.begin(), file.begin() + (std::ptrdiff_t)length);
        MidiFileContents contents;
        std::string error;
        bool parsed = parseMidiFile(prefix.data(), prefix.size(), contents, error);
        // The header claims two whole tracks, so each shorter prefix must be refused and only the
        // full length accepted.
        EXPECT_EQ(parsed, length == file.size()) << length << ": " << error;
    }
    for (size_t at = 0; at < file.size(); ++at)
        for (uint8_t value : std::initializer_list<uint8_t>{0x00, 0x01, 0x7F, 0x80, 0xF0, 0xFF}) {
            std::vector<uint8_t> changed = file;
            changed[at] = value;
            MidiFileContents contents;
            std::string error;
            // Both outcomes are accepted, because some changes leave a valid file, for example
            // another letter in the text event. A refusal must come with a reason.
            if (!parseMidiFile(changed.data(), changed.size(), contents, error)) {
                EXPECT_FALSE(error.empty());
            }
        }
}

TEST(MidiFile, ReadingAMissingFileSaysSo) {
    MidiFileContents contents;
    std::string error;
    EXPECT_FALSE(readMidiFile("no/such/file.mid", contents, error));
    // The message has to quote the path as it was given.
    EXPECT_NE(error.find("cannot open 'no/such/file.mid'"), std::string::npos) << error;
}

}  // namespace
