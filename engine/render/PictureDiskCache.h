// Pictures a window's first frame shows, kept rasterised in the data folder
// from one launch to the next: a later launch reads their pixels instead of
// rasterising the SVGs again (RenderSystem::DeferHiddenPrewarm uses it for its
// first prewarm only, so the folder holds a few screens of pixels at most).
//
// An entry is keyed by the exact SVG text that was rasterised (the file's
// text sized for the draw, so the picture and its size) and by the SDL_image
// that rasterised it, and holds the picture's pixels in the screen's layout
// (ARGB8888), as its texture took them. An entry
// that does not read back whole, or whose key differs, is not used: the
// picture is rasterised and the entry written again. Main thread.
#pragma once
#include <cstdint>
#include <set>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class PictureDiskCache {
public:
    explicit PictureDiskCache(std::string folder) : m_folder(std::move(folder)) {}

    // The pixels kept for svg as a new texture of the renderer (the caller's),
    // blending only if a pixel is not opaque, which `opaque` then says; or nullptr.
    SDL_Texture* LoadTexture(const std::string& svg, SDL_Renderer* renderer, bool& opaque);
    // Keeps the picture made of svg, its pixels in ARGB8888 (whatever layout
    // the surface names: SDL_image's bytes are reordered where they lie). A
    // failure to write leaves no entry.
    void Store(const std::string& svg, const SDL_Surface& surface);
    // Removes the entries neither loaded nor stored since the cache was made.
    void DropUnused();

private:
    std::string FileFor(const std::string& svg) const;
    std::string m_folder;
    std::set<std::string> m_used;  // file names
};

}  // namespace engine
