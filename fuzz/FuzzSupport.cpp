/*
 * Gives the fuzz targets a scratch folder, input files, a quiet log and one way to fail. The
 * folder's path lives in Root(), which stays empty until the first ScratchContent call and is read
 * again at exit to remove the folder. Setup errors go through Violated too, so a broken
 * environment stops the run instead of passing as an ordinary input.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

fs::path& Root() {
    static fs::path root;
    return root;
}

void RemoveScratch() {
    std::error_code ec;
    if (!Root().empty()) fs::remove_all(Root(), ec);
}

}  // namespace

const fs::path& ScratchContent(std::initializer_list<const char*> subfolders) {
    // Calling Root() here, before atexit below, also constructs the static path first; exit works
    // in reverse order, so RemoveScratch still finds it alive.
    if (!Root().empty()) return Root();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/smoothie-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) Violated("cannot create a scratch folder from " + pattern);
    Root() = pattern;
    std::atexit(RemoveScratch);
    const fs::path content = fs::path(SMOOTHIE_SOURCE_DIR) / "content";
    for (const char* sub : subfolders) {
        std::error_code ec;
        fs::create_directories(Root() / sub, ec);
        fs::copy(content / sub, Root() / sub, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) Violated("cannot copy content/" + std::string(sub) + ": " + ec.message());
    }
    return Root();
}

void WriteInput(const fs::path& root, const std::string& relative, const std::string& text) {
    std::error_code ec;
    fs::create_directories((root / relative).parent_path(), ec);
    std::ofstream out(root / relative, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Violated("cannot write " + (root / relative).string());
}

void QuietLog() {
    engine::LogSink::SetQuiet(true);
    engine::LogSink::ClearHistory();
}

void Verdict(const char* reader, bool taken, const std::string& error) {
    static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
    if (!verbose) return;
    std::fprintf(stderr, "%s: %s%s\n", reader, taken ? "taken" : "refused: ", taken ? "" : error.c_str());
}

// abort skips atexit handlers, which is why the scratch folder outlives a failure.
void Violated(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
