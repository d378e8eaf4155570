/*
 * Registers Decorate with the engine's log sink, which colours a line by its level.
 */
#include "game/shell/GameLog.h"

#include "game/widgets/StringLoggingExtensions.h"

void GameLog::Install() { engine::LogSink::SetDecorator(&GameLog::Decorate); }

std::string GameLog::Decorate(engine::LogLevel level, const std::string& line) {
    switch (level) {
        case engine::LogLevel::Warning: return StringLoggingExtensions::Colored(line, Colors::yellow);
        case engine::LogLevel::Error: return StringLoggingExtensions::Colored(line, Colors::red);
        // Info leaves the switch and returns its text unchanged.
        case engine::LogLevel::Info: break;
    }
    return line;
}
