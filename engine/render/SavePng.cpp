/*
 * Turns pixels into PNGs through SDL surfaces and SDL_image. One function copies a renderer's
 * frame into a surface and saves it to disk; the other wraps pixels already in memory, shrinks
 * them if asked and encodes them into a byte vector. Both return false with a reason in error, and
 * free the surfaces they made.
 */
#include "engine/render/SavePng.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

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
    // RGBA32 means the bytes R, G, B, A on either endianness. The read below must name the same
    // format, since it fills this memory without looking at the surface.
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
    SDL_FreeSurface(shot);
    return ok;
}

bool EncodePng(const PixelImage& image, int maxWidth, std::vector<uint8_t>& png, std::string& error) {
    if (!image.Valid()) {
        error = "no picture to encode";
        return false;
    }
    // Wraps the caller's pixels without copying them, so image must outlive src. SDL asks for a
    // non-const pointer, but src is just read from.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                          image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!src) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* out = src;
    if (maxWidth > 0 && image.width > maxWidth) {
        // 1920 x 1080 at maxWidth 480 gives 1080 * 480 / 1920 = 270 rows; 4000 x 3 at 100 would
        // round to 0, hence the minimum of 1.
        int h = std::max(1, static_cast<int>(static_cast<long long>(image.height) * maxWidth / image.width));
        out = SDL_CreateRGBSurfaceWithFormat(0, maxWidth, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out || SDL_SoftStretchLinear(src, nullptr, out, nullptr) != 0) {
            error = std::string("scaling the picture failed: ") + SDL_GetError();
            if (out) SDL_FreeSurface(out);
            SDL_FreeSurface(src);
            return false;
        }
    }
    // A PNG is never larger than the raw pixels plus its framing; grow once if it is.
    size_t room = static_cast<size_t>(out->w) * static_cast<size_t>(out->h) * 4 + 64 * 1024;
    bool ok = false;
    for (int attempt = 0; attempt < 2 && !ok; ++attempt, room *= 2) {
        png.assign(room, 0);
        SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
        // The 0 keeps the stream open, so its position, which is the encoded length, can still be
        // read.
        ok = rw && IMG_SavePNG_RW(out, rw, 0) == 0;
        Sint64 size = rw ? SDL_RWtell(rw) : -1;
        if (rw) SDL_RWclose(rw);
        // A stream ending exactly at the buffer's end may have been cut short, so it counts as a
        // failure and is tried again with twice the room.
        ok = ok && size > 0 && static_cast<size_t>(size) < png.size();
        if (ok) png.resize(static_cast<size_t>(size));
    }
    if (!ok) {
        error = std::string("encoding the picture failed: ") + IMG_GetError();
        png.clear();
    }
    if (out != src) SDL_FreeSurface(out);
    SDL_FreeSurface(src);
    return ok;
}

}  // namespace engine
