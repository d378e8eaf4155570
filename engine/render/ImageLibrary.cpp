// SDL_image's functions as the engine and its tests call them, forwarded to
// the library opened on first use (see engine/core/LateLibrary.h). A function
// not listed here fails the link: add it below in the same way.
#include <SDL_image.h>

#include "engine/core/LateLibrary.h"

#define IMAGE(name) LATE_FUNCTION(engine::ImageLibrary(), name)

extern "C" {

const SDL_version* IMG_Linked_Version(void) { return IMAGE(IMG_Linked_Version)(); }
void IMG_Quit(void) { IMAGE(IMG_Quit)(); }

SDL_Surface* IMG_Load(const char* file) { return IMAGE(IMG_Load)(file); }
SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, const char* type) {
    return IMAGE(IMG_LoadTyped_RW)(src, freesrc, type);
}
SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
    return IMAGE(IMG_LoadSizedSVG_RW)(src, width, height);
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) { return IMAGE(IMG_SavePNG)(surface, file); }
int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
    return IMAGE(IMG_SavePNG_RW)(surface, dst, freedst);
}

}  // extern "C"
