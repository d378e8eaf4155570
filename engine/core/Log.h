// Logging: one line each to stderr and to the log file in the data folder.
// The automation driver reads back what was written in this run.
//
// Lines may carry rich-text tags (LogRichText.h): the game decorates its
// warning and error lines with colour tags through SetDecorator. The log file
// and History() keep every line as written, tags included; stderr shows the
// tags as ANSI styles when it is a terminal (and NO_COLOR is not set, TERM is
// not "dumb"), else as written.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void Log(const std::string& line);
void LogWarning(const std::string& line);
void LogError(const std::string& line);

// Given a warning's or an error's text, returns the text to write; the level
// prefix ("warning: ", "error: ") is put in front of what it returns. It must
// not log (a line it logs is written undecorated).
using LogDecorator = std::function<std::string(LogLevel level, const std::string& line)>;

struct LogSink {
    // Opens (appends to) the log file; an empty path keeps logging to stderr only.
    static void OpenFile(const std::string& path);
    static void CloseFile();
    static void SetQuiet(bool quiet);  // stderr off (tests); the file and history stay
    // Replaces the decorator of warning and error lines; an empty one writes them as given.
    static void SetDecorator(LogDecorator decorator);
    static const std::vector<std::string>& History();  // lines written in this run, as written
    // Whether a line of this run contains the text, as written or as read
    // without its rich-text tags ("error: Not found" finds
    // "error: <color=red>Not found</color>").
    static bool Contains(const std::string& text);
    static void ClearHistory();
};

}  // namespace engine
