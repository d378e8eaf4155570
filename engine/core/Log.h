// Logging: one line each to stderr and to the log file in the data folder.
// The automation driver reads back what was written in this run.
#pragma once
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void Log(const std::string& line);
void LogWarning(const std::string& line);
void LogError(const std::string& line);

struct LogSink {
    // Opens (appends to) the log file; an empty path keeps logging to stderr only.
    static void OpenFile(const std::string& path);
    static void CloseFile();
    static void SetQuiet(bool quiet);  // stderr off (tests); the file and history stay
    static const std::vector<std::string>& History();  // lines written in this run
    static bool Contains(const std::string& text);
    static void ClearHistory();
};

}  // namespace engine
