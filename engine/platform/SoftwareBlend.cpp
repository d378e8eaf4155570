#include "engine/platform/SoftwareBlend.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// x * y / 255 truncated, for x, y in 0..255, without a division.
inline unsigned MulDiv255(unsigned x, unsigned y) {
    unsigned n = x * y;
    return (n + 1 + (n >> 8)) >> 8;
}

}  // namespace

bool BlendFillRect(SDL_Surface* surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4) return false;
    Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_Rect bounds{0, 0, surface->w, surface->h}, area;
    if (!SDL_IntersectRect(&rect, &bounds, &area)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const unsigned inverse = 255u - a;
    // Bytes of a pixel in memory order (little-endian ARGB8888: B, G, R, A);
    // the alpha byte takes dst * (255 - a) / 255 + a, as SDL's does.
    uint8_t add[4];
    const uint32_t packed = (static_cast<uint32_t>(a) << 24) | (MulDiv255(r, a) << 16) | (MulDiv255(g, a) << 8) |
                            MulDiv255(b, a);
    std::memcpy(add, &packed, 4);
    // Sixteen bytes (four pixels) at a time in 16-bit lanes, the rest one by one.
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    using Lanes16 = uint16_t __attribute__((vector_size(32)));
    Lanes16 addLanes, inverseLanes;
    for (int i = 0; i < 16; ++i) {
        addLanes[i] = add[i & 3];
        inverseLanes[i] = static_cast<uint16_t>(inverse);
    }
    const int bytes = area.w * 4;
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                     static_cast<size_t>(area.x) * 4;
        int i = 0;
        for (; i + 16 <= bytes; i += 16) {
            Bytes16 in;
            std::memcpy(&in, p + i, 16);
            Lanes16 n = __builtin_convertvector(in, Lanes16) * inverseLanes;
            Lanes16 out = ((n + 1 + (n >> 8)) >> 8) + addLanes;
            Bytes16 packedOut = __builtin_convertvector(out, Bytes16);
            std::memcpy(p + i, &packedOut, 16);
        }
        for (; i < bytes; ++i) p[i] = static_cast<uint8_t>(MulDiv255(p[i], inverse) + add[i & 3]);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
