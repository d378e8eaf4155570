// What the fuzz targets share: a scratch content root and the input as text.
//
// A target that reads files (scenes with their templates, controllers with
// their clips) gets one scratch folder per process, under $TMPDIR (or /tmp),
// holding copies of the real content subfolders it names; the input is
// written into it before each run. The folder is removed when the process
// exits normally; after a crash it stays for a look at the last input.
// Nothing else is written anywhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace fuzz {

// The scratch root, created on first use with copies of content/<sub> for each
// name in `subfolders` (taken from the source tree). Later calls return the
// same folder and ignore the argument.
const std::filesystem::path& ScratchContent(std::initializer_list<const char*> subfolders);

// Replaces the file at `root/relative` (making its folder) with the input, as it came.
void WriteInput(const std::filesystem::path& root, const std::string& relative, const std::string& text);

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Silences the engine's log on stderr and forgets its history, which would
// otherwise grow with every input. Call once per input.
void QuietLog();

// With FUZZ_VERBOSE set in the environment, writes what a reader made of the
// input ("taken", or "refused: <error>") to stderr: for a look at one file.
void Verdict(const char* reader, bool taken, const std::string& error);

// A broken promise of a reader: writes what and aborts, so libFuzzer keeps
// the input as a crash.
[[noreturn]] void Violated(const std::string& what);

}  // namespace fuzz
