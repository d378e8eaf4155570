/*
 * Keeps package bytes in one folder under hashed file names and opens them through PackageArchive
 * before a caller gets them. Store and Load use an entry file derived from address and version; on
 * success they also write a small index file, derived from the version alone, that holds the
 * entry's file name. LoadOffline follows that index back to the entry.
 */
#include "engine/net/PackageCache.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Gives 16 hex digits, hence the 17-byte buffer with its terminator. The two numbers decide the
// names of files already on disk, so changing either leaves those entries unfound.
std::string Hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool ReadAll(const std::string& path, PackageArchive::Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

}  // namespace

PackageCache::PackageCache(std::string folder, PackageLimits limits) : m_folder(std::move(folder)), m_limits(limits) {
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    // A remove that fails does not end the sweep, since increment sets ec anew before the loop
    // tests it.
    for (auto it = fs::directory_iterator(m_folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == kPartialSuffix) fs::remove(it->path(), ec);
}

std::string PackageCache::EntryPath(const std::string& address, const std::string& version) const {
    // The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise
    // hash the same text.
    return m_folder + "/" + Hash(address + '\n' + version) + ".zip";
}

// The offline request names another address than the online one (the built-in
// folder, without the file name), so the offline index is by version alone.
std::string PackageCache::IndexPath(const std::string& /*address*/, const std::string& version) const {
    return m_folder + "/" + Hash("version\n" + version) + ".last";
}

// Stores the bare file name, to which LoadOffline adds the folder. A failed write is ignored: the
// entry itself is stored, and only the offline lookup misses the update.
void PackageCache::Remember(const std::string& address, const std::string& version, const std::string& entryPath) {
    std::string name = fs::path(entryPath).filename().string();
    std::string ignored;
    WriteFileAtomically(IndexPath(address, version), reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                    ignored);
}

bool PackageCache::Store(const std::string& address, const std::string& version, const PackageArchive::Bytes& bytes,
                         PackageArchive& out, std::string& error, std::optional<size_t> expectedSize) {
    out.Clear();
    if (expectedSize && bytes.size() != *expectedSize) {
        error = "download of " + address + " is " + std::to_string(bytes.size()) + " bytes, expected " +
                std::to_string(*expectedSize);
        return false;
    }
    std::string why;
    if (!out.Open(bytes, why, m_limits)) {
        error = "download of " + address + ": " + why;
        return false;
    }
    std::string path = EntryPath(address, version);
    if (!WriteFileAtomically(path, bytes.data(), bytes.size(), error)) {
        // Open has already filled out by now, so it is emptied to match the false result.
        out.Clear();
        return false;
    }
    Remember(address, version, path);
    return true;
}

// Missing leaves error untouched. Eviction also hits an intact archive that exceeds m_limits, and
// it is reported even when the file could not be deleted.
PackageCache::Result PackageCache::LoadFile(const std::string& path, PackageArchive& out, std::string& error) {
    out.Clear();
    PackageArchive::Bytes bytes;
    if (!ReadAll(path, bytes)) return Result::Missing;
    std::string why;
    if (out.Open(bytes, why, m_limits)) return Result::Loaded;
    std::error_code ec;
    fs::remove(path, ec);
    error = "cached package " + path + " is corrupt (" + why + "); evicted it";
    return Result::Evicted;
}

PackageCache::Result PackageCache::Load(const std::string& address, const std::string& version, PackageArchive& out,
                                        std::string& error) {
    std::string path = EntryPath(address, version);
    Result r = LoadFile(path, out, error);
    if (r == Result::Loaded) Remember(address, version, path);
    return r;
}

PackageCache::Result PackageCache::LoadOffline(const std::string& address, const std::string& version,
                                               PackageArchive& out, std::string& error) {
    out.Clear();
    PackageArchive::Bytes name;
    if (!ReadAll(IndexPath(address, version), name) || name.empty()) return Result::Missing;
    std::string file(name.begin(), name.end());
    // A name with a slash or another ending is not what Remember writes and counts as no entry. If
    // the entry named here has been evicted since, LoadFile answers Missing.
    if (file.find('/') != std::string::npos || !file.ends_with(".zip")) return Result::Missing;
    return LoadFile(m_folder + "/" + file, out, error);
}

}  // namespace engine
