/*
 * Turns render results into lines of text and back, and reports how two sets of results differ.
 * Writing goes through formatGoldenLine and reading through parseGoldenLine, so a change to the
 * line layout must be made in both. compareGolden works on entries already in memory and matches
 * them by name, so the order of lines in a file does not matter.
 */
#include "tests/golden/golden_file.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Locale-free and the same text on every platform's runtime.
std::string scientific(double value) {
    char text[48];
    auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6);
    // to_chars writes no terminating zero, so the string is built from the end pointer.
    return error == std::errc() ? std::string(text, end) : "?";
}

std::string summary(const GoldenEntry& e) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, e.checksum);
    return std::string(hex) + " rms " + scientific(e.rms) + " peak " + scientific(e.peak);
}

// The whole text must be used up: "1.5x" stops at the x and is refused.
bool parseDouble(const std::string& text, double& value) {
    if (text == "nan" || text == "-nan" || text == "inf") {
        value = text == "inf" ? INFINITY : NAN;
        return true;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string formatGoldenLine(const GoldenEntry& entry) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, entry.checksum);
    return entry.name + " " + hex + " " + scientific(entry.rms) + " " + scientific(entry.peak);
}

std::optional<GoldenEntry> parseGoldenLine(const std::string& line) {
    std::istringstream fields(line);
    GoldenEntry entry;
    std::string checksum, rms, peak, extra;
    // Fields are split at white space, so a name containing a space would shift the rest; a fifth
    // field refuses the line.
    if (!(fields >> entry.name >> checksum >> rms >> peak) || (fields >> extra)) return {};
    // The length is checked because from_chars would also take a shorter number such as "0123".
    if (checksum.size() != 16) return {};
    auto [end, error] = std::from_chars(checksum.data(), checksum.data() + 16, entry.checksum, 16);
    if (error != std::errc() || end != checksum.data() + 16) return {};
    if (!parseDouble(rms, entry.rms) || !parseDouble(peak, entry.peak)) return {};
    return entry;
}

std::optional<std::vector<GoldenEntry>> readGoldenFile(const std::string& path,
                                                       std::vector<std::string>& badLines) {
    std::ifstream file(path);
    if (!file) return {};
    std::vector<GoldenEntry> entries;
    std::string line;
    while (std::getline(file, line)) {
        // A file saved with CRLF line ends would otherwise keep the '\r' on the peak field, and
        // parseDouble would refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (auto entry = parseGoldenLine(line))
            entries.push_back(*entry);
        else
            badLines.push_back(line);
    }
    return entries;
}

bool writeGoldenFile(const std::string& path, const std::vector<GoldenEntry>& entries,
                     const std::string& header) {
    // Binary mode keeps '\n' as one byte on Windows too.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << header;
    for (const GoldenEntry& entry : entries) file << formatGoldenLine(entry) << '\n';
    // Flushing here brings a failed write of buffered data into the return value; the destructor
    // could not report it.
    return (bool)file.flush();
}

std::vector<std::string> compareGolden(const std::vector<GoldenEntry>& stored,
                                       const std::vector<GoldenEntry>& rendered) {
    // The pointers refer into stored, which must stay unchanged while the map is in use. If a
    // stored name occurs twice, the later entry wins.
    std::map<std::string, const GoldenEntry*> byName;
    for (const GoldenEntry& e : stored) byName[e.name] = &e;
    std::vector<std::string> differences;
    for (const GoldenEntry& now : rendered) {
        auto found = byName.find(now.name);
        if (found == byName.end()) {
            differences.push_back("new      " + now.name + "  (" + summary(now) + ")");
            continue;
        }
        const GoldenEntry& before = *found->second;
        if (before.checksum != now.checksum)
            differences.push_back("moved    " + now.name + "  was " + summary(before) + ", now " +
                                  summary(now));
        // Matched names leave the map, so what remains at the end is missing from the render,
        // listed in name order. A name rendered twice would be reported as new the second time.
        byName.erase(found);
    }
    for (const auto& [name, entry] : byName)
        differences.push_back("missing  " + name + "  (stored " + summary(*entry) + ")");
    return differences;
}
