// The golden file: one line per case, "name checksum rms peak", the
// checksum as 16 hex digits, RMS and peak in scientific notation (for
// people reading a change; only the checksum is compared). Lines starting
// with '#' are comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GoldenEntry {
    std::string name;
    uint64_t checksum = 0;
    double rms = 0.0;
    double peak = 0.0;
};

std::string formatGoldenLine(const GoldenEntry& entry);
// Nothing for a line that is not a well-formed entry.
std::optional<GoldenEntry> parseGoldenLine(const std::string& line);

// The entries of a file; nothing when the file cannot be read. Malformed
// lines are returned in badLines.
std::optional<std::vector<GoldenEntry>> readGoldenFile(const std::string& path,
                                                       std::vector<std::string>& badLines);
bool writeGoldenFile(const std::string& path, const std::vector<GoldenEntry>& entries,
                     const std::string& header);

// What differs between the stored entries and the rendered ones, one line
// per case that moved, is new or is missing; empty when all agree.
std::vector<std::string> compareGolden(const std::vector<GoldenEntry>& stored,
                                       const std::vector<GoldenEntry>& rendered);
