// The versioned package cache: downloaded packages kept on disk in one folder
// of the data folder, keyed by the package's address and version.
//
// The promotion loader asks Load(address, version) first and downloads only
// on Missing; it hands the download to Store. Store writes the bytes to a
// partial file, checks them (the size, and that they open as a
// PackageArchive), syncs the file and renames it into place, so a crash at
// any point leaves either the old state or the complete new entry; partial
// files are never served and are swept when the cache opens. A cached entry
// that no longer opens is evicted (deleted) and Load says Evicted with the
// reason, so the caller fetches it again, once.
//
// Offline, LoadOffline(address, version) answers from the copy stored by the
// last successful Load or Store of that version, whatever address asks now
// (an offline request names the built-in folder, an online one the folder the
// server's path file gave and the package's file name).
//
// Files only: no network, no engine calls. Main thread only.
#pragma once
#include <optional>
#include <string>

#include "engine/net/PackageArchive.h"

namespace engine {

class PackageCache {
public:
    enum class Result { Loaded, Missing, Evicted };

    // folder: created if needed; leftover partial files in it are removed.
    explicit PackageCache(std::string folder, PackageLimits limits = {});

    // Checks and stores a download, then gives it opened in out. False with
    // the reason (nothing stored, any earlier entry kept) when the bytes are
    // not expectedSize long, do not open as a package, or cannot be written.
    bool Store(const std::string& address, const std::string& version, const PackageArchive::Bytes& bytes,
               PackageArchive& out, std::string& error, std::optional<size_t> expectedSize = std::nullopt);
    // The stored entry of exactly this address and version.
    Result Load(const std::string& address, const std::string& version, PackageArchive& out, std::string& error);
    // The entry last loaded or stored for this version, from any address.
    Result LoadOffline(const std::string& address, const std::string& version, PackageArchive& out,
                       std::string& error);

    const std::string& folder() const { return m_folder; }
    // The file an entry of this address and version is kept in (tests, diagnostics).
    std::string EntryPath(const std::string& address, const std::string& version) const;

private:
    Result LoadFile(const std::string& path, PackageArchive& out, std::string& error);
    void Remember(const std::string& address, const std::string& version, const std::string& entryPath);
    std::string IndexPath(const std::string& address, const std::string& version) const;

    std::string m_folder;
    PackageLimits m_limits;
};

}  // namespace engine
