// The platform backend: where frames come from and go to.
//
// A backend is four calls, made by the runtime in this order:
//   Init        once, before the engine runs a frame; sets Input::screenSize
//   NewFrame    at the start of every frame: polls SDL events into engine::Input
//   Present     after the frame was drawn (RenderSystem::Draw calls it)
//   Shutdown    once, at the end; the SDL_Renderer is gone afterwards
// WindowBackend draws into a window; HeadlessBackend into an off-screen
// surface, and only when a screenshot or a benchmark asks. Everything except
// creating and destroying the render target is shared here.
//
// Event mapping: the left mouse button and the first touch finger are the one
// pointer (mouse events synthesised from touches are ignored); Escape and the
// Android back key are Back; a window size change updates Input::screenSize;
// SDL_QUIT sets QuitRequested(). The app goes to the background (Paused) when
// its window is minimised or hidden and comes back (Resumed) when it is
// restored or shown, as a phone's app does when another takes the screen.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace engine {

struct BackendConfig {
    std::string title = "Smoothie";
    int width = 540;   // window size, or the off-screen surface size when headless
    int height = 960;
    bool vsync = true;
};

class Backend {
public:
    enum class AppEvent { FocusLost, FocusGained, Paused, Resumed };

    virtual ~Backend() = default;
    // Returns false with a reason when SDL or the render target cannot be set up.
    virtual bool Init(const BackendConfig& config, std::string& error) = 0;
    virtual void Shutdown() = 0;
    // Polls every pending SDL event. Call once per frame, before Engine::Frame.
    void NewFrame();
    virtual void Present() = 0;
    // Whether the frame loop should draw every frame (a window) or only on request.
    virtual bool DrawsEveryFrame() const = 0;
    // The shortest time a drawn frame may take (no vsync: the display's
    // refresh period), so a frame loop never outruns the display. 0: no cap.
    virtual double MinFrameSeconds() const { return 0; }

    SDL_Renderer* Renderer() const { return m_renderer; }
    // The surface the software renderer draws the screen into, for pixel
    // loops of the render system's own; nullptr when the renderer is not
    // the software one.
    virtual SDL_Surface* SoftwareSurface() const { return nullptr; }
    // What the run has besides its screen: a sound device (else the mixer
    // plays on SDL's dummy driver), a system opener for links (else they are
    // only recorded), and frames that keep real time.
    virtual bool HasSoundDevice() const = 0;
    virtual bool OpensLinks() const = 0;
    virtual bool FramesKeepTime() const = 0;
    Vec2 ScreenSize() const { return m_screenSize; }  // renderer output size in pixels
    bool QuitRequested() const { return m_quit; }

    // Window focus and app background/foreground changes, as NewFrame sees them.
    std::function<void(AppEvent)> onAppEvent;

    // Called with a renderer just before a backend destroys it, so that what
    // holds its textures lets go of them (the texture cache registers itself).
    static void AddRendererGoingHook(void (*hook)(SDL_Renderer*));

protected:
    void HandleEvent(const SDL_Event& e);
    // Reads the renderer's output size into m_screenSize and Input::screenSize.
    void UpdateScreenSize();
    // Tells the renderer-going hooks, then destroys the renderer.
    void DestroyRenderer();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    Vec2 m_screenSize;
    bool m_quit = false;

private:
    Vec2 ToScreen(float windowX, float windowY) const;
    long long m_finger = -1;  // SDL_FingerID of the touch that is the pointer; -1 when none
};

}  // namespace engine
