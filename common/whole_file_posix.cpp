// POSIX side of the preset file I/O.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "common/whole_file.h"

namespace {

// A name for the temporary file that no other save (of this process or
// another) picks at the same time; creation with O_EXCL makes sure.
std::string temporaryNameBeside(const std::string& path, int attempt) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string((long)getpid()) + "-" +
           std::to_string(counter.fetch_add(1, std::memory_order_relaxed)) + "-" +
           std::to_string(attempt);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= (size_t)written;
    }
    return true;
}

}  // namespace

bool writeFileReplacing(const std::string& path, std::span<const uint8_t> data) {
    struct stat target;
    bool targetExists = stat(path.c_str(), &target) == 0;
    // A file without write permission is read-only to its user, even to one
    // (root) whom the system would let write it; replacing it by a rename
    // would bypass that.
    if (targetExists &&
        ((target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0))
        return false;

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = temporaryNameBeside(path, attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;

    bool ok = writeAll(fd, data.data(), data.size());
    // The new file keeps the permissions of the one it replaces.
    if (ok && targetExists) ok = fchmod(fd, target.st_mode & 07777) == 0;
    if (ok) ok = fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool readWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& contents) {
    contents.clear();
    // Non-blocking, so that a pipe or device picked by mistake cannot hang the
    // open; only a regular file is read.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              (uint64_t)info.st_size <= maxSize;
    if (ok) {
        contents.resize((size_t)info.st_size);
        size_t done = 0;
        while (done < contents.size()) {
            ssize_t got = read(fd, contents.data() + done, contents.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0) break;  // the file became shorter: what is there is the file
            done += (size_t)got;
        }
        contents.resize(done);
    }
    close(fd);
    if (!ok) contents.clear();
    return ok;
}
