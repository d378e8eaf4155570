// The smallest SDL program that shows a frame: a window, a renderer, one
// clear and present, then out. Startup/FirstFrame compares the game's start
// with it. Prints "presented" once the frame is presented.
//
//   sdl_minimal [WIDTHxHEIGHT]      default 540x960; headless with SDL_VIDEODRIVER=dummy
#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
    int w = 540, h = 960;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: sdl_minimal [WIDTHxHEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_minimal: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "sdl_minimal: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 252, 242, 224, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("presented\n");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
