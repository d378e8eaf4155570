/*
 * Brings up SDL video, a window and a renderer in that order, and takes them down in reverse. Init
 * records whether it got vsync and whether it fell back to the software renderer; MinFrameSeconds
 * and SoftwareSurface answer from those flags, so their answers mean something only after a
 * successful Init.
 */
#include "engine/platform/WindowBackend.h"

#include <SDL.h>

namespace engine {

bool WindowBackend::Init(const BackendConfig& config, std::string& error) {
    // Lets Init be called again: what an earlier call made is released first.
    Shutdown();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    // Set before anything else can fail, so that Shutdown on the error paths below gives the
    // subsystems back.
    m_sdlUp = true;
    m_quit = false;
    // Textures take their filtering from this hint when they are created, so it is set ahead of
    // them; "1" is linear.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        error = std::string("the window could not be created: ") + SDL_GetError();
        Shutdown();
        return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    m_renderer = SDL_CreateRenderer(m_window, -1, flags);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        // The message is taken before Shutdown, whose own SDL calls could replace the error.
        error = std::string("no renderer for the window: ") + SDL_GetError();
        Shutdown();
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // Asks what the renderer really has, not what config wanted. The zeroed info leaves both flags
    // false if the query fails.
    m_vsync = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    UpdateScreenSize();
    return true;
}

void WindowBackend::Shutdown() {
    DestroyRenderer();
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_sdlUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_sdlUp = false;
}

double WindowBackend::MinFrameSeconds() const {
    // 0 means no cap, as presenting already waits for the display. Otherwise a 144 Hz display
    // gives about 0.0069 s, and an unknown rate counts as 60 Hz.
    if (m_vsync || !m_window) return 0;
    SDL_DisplayMode mode{};
    int hz = SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    return 1.0 / hz;
}

SDL_Surface* WindowBackend::SoftwareSurface() const {
    // The software renderer draws straight into the window's surface.
    return m_software && m_window ? SDL_GetWindowSurface(m_window) : nullptr;
}

void WindowBackend::Present() {
    if (m_renderer) SDL_RenderPresent(m_renderer);
}

}  // namespace engine
