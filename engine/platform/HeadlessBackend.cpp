/*
 * Sets up an off-screen surface with a software renderer on top of it, and takes both down again.
 * Init and each of its failure paths go through Shutdown, which copes with a partly built state.
 */
#include "engine/platform/HeadlessBackend.h"

#include <SDL.h>

namespace engine {

bool HeadlessBackend::Init(const BackendConfig& config, std::string& error) {
    // Releases what an earlier Init made, so a repeated call does not leak.
    Shutdown();
    // Events only: SDL_QUIT (e.g. from Ctrl-C) still reaches QuitRequested().
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL events could not start: ") + SDL_GetError();
        return false;
    }
    // Set right after the start, so that Shutdown on a later failure balances it.
    m_sdlUp = true;
    m_quit = false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) {
        error = std::string("the off-screen surface could not be created: ") + SDL_GetError();
        Shutdown();
        return false;
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) {
        error = std::string("no software renderer: ") + SDL_GetError();
        Shutdown();
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    UpdateScreenSize();
    return true;
}

void HeadlessBackend::Shutdown() {
    // The renderer draws into the surface, so it has to go first.
    DestroyRenderer();
    if (m_surface) SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    if (m_sdlUp) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    m_sdlUp = false;
}

}  // namespace engine
