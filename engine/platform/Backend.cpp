/*
 * Drains SDL's event queue once per frame and turns it into pointer and Back events for Input, a
 * quit flag and onAppEvent calls. Mouse and touch positions are both converted to renderer pixels
 * using m_screenSize, so UpdateScreenSize has to succeed before positions mean anything. The file
 * also runs the registered hooks when the shared renderer is torn down.
 */
#include "engine/platform/Backend.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Input.h"

namespace engine {

void Backend::NewFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

Vec2 Backend::ToScreen(float x, float y) const {
    // Mouse coordinates are in window points; the renderer may have more pixels (high DPI).
    if (!m_window) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    // In a window 540 points wide with 1080 pixels of output, x = 100 becomes 100 * 1080 / 540 =
    // 200.
    return {x * m_screenSize.x / static_cast<float>(ww), y * m_screenSize.y / static_cast<float>(wh)};
}

void Backend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The finger cases below already handle touches, so letting their synthesised mouse
            // events through would queue each press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::Queue(e.type == SDL_MOUSEBUTTONDOWN ? Input::EventType::PointerDown : Input::EventType::PointerUp,
                         ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::Queue(Input::EventType::PointerMove,
                         ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so 0.5 on a 1080 pixel wide
            // screen is 540 and ToScreen is not needed.
            Vec2 p{e.tfinger.x * m_screenSize.x, e.tfinger.y * m_screenSize.y};
            long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // The ignored finger's id never matches m_finger, so its moves and its release are
                // dropped too. It stays ignored after the first finger lifts, until it touches
                // down again.
                if (m_finger != -1) break;  // a second finger is not the pointer
                m_finger = id;
                Input::Queue(Input::EventType::PointerDown, p);
            } else if (id == m_finger) {
                if (e.type == SDL_FINGERUP) {
                    // Frees the pointer, so the next finger to touch down can take it.
                    m_finger = -1;
                    Input::Queue(Input::EventType::PointerUp, p);
                } else {
                    Input::Queue(Input::EventType::PointerMove, p);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            // Holding the key down sends repeats; skipping them gives one Back per press.
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                Input::Queue(Input::EventType::Back);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Calling an empty std::function throws, hence the check before each call.
                    if (onAppEvent) onAppEvent(AppEvent::FocusLost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (onAppEvent) onAppEvent(AppEvent::FocusGained);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // No paused state is kept here, so a window that is both minimised and hidden
                    // can report Paused twice in a row.
                    if (onAppEvent) onAppEvent(AppEvent::Paused);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (onAppEvent) onAppEvent(AppEvent::Resumed);
                    break;
                default: break;
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            if (onAppEvent) onAppEvent(AppEvent::Paused);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (onAppEvent) onAppEvent(AppEvent::Resumed);
            break;
        default: break;
    }
}

void Backend::UpdateScreenSize() {
    int w = 0, h = 0;
    // When the query fails or reports an empty size, the last good size stays in use for
    // converting positions.
    if (m_renderer && SDL_GetRendererOutputSize(m_renderer, &w, &h) == 0 && w > 0 && h > 0) {
        m_screenSize = {static_cast<float>(w), static_cast<float>(h)};
        Input::screenSize = m_screenSize;
    }
}

namespace {
std::vector<void (*)(SDL_Renderer*)>& RendererGoingHooks() {
    // A function-local static is built on first use, so hooks can be added even during static
    // initialisation of other files.
    static std::vector<void (*)(SDL_Renderer*)> hooks;
    return hooks;
}
}  // namespace

// Hooks are not checked for duplicates and are not removed: one added twice runs twice for each
// renderer destroyed.
void Backend::AddRendererGoingHook(void (*hook)(SDL_Renderer*)) { RendererGoingHooks().push_back(hook); }

void Backend::DestroyRenderer() {
    if (!m_renderer) return;
    // Hooks run first because destroying the renderer also frees its textures, which would leave
    // their holders with dangling pointers.
    for (auto* hook : RendererGoingHooks()) hook(m_renderer);
    SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
}

}  // namespace engine
