// Windows side of the preset file I/O.
#include <windows.h>

#include <atomic>

#include "common/whole_file.h"

namespace {

// The process id separates processes and the counter separates calls within one. Staying in the
// directory of path lets the final move be a rename.
std::string temporaryNameBeside(const std::string& path, int attempt) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string((unsigned long)GetCurrentProcessId()) + "-" +
           std::to_string(counter.fetch_add(1, std::memory_order_relaxed)) + "-" +
           std::to_string(attempt);
}

bool writeAll(HANDLE file, const uint8_t* data, size_t size) {
    while (size > 0) {
        // WriteFile takes a 32-bit length, so large data goes out in pieces of at most 256 MiB:
        // 600 MiB is written as 256, 256 and 88. A write of zero bytes counts as failure, since
        // the loop would otherwise never end.
        DWORD chunk = size > 0x10000000 ? 0x10000000 : (DWORD)size;
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

bool writeFileReplacing(const std::string& path, std::span<const uint8_t> data) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // The invalid value has all bits set, including the read-only one, so it must be ruled out
    // first; a missing target then passes.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;

    std::string temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 8 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = temporaryNameBeside(path, attempt);
        file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name collision is worth another name; other errors end the attempts.
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return false;

    // Flushed before the move, so path does not come to name data that is still only cached.
    bool ok = writeAll(file, data.data(), data.size()) && FlushFileBuffers(file);
    // The handle was opened without sharing, so it must be closed before the file can be moved or
    // deleted.
    if (!CloseHandle(file)) ok = false;
    if (ok)
        ok = MoveFileExA(temporary.c_str(), path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) DeleteFileA(temporary.c_str());
    return ok;
}

bool readWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& contents) {
    contents.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // Pipes and consoles are turned away here, and the size is looked at only if the query
    // succeeded.
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
              size.QuadPart >= 0 && (unsigned long long)size.QuadPart <= maxSize;
    if (ok) {
        contents.resize((size_t)size.QuadPart);
        size_t done = 0;
        while (done < contents.size()) {
            DWORD got = 0;
            if (!ReadFile(file, contents.data() + done, (DWORD)(contents.size() - done), &got,
                          nullptr)) {
                ok = false;
                break;
            }
            // End of file before the expected size means the file shrank after the query; the
            // resize below trims contents to what was read, and this still counts as success.
            if (got == 0) break;
            done += got;
        }
        contents.resize(done);
    }
    CloseHandle(file);
    if (!ok) contents.clear();
    return ok;
}
