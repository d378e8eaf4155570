// Pixel loops for the software renderer's slowest case: a translucent
// rectangle over a whole screen (the dim behind a pop-up). SDL blends a
// filled rectangle one pixel at a time with a division per channel; this
// loop gives the same bytes, a row at a time, in a form the compiler turns
// into vector instructions.
#pragma once
#include <SDL.h>

namespace engine {

// Blends colour (r, g, b) at alpha a over `rect` of a 32-bit ARGB8888 or
// RGB888 surface, exactly as SDL_BlendFillRect with SDL_BLENDMODE_BLEND does
// (each channel: dst * (255 - a) / 255 + c * a / 255, truncated). The rect
// is cut to the surface's bounds (the caller applies its own clip). False,
// with nothing drawn, for any other pixel format.
bool BlendFillRect(SDL_Surface* surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

}  // namespace engine
