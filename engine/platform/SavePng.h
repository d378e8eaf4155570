// Screenshots: the renderer's current back buffer written as a PNG file.
#pragma once
#include <string>

struct SDL_Renderer;

namespace engine {

// Reads the whole render output (call before Present: afterwards the back
// buffer's contents are undefined) and writes it to path. The folder must exist.
bool SavePng(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace engine
