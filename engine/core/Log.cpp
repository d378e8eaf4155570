#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    std::FILE* file = nullptr;
    bool quiet = false;
    std::vector<std::string> history;
};
LogState& State() {
    static LogState s;
    return s;
}

void Write(LogLevel level, const std::string& line) {
    LogState& s = State();
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string full = prefix + line;
    s.history.push_back(full);
    if (!s.quiet) std::fprintf(stderr, "%s\n", full.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", full.c_str());
        std::fflush(s.file);
    }
}
}  // namespace

void Log(const std::string& line) { Write(LogLevel::Info, line); }
void LogWarning(const std::string& line) { Write(LogLevel::Warning, line); }
void LogError(const std::string& line) { Write(LogLevel::Error, line); }

void LogSink::OpenFile(const std::string& path) {
    CloseFile();
    if (!path.empty()) State().file = std::fopen(path.c_str(), "a");
}
void LogSink::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}
void LogSink::SetQuiet(bool quiet) { State().quiet = quiet; }
const std::vector<std::string>& LogSink::History() { return State().history; }
bool LogSink::Contains(const std::string& text) {
    for (const auto& l : State().history)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
void LogSink::ClearHistory() { State().history.clear(); }

}  // namespace engine
