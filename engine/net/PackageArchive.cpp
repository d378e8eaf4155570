/*
 * Turns the bytes of a zip archive into a map from entry name to decompressed contents, or into a
 * refusal with one line saying why. Open lends libzip the caller's buffer, then walks the entries
 * once, checking name, type and declared sizes before it decompresses each one. Every refusal goes
 * through one lambda that empties the map, so no half-read package stays behind. Find and Names
 * afterwards read that map alone.
 */
#include "engine/net/PackageArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <set>

namespace engine {
namespace {

// zip_discard closes the archive without writing anything back; the unique_ptr in Open runs it on
// each way out.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Why a name could leave the folder it is read into; empty when it cannot.
std::string NameProblem(const std::string& name) {
    if (name.empty()) return "an empty name";
    if (name.find('\\') != std::string::npos) return "a backslash in the name";
    if (name[0] == '/' || (name.size() > 1 && name[1] == ':')) return "an absolute name";
    if (name.find('\0') != std::string::npos) return "a NUL in the name";
    // Walks the parts between slashes, so "a/../b" is refused while "a..b" passes. The bound is <=
    // because a name ending in a slash leaves start equal to the size, which compare still
    // accepts.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return "\"..\" in the name";
        start = end + 1;
    }
    return "";
}

bool IsSymlink(zip_t* z, zip_uint64_t i) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, i, 0, &system, &attributes) != 0) return false;
    // Entries made on Unix keep the file mode in the upper 16 bits: 0xA1FF0000 shifts to 0xA1FF,
    // whose type bits 0xA000 are S_IFLNK.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

bool PackageArchive::Open(const Bytes& zipBytes, std::string& error, const PackageLimits& limits) {
    return Open(zipBytes.data(), zipBytes.size(), error, limits);
}

bool PackageArchive::Open(const unsigned char* data, size_t size, std::string& error, const PackageLimits& limits) {
    m_entries.clear();
    auto refuse = [&](const std::string& why) {
        m_entries.clear();
        error = "package refused: " + why;
        return false;
    };
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 leaves the buffer with the caller: libzip does not free it, and it has to stay alive
    // until the archive closes, which happens before Open returns.
    zip_source_t* src = zip_source_buffer_create(data, size, 0, &zerr);
    if (!src) {
        std::string why = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return refuse("cannot read the bytes (" + why + ")");
    }
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!zip) {
        // A failed open leaves the source ours to free; after a successful one it belongs to the
        // archive.
        zip_source_free(src);
        bool duplicate = zip_error_code_zip(&zerr) == ZIP_ER_EXISTS;  // libzip checks names while opening
        std::string why = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return refuse(duplicate ? std::string("a duplicate name") : "truncated or not a zip archive (" + why + ")");
    }
    zip_error_fini(&zerr);

    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries)
        return refuse(std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries));
    std::set<std::string> seen;
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return refuse("entry " + std::to_string(i) + " cannot be read (" + zip_strerror(zip.get()) + ")");
        std::string name = st.name;
        std::string entry = "entry \"" + name + "\": ";
        if (std::string p = NameProblem(name); !p.empty()) return refuse(entry + p);
        // seen also holds folder names, which m_entries does not, so a repeated folder is caught
        // too.
        if (!seen.insert(name).second) return refuse(entry + "a duplicate name");
        if (IsSymlink(zip.get(), i)) return refuse(entry + "a symbolic link");
        if (name.back() == '/') {
            if (st.size != 0) return refuse(entry + "a folder with contents");
            continue;
        }
        if (st.size > limits.maxEntryBytes)
            return refuse(entry + std::to_string(st.size) + " bytes, more than " +
                          std::to_string(limits.maxEntryBytes));
        total += st.size;
        if (total > limits.maxTotalBytes)
            return refuse("more than " + std::to_string(limits.maxTotalBytes) + " bytes in all");
        // Whole-number division: at a cap of 100, 1009 bytes from 10 give 100 and pass, 1010 give
        // 101 and do not. A compressed size of zero is refused before it could divide.
        if (st.size > 0 && (st.comp_size == 0 || st.size / st.comp_size > limits.maxRatio))
            return refuse(entry + "a compression ratio over " + std::to_string(limits.maxRatio));

        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip.get(), i, 0));
        if (!file) return refuse(entry + "cannot be opened (" + zip_strerror(zip.get()) + ")");
        // One byte more than the header says, to see an entry that is longer than declared.
        Bytes bytes(static_cast<size_t>(st.size) + 1);
        zip_int64_t got = zip_fread(file.get(), bytes.data(), bytes.size());
        if (got < 0) return refuse(entry + "cannot be read (" + zip_file_strerror(file.get()) + ")");
        // For a declared 10 bytes the buffer holds 11: a result of 11 means a longer entry, 9 a
        // shorter one, and only 10 is kept.
        if (static_cast<uint64_t>(got) != st.size)
            return refuse(entry + "its real size differs from its header (" + std::to_string(st.size) + ")");
        bytes.pop_back();
        m_entries.emplace(name, std::move(bytes));
    }
    error.clear();
    return true;
}

const PackageArchive::Bytes* PackageArchive::Find(const std::string& name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::vector<std::string> PackageArchive::Names() const {
    std::vector<std::string> out;
    for (auto& [name, bytes] : m_entries) out.push_back(name);
    return out;
}

}  // namespace engine
