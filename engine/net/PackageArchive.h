// A content package: a zip archive held in memory and read with libzip,
// never extracted to disk.
//
// The package cache and the promotion loader open a package from the bytes
// of a download or a cached file. Open checks the whole archive before it
// gives anything: a package breaking any rule (a name that could leave a
// folder, a symlink, a duplicate name, an entry whose real size differs from
// its header, too many entries, an entry or a total over the size caps, a
// compression ratio over the cap, a truncated or malformed archive) is
// refused whole, with a reason naming the rule and the entry. Entries are
// decompressed during Open (bounded by the caps) and then served by name from
// memory. Folder entries ("name/") are allowed and hold nothing.
//
// Entry bytes are still outside input (pictures go through PngInfo, XML
// through XmlText). Pure data, no engine calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct PackageLimits {
    size_t maxEntries = 256;
    uint64_t maxEntryBytes = 8 * 1024 * 1024;   // decompressed, per entry
    uint64_t maxTotalBytes = 32 * 1024 * 1024;  // decompressed, all entries
    uint64_t maxRatio = 100;                    // decompressed size over compressed size, per entry
};

class PackageArchive {
public:
    using Bytes = std::vector<unsigned char>;

    // Reads a package from its bytes. False, with the reason in error and
    // nothing kept, when the package breaks a rule.
    bool Open(const Bytes& zipBytes, std::string& error, const PackageLimits& limits = {});
    bool Open(const unsigned char* data, size_t size, std::string& error, const PackageLimits& limits = {});
    void Clear() { m_entries.clear(); }

    // The file entries by name, as written in the archive ("icons/app.png").
    bool Has(const std::string& name) const { return m_entries.count(name) != 0; }
    // nullptr when there is no such file entry.
    const Bytes* Find(const std::string& name) const;
    std::vector<std::string> Names() const;
    size_t size() const { return m_entries.size(); }

private:
    std::map<std::string, Bytes> m_entries;
};

}  // namespace engine
