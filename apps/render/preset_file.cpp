/*
 * Reads VST 2.4 preset files, a single program or a bank, into names and float values.
 * readPresetFile loads the bytes and passes them to parsePresetFile, which tells the two kinds
 * apart and calls parseProgram once per program image. Reasons are worded to follow "the preset
 * file '...'", which the fail helper puts in front. On failure the PresetFile may be partly
 * filled, so it is of use only after true is returned.
 */
#include "apps/render/preset_file.h"

#include <cstring>
#include <fstream>

#include "apps/render/file_paths.h"

namespace {

// Far more than any program or bank of real plug-ins holds; a larger file
// is no preset file.
constexpr size_t kMaxPresetFileSize = 16u << 20;
constexpr size_t kProgramHeaderSize = 56;  // up to the values
constexpr size_t kBankHeaderSize = 156;    // up to the first program
constexpr size_t kNameSize = 28;
constexpr uint32_t kMaxValues = 65536;

// Packs the first character into the top byte, the order bigEndian reads, so the two compare
// directly: "CcnK" is 0x43636E4B.
uint32_t fourCharacters(const char* text) {
    return (uint32_t)(uint8_t)text[0] << 24 | (uint32_t)(uint8_t)text[1] << 16 |
           (uint32_t)(uint8_t)text[2] << 8 | (uint32_t)(uint8_t)text[3];
}

uint32_t bigEndian(const uint8_t* bytes) {
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8 |
           (uint32_t)bytes[3];
}

// memcpy takes over the bit pattern: the bytes 3F 80 00 00 give 1.0.
float floatAt(const uint8_t* bytes) {
    uint32_t bits = bigEndian(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One "CcnK" "FxCk" program image at data (size bytes available); its
// length in used. False with a reason.
bool parseProgram(const uint8_t* data, size_t size, PresetProgram& program, uint32_t& id,
                  size_t& used, std::string& error) {
    // Must come first: the fixed offsets read below and the subtraction from size both rely on
    // these 56 bytes.
    if (size < kProgramHeaderSize) {
        error = "is cut short (a program needs at least 56 bytes)";
        return false;
    }
    const uint32_t kind = bigEndian(data + 8);
    if (bigEndian(data) != fourCharacters("CcnK") ||
        (kind != fourCharacters("FxCk") && kind != fourCharacters("FPCh"))) {
        error = "holds no program (no \"CcnK\" \"FxCk\" header)";
        return false;
    }
    if (kind == fourCharacters("FPCh")) {
        error = "holds its program as the plug-in's own chunk, which only that plug-in reads";
        return false;
    }
    id = bigEndian(data + 16);
    const uint32_t count = bigEndian(data + 24);
    // count comes from the file, so it is checked before a value is read. 100 values need 400
    // bytes after the header, 456 in all.
    if (count > kMaxValues || size - kProgramHeaderSize < (size_t)count * 4) {
        error = "is cut short or damaged (it says " + std::to_string(count) +
                " values; the file holds " + std::to_string((size - kProgramHeaderSize) / 4) + ")";
        return false;
    }
    const char* name = (const char*)data + 28;
    // A name filling all 28 bytes has no terminating zero; strnlen stops at the field's end.
    program.name.assign(name, strnlen(name, kNameSize));
    program.values.clear();
    for (uint32_t i = 0; i < count; ++i)
        program.values.push_back(floatAt(data + kProgramHeaderSize + 4 * i));
    used = kProgramHeaderSize + (size_t)count * 4;
    return true;
}

}  // namespace

std::string pluginIdText(uint32_t id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Top byte first; a byte outside printable ASCII shows as '?'.
        char c = (char)(id >> shift);
        text += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return text;
}

bool parsePresetFile(const std::vector<uint8_t>& bytes, const std::string& where, PresetFile& file,
                     std::string& error) {
    file = PresetFile();
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    auto fail = [&](const std::string& reason) {
        error = "the preset file '" + where + "' " + reason;
        return false;
    };
    // Twelve bytes are what it takes to read the kind at offset 8.
    if (size < 12 || bigEndian(data) != fourCharacters("CcnK"))
        return fail("is no VST preset file (it does not begin with \"CcnK\")");
    const uint32_t kind = bigEndian(data + 8);
    if (kind == fourCharacters("FBCh"))
        return fail("holds its bank as the plug-in's own chunk, which only that plug-in reads");
    // Whatever is not a bank is tried as a program; parseProgram refuses unknown kinds.
    if (kind != fourCharacters("FxBk")) {
        PresetProgram program;
        size_t used = 0;
        std::string reason;
        if (!parseProgram(data, size, program, file.pluginId, used, reason)) return fail(reason);
        file.programs.push_back(program);
        return true;
    }
    if (size < kBankHeaderSize) return fail("is cut short (a bank needs at least 156 bytes)");
    file.bank = true;
    file.pluginId = bigEndian(data + 16);
    const uint32_t count = bigEndian(data + 24);
    size_t offset = kBankHeaderSize;
    for (uint32_t p = 0; p < count; ++p) {
        PresetProgram program;
        uint32_t id = 0;
        size_t used = 0;
        std::string reason;
        // Testing offset first keeps size - offset from wrapping. With programs of 100 values the
        // offsets run 156, 612, 1068.
        if (offset >= size ||
            !parseProgram(data + offset, size - offset, program, id, used, reason))
            return fail("says it holds " + std::to_string(count) + " programs, but program " +
                        std::to_string(p) + " " + (offset >= size ? "is missing" : reason));
        file.programs.push_back(program);
        offset += used;
    }
    if (file.programs.empty()) return fail("holds no programs");
    return true;
}

bool readPresetFile(const std::string& path, PresetFile& file, std::string& error) {
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
    if (!in) {
        error = "cannot open the preset file '" + path + "'";
        return false;
    }
    std::vector<uint8_t> bytes;
    char buffer[65536];
    // The last read usually comes up short and fails, yet gcount still holds its bytes; the second
    // test keeps them.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kMaxPresetFileSize) {
            error = "the preset file '" + path + "' is too large for a preset file";
            return false;
        }
    }
    // End of file also ends the loop; bad() is set by a real read error.
    if (in.bad()) {
        error = "cannot read the preset file '" + path + "'";
        return false;
    }
    return parsePresetFile(bytes, path, file, error);
}
