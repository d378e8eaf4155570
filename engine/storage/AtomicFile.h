// Whole files. Writing one so that a crash at any moment leaves either the old
// file or the whole new one: the bytes go to PATH.partial, are synced, and the
// partial file is renamed over PATH; the folder is synced after the rename.
// Reading one that comes from outside with a cap, so a huge file is never
// taken in whole.
#pragma once
#include <cstddef>
#include <string>

namespace engine {

// The suffix of the file being written; a leftover one is never complete.
inline constexpr const char* kPartialSuffix = ".partial";

// False with a reason (and no partial file left) when any step fails; the old
// file at path, if any, is then unchanged. The folder must exist. Any thread.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);

// The whole file in out. False (out empty) when it cannot be read or is larger
// than cap bytes; reading stops at the cap. Any thread.
bool ReadFileCapped(const std::string& path, size_t cap, std::string& out);

}  // namespace engine
