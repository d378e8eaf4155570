// Pixel loops for the software renderer's commonest and slowest cases: a
// translucent rectangle over a whole screen (the dim behind a pop-up), and a
// picture with soft edges copied over what is drawn. SDL blends both one
// pixel at a time; these loops give the same bytes, a row at a time, in a
// form the compiler turns into vector instructions.
#pragma once
#include <SDL.h>

namespace engine {

// Blends colour (r, g, b) at alpha a over `rect` of a 32-bit ARGB8888 or
// RGB888 surface, exactly as SDL_BlendFillRect with SDL_BLENDMODE_BLEND does
// (each channel: dst * (255 - a) / 255 + c * a / 255, truncated). The rect
// is cut to the surface's bounds (the caller applies its own clip). False,
// with nothing drawn, for any other pixel format.
bool BlendFillRect(SDL_Surface* surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

// Blends ARGB8888 pixels, each by its own alpha, over `area` of a 32-bit
// ARGB8888 or RGB888 surface, exactly as SDL's software renderer copies an
// ARGB8888 texture unscaled, untinted and unfaded with SDL_BLENDMODE_BLEND
// (alpha 0 keeps the pixel, 255 replaces it, and between each channel becomes
// (src * a >> 8) + (dst * (255 - a) >> 8), the alpha byte as if src were 255).
// `from` is the source pixel for the area's top-left corner, `fromPitch` the
// source's row length in bytes. The area must lie inside the surface (the
// caller cuts it to its clip and the surface). False, with nothing drawn, for
// any other pixel format.
bool BlendPixels(SDL_Surface* surface, const SDL_Rect& area, const void* from, int fromPitch);

}  // namespace engine
