/*
 * Copies the renderer's output into a temporary surface and writes that to disk, with the cause of
 * a failure left in error.
 */
#include "engine/platform/SavePng.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

bool SavePng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    if (!renderer) {
        error = "no renderer";
        return false;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("no render output: ") + SDL_GetError();
        return false;
    }
    // RGBA32 means bytes in R, G, B, A order on either endianness; the read below converts to the
    // same format, so the two must match.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("reading the frame failed: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        error = "writing " + path + " failed: " + IMG_GetError();
        ok = false;
    }
    // Reached after a failed read or write too, so the surface is released on each path that made
    // it.
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
