// Screenshots and pictures of the game: the renderer's current back buffer
// written as a PNG file, and pixels in memory encoded as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

// Reads the whole render output (call before Present: afterwards the back
// buffer's contents are undefined) and writes it to path. The folder must exist.
bool SavePng(SDL_Renderer* renderer, const std::string& path, std::string& error);

// Pixels in memory: rows top to bottom, 4 bytes a pixel (R, G, B, A).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool Valid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

// The picture as PNG bytes, first scaled down (keeping its shape, smoothly)
// when it is wider than maxWidth (0: never). Touches no renderer: any thread.
bool EncodePng(const PixelImage& image, int maxWidth, std::vector<uint8_t>& png, std::string& error);

}  // namespace engine
