// The game's look of the engine log: warnings in yellow, errors in red
// (StringLoggingExtensions colour tags, shown as colours on a terminal).
// app/main.cpp installs it before anything is logged.
#pragma once
#include <string>

#include "engine/core/Log.h"

class GameLog {
public:
    static void Install();
    // The engine's decorator: a warning's or an error's text wrapped in its colour.
    static std::string Decorate(engine::LogLevel level, const std::string& line);
};
