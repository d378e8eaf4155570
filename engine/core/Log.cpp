/*
 * Sends each line to the history, to stderr and to the log file. The three Log functions differ
 * only in the level they pass to Write, which decorates the text, adds the prefix and records the
 * line before printing it. LogSink changes the one shared LogState that Write reads, and nothing
 * here locks it.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/LogRichText.h"

namespace engine {
namespace {
struct LogState {
    std::FILE* file = nullptr;
    bool quiet = false;
    LogDecorator decorator;
    bool decorating = false;
    std::vector<std::string> history;
    // By history line: the line without its tags where that differs, else empty.
    std::vector<std::string> plain;
};
LogState& State() {
    static LogState s;
    return s;
}

// The environment's say on colours, read once; whether stderr is a terminal
// is asked at every line, as it can be redirected while the game runs.
bool StderrShowsStyles() {
    static const bool allowed = [] {
        const char* noColor = std::getenv("NO_COLOR");
        const char* term = std::getenv("TERM");
        // An empty NO_COLOR counts as not set, and a missing TERM does not forbid colours.
        return !(noColor && *noColor) && !(term && std::strcmp(term, "dumb") == 0);
    }();
    return allowed && ::isatty(::fileno(stderr)) == 1;
}

std::string Decorated(LogLevel level, const std::string& line) {
    LogState& s = State();
    // The decorating flag stops endless recursion when a decorator logs a warning itself.
    if (level == LogLevel::Info || !s.decorator || s.decorating) return line;
    s.decorating = true;
    std::string out = s.decorator(level, line);
    s.decorating = false;
    return out;
}

void Write(LogLevel level, const std::string& line) {
    LogState& s = State();
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string full = prefix + Decorated(level, line);
    // Without a '<' there can be no tag, so the parse is skipped.
    std::string plain = full.find('<') == std::string::npos ? std::string() : RichTextToPlain(full);
    // Text such as "a < b" holds no tag and comes back unchanged; empty tells Contains that the
    // full line is enough.
    if (plain == full) plain.clear();
    s.history.push_back(full);
    // Pushed for every line, even when empty, because Contains uses one index for both vectors.
    s.plain.push_back(std::move(plain));
    if (!s.quiet) {
        if (StderrShowsStyles())
            std::fprintf(stderr, "%s\n", RichTextToAnsi(full).c_str());
        else
            std::fprintf(stderr, "%s\n", full.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s\n", full.c_str());
        // Flushed per line, so what was logged is handed to the system even if the program aborts
        // next.
        std::fflush(s.file);
    }
}
}  // namespace

void Log(const std::string& line) { Write(LogLevel::Info, line); }
void LogWarning(const std::string& line) { Write(LogLevel::Warning, line); }
void LogError(const std::string& line) { Write(LogLevel::Error, line); }

void LogSink::OpenFile(const std::string& path) {
    CloseFile();
    // If fopen fails the file stays null and Write leaves it out.
    if (!path.empty()) State().file = std::fopen(path.c_str(), "a");
}
void LogSink::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}
void LogSink::SetQuiet(bool quiet) { State().quiet = quiet; }
void LogSink::SetDecorator(LogDecorator decorator) { State().decorator = std::move(decorator); }
// Refers to the live vector: a later log line may reallocate it and invalidate references to its
// elements.
const std::vector<std::string>& LogSink::History() { return State().history; }
bool LogSink::Contains(const std::string& text) {
    const LogState& s = State();
    for (size_t i = 0; i < s.history.size(); ++i)
        if (s.history[i].find(text) != std::string::npos ||
            (!s.plain[i].empty() && s.plain[i].find(text) != std::string::npos))
            return true;
    return false;
}
void LogSink::ClearHistory() {
    State().history.clear();
    State().plain.clear();
}

}  // namespace engine
