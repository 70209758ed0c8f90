/*
 * Turns the bytes of a MIDI file into control and program changes timed in seconds. readMidiFile
 * loads the file and hands it to parseMidiFile, which checks the header and has parseTrack add
 * each track's events, at absolute ticks, to one shared list. That list is sorted by tick and then
 * walked once, with tempo events moving the reference point for the times after them. The sort has
 * to come first, because a tempo set in one track governs the others. The first error ends the
 * parse with a reason.
 */
#include "apps/render/midi_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "apps/render/file_paths.h"

namespace {

constexpr size_t kMaxFileSize = 64u << 20;
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 BPM

// One event of a track with its absolute tick: a channel message or a tempo.
struct TrackEvent {
    uint64_t tick = 0;
    int track = 0;
    // Decides which fields count: tempo when true, the status and data bytes when false.
    bool isTempo = false;
    uint32_t tempo = 0;
    uint8_t status = 0, data1 = 0, data2 = 0;
};

// A cursor over bytes it does not own, which must outlive it. offset never passes size, so
// remaining() cannot wrap below zero. A failed byte, skip or bigEndian leaves the position alone;
// a failed variableLength may have used up some bytes.
class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t byteCount) : data(bytes), size(byteCount) {}

    size_t remaining() const { return size - offset; }
    size_t position() const { return offset; }

    bool byte(uint8_t& value) {
        if (offset >= size) return false;
        value = data[offset++];
        return true;
    }
    bool peek(uint8_t& value) const {
        if (offset >= size) return false;
        value = data[offset];
        return true;
    }
    // The count is compared with what remains instead of being added to offset, so a huge length
    // cannot overflow the sum. It is narrowed to size_t only after the check.
    bool skip(uint64_t count) {
        if (count > remaining()) return false;
        offset += (size_t)count;
        return true;
    }
    // The most significant byte comes first: 0x01 0xE0 gives 480. value has room for at most four
    // bytes.
    bool bigEndian(int bytes, uint32_t& value) {
        if ((size_t)bytes > remaining()) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | data[offset++];
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool variableLength(uint32_t& value) {
        // The high bit says that another byte follows: 0x81 0x48 gives 1 * 128 + 72 = 200. If the
        // fourth byte still has it set, the quantity is refused.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    const uint8_t* here() const { return data + offset; }

private:
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
};

std::string hexByte(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Program change and channel pressure carry one data byte, the other channel messages two. Meant
// for status bytes 0x80 to 0xEF only.
int dataBytesOf(uint8_t status) {
    uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Appends to events, which already holds the earlier tracks; after a failure the events added so
// far stay in it. track counts from 0 and is also used in the error text.
bool parseTrack(const uint8_t* body, size_t size, int track, std::vector<TrackEvent>& events,
                std::string& error) {
    ByteReader in(body, size);
    uint64_t tick = 0;
    uint8_t runningStatus = 0;
    auto fail = [&](const std::string& what) {
        error = "track " + std::to_string(track) + ", byte " + std::to_string(in.position()) +
                ": " + what;
        return false;
    };
    while (in.remaining() > 0) {
        uint32_t delta;
        if (!in.variableLength(delta)) return fail("the delta time is cut short or too long");
        // Every event moves the time on, including those that are skipped, so the delta is added
        // before the kind of event is known.
        tick += delta;
        // Only peeked at: under running status this byte is already the first data byte and must
        // stay for the loop that reads the data.
        uint8_t first;
        if (!in.peek(first)) return fail("the track ends after a delta time");
        if (first == 0xFF) {
            in.skip(1);
            uint8_t type;
            uint32_t length;
            if (!in.byte(type) || !in.variableLength(length))
                return fail("a meta event header is cut short");
            // Checked before the type is looked at, so the tempo bytes can be read straight
            // through here() and the skip after them cannot fail.
            if (length > in.remaining()) return fail("a meta event runs past the track's end");
            if (type == 0x2F) return true;  // end of track: anything after it is ignored
            if (type == 0x51) {
                if (length != 3) return fail("a set-tempo event is not 3 bytes long");
                const uint8_t* p = in.here();
                // Microseconds per quarter note, high byte first: 0x07 0xA1 0x20 gives 500000,
                // which is 120 BPM.
                uint32_t tempo = ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
                if (tempo == 0) return fail("a set-tempo event gives 0 microseconds per beat");
                TrackEvent event;
                event.tick = tick;
                event.track = track;
                event.isTempo = true;
                event.tempo = tempo;
                events.push_back(event);
            }
            // Reading through here() did not move the cursor, so a tempo's bytes are passed over
            // here like those of the other meta events.
            in.skip(length);
            runningStatus = 0;  // meta events cancel running status
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            in.skip(1);
            uint32_t length;
            if (!in.variableLength(length)) return fail("a system-exclusive length is cut short");
            if (!in.skip(length))
                return fail("a system-exclusive message runs past the track's end");
            runningStatus = 0;
            continue;
        }
        uint8_t status;
        if (first & 0x80) {
            if (first > 0xEF)
                return fail("status byte " + hexByte(first) + " is not allowed in a file");
            in.skip(1);
            status = runningStatus = first;
        } else {
            // 0 can stand for "none" because a stored status has its high bit set.
            if (runningStatus == 0) return fail("a data byte arrives with no running status");
            status = runningStatus;
        }
        uint8_t data[2] = {0, 0};
        for (int i = 0; i < dataBytesOf(status); ++i) {
            if (!in.byte(data[i])) return fail("a channel message is cut short");
            // A set high bit marks a status byte, so the message before it lacks data.
            if (data[i] & 0x80) return fail("a channel message has a data byte above 127");
        }
        TrackEvent event;
        event.tick = tick;
        event.track = track;
        event.status = status;
        event.data1 = data[0];
        event.data2 = data[1];
        events.push_back(event);
    }
    // A track without its end-of-track event: taken as ending here.
    return true;
}

}  // namespace

// contents is cleared first and filled only after the last check that can fail, so a failed parse
// leaves it empty.
bool parseMidiFile(const uint8_t* data, size_t size, MidiFileContents& contents,
                   std::string& error) {
    contents = MidiFileContents();
    ByteReader in(data, size);
    uint32_t headerLength = 0, format = 0, trackCount = 0, division = 0;
    // The size is tested first, so memcmp is not reached with fewer than four bytes, nor with the
    // possibly null pointer of an empty file.
    if (size < 4 || std::memcmp(data, "MThd", 4) != 0) {
        error = "it does not begin with a MIDI file header (MThd)";
        return false;
    }
    // "MThd" then the chunk's length and its 6 bytes of format, track count
    // and time base.
    if (size < 14) {
        error = "its header is cut short: the file ends " + std::to_string(size) +
                " bytes in, a MIDI file header takes 14";
        return false;
    }
    in.skip(4);
    // The results of these fixed reads are not tested: the 14 bytes checked above cover them all.
    in.bigEndian(4, headerLength);
    if (headerLength < 6) {
        error = "its header chunk is " + std::to_string(headerLength) +
                " bytes long, less than the 6 of format, tracks and time base";
        return false;
    }
    if (headerLength > in.remaining()) {
        error = "its header chunk is " + std::to_string(headerLength) +
                " bytes long, more than the " + std::to_string(in.remaining()) +
                " bytes that follow it";
        return false;
    }
    in.bigEndian(2, format);
    in.bigEndian(2, trackCount);
    in.bigEndian(2, division);
    // A header longer than 6 bytes is accepted; its extra bytes are passed over so that the next
    // read starts on a chunk.
    in.skip(headerLength - 6);
    if (format > 1) {
        error = "it is a format " + std::to_string(format) + " file (formats 0 and 1 are played)";
        return false;
    }
    if (trackCount == 0 || (format == 0 && trackCount != 1)) {
        error = "a format " + std::to_string(format) + " file with " + std::to_string(trackCount) +
                " tracks";
        return false;
    }
    // Seconds per tick for an SMPTE time base; for ticks per quarter note
    // the tempo map decides.
    double smpteSecondsPerTick = 0;
    uint32_t ticksPerQuarter = 0;
    // The high bit marks an SMPTE time base: the upper byte is the negated frame rate, the lower
    // one the ticks per frame. 0xE728 is 25 frames of 40 ticks, so a tick lasts 1 ms.
    if (division & 0x8000) {
        int framesPerSecond = -(int)(int8_t)(division >> 8);
        int ticksPerFrame = division & 0xFF;
        if ((framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 &&
             framesPerSecond != 30) ||
            ticksPerFrame == 0) {
            error = "its SMPTE time base (" + std::to_string(framesPerSecond) + " frames, " +
                    std::to_string(ticksPerFrame) + " ticks per frame) is not valid";
            return false;
        }
        // 29 stands for the 29.97 frames per second of drop-frame time code.
        double rate = framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond;
        smpteSecondsPerTick = 1.0 / (rate * ticksPerFrame);
    } else {
        ticksPerQuarter = division;
        if (ticksPerQuarter == 0) {
            error = "its time base is 0 ticks per quarter note";
            return false;
        }
    }

    std::vector<TrackEvent> events;
    int tracksRead = 0;
    // Only MTrk chunks count towards trackCount. Each round uses up at least the 8 bytes of a
    // chunk header, so the loop ends even when tracks are missing.
    while (tracksRead < (int)trackCount) {
        uint32_t length = 0;
        if (in.remaining() < 8) {
            error = "it ends after " + std::to_string(tracksRead) + " of " +
                    std::to_string(trackCount) + " tracks";
            return false;
        }
        const uint8_t* id = in.here();
        in.skip(4);
        in.bigEndian(4, length);
        if (length > in.remaining()) {
            bool printable =
                std::all_of(id, id + 4, [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
            error = (printable ? "chunk " + std::string(id, id + 4) : std::string("a chunk")) +
                    " of " + std::to_string(length) + " bytes runs past the end of the file";
            return false;
        }
        if (std::memcmp(id, "MTrk", 4) == 0) {
            // The track gets a reader of its own, limited to the chunk, so it cannot run into the
            // next one. This reader still stands at the chunk's start, and the skip below moves it
            // on wherever the track ended.
            if (!parseTrack(in.here(), length, tracksRead, events, error)) return false;
            ++tracksRead;
        }
        // Chunks of other kinds are skipped, as the file format asks.
        in.skip(length);
    }

    // All tracks on one time line; equal ticks keep track order, then file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const TrackEvent& a, const TrackEvent& b) { return a.tick < b.tick; });
    uint32_t tempo = kDefaultTempo;
    uint64_t segmentTick = 0;
    double segmentSeconds = 0;
    // Reads the current segment and tempo by reference, so its answer changes as the walk goes on.
    // With 480 ticks per quarter at 500000, a tick 960 past the segment's start is 1 second later.
    // tick must not lie before segmentTick, which the sort ensures. An SMPTE time base ignores
    // tempo.
    auto secondsAt = [&](uint64_t tick) {
        if (ticksPerQuarter == 0) return (double)tick * smpteSecondsPerTick;
        return segmentSeconds +
               (double)(tick - segmentTick) * (double)tempo / (1e6 * (double)ticksPerQuarter);
    };
    for (const TrackEvent& event : events) {
        if (event.isTempo) {
            // The order matters: the time of the change is worked out with the old tempo and
            // segment start before either is replaced.
            segmentSeconds = secondsAt(event.tick);
            segmentTick = event.tick;
            tempo = event.tempo;
            continue;
        }
        uint8_t kind = event.status & 0xF0;
        if (kind != 0xB0 && kind != 0xC0) {
            ++contents.skippedMessages;
            continue;
        }
        MidiFileEvent played;
        played.seconds = secondsAt(event.tick);
        played.status = event.status;
        played.data1 = event.data1;
        played.data2 = event.data2;
        contents.events.push_back(played);
    }
    contents.format = (int)format;
    contents.tracks = (int)trackCount;
    return true;
}

bool readMidiFile(const std::string& path, MidiFileContents& contents, std::string& error) {
    FILE* file = openFileUtf8(path, "rb");
    if (!file) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before the block is added, so the buffer does not grow past the limit; a file of
        // exactly 64 MiB still passes.
        if (bytes.size() + got > kMaxFileSize) {
            std::fclose(file);
            error = "'" + path + "' is larger than a MIDI file can sensibly be (64 MiB)";
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // fread gives 0 both at the end and on an error. ferror tells them apart and has to be asked
    // before the file is closed.
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        error = "cannot read '" + path + "'";
        return false;
    }
    std::string reason;
    if (!parseMidiFile(bytes.data(), bytes.size(), contents, reason)) {
        error = "'" + path + "' is not a MIDI file that can be played: " + reason;
        return false;
    }
    return true;
}
