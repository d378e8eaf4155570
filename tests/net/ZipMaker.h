// Builds zip archives in memory with libzip for the package tests, and
// patches their headers to make hostile ones.
#pragma once
#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nettest {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool stored = false;   // no compression
    bool symlink = false;  // unix symlink attributes
};

inline std::vector<unsigned char> MakeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    for (const ZipEntry& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t i = e.name.back() == '/' ? zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_RAW)
                                             : zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_RAW);
        if (e.name.back() == '/') zip_source_free(s);
        if (e.stored) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        if (e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    zip_close(z);
    zip_source_open(out);
    zip_source_seek(out, 0, SEEK_END);
    std::vector<unsigned char> bytes(static_cast<size_t>(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&err);
    return bytes;
}

// Replaces every occurrence of `from` with `to` (same length) in the bytes.
inline void Patch(std::vector<unsigned char>& bytes, const std::string& from, const std::string& to) {
    for (size_t i = 0; i + from.size() <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, from.data(), from.size()) == 0) std::memcpy(bytes.data() + i, to.data(), to.size());
}

// Sets the uncompressed size in every local header (offset 22) and central
// directory header (offset 24) of the archive.
inline void PatchUncompressedSize(std::vector<unsigned char>& bytes, uint32_t size) {
    auto put = [&](size_t at) {
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(size >> (8 * k));
    };
    for (size_t i = 0; i + 46 <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, "PK\x03\x04", 4) == 0) put(i + 22);
        if (std::memcmp(bytes.data() + i, "PK\x01\x02", 4) == 0) put(i + 24);
    }
}

}  // namespace nettest
