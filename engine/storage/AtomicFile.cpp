/*
 * Both directions go through loops that accept partial transfers, and each reports failure by its
 * return value after discarding what it had gathered: the partial file when writing, the buffer
 * when reading.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Best effort: the rename has already taken effect by now, so a failure here is not reported.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error) {
    std::string partial = path + kPartialSuffix;
    int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + partial + ": " + std::strerror(errno);
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        // May take fewer bytes than asked: if 4096 of 10000 go out, the next pass offers the
        // remaining 5904.
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    if (!ok) error = "cannot write " + partial + ": " + std::strerror(errno);
    // close stands first so that the descriptor is released even after a failed write.
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot move " + partial + " into place: " + std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        std::remove(partial.c_str());
        return false;
    }
    SyncFolder(std::filesystem::path(path).parent_path().string());
    return true;
}

bool ReadFileCapped(const std::string& path, size_t cap, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char buf[8192];
    // The last short block fails the read but still counts: 10000 bytes arrive as 8192, then 1808.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, static_cast<size_t>(in.gcount()));
        if (out.size() > cap) {
            out.clear();
            return false;
        }
    }
    // Reaching the end sets eof and fail, not bad.
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
