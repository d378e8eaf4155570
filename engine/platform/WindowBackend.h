// A resizable SDL window with an accelerated, vsynced renderer (falling back
// to SDL's software renderer when no accelerated one can be had). Without
// vsync the runtime caps the frame rate at the display's refresh rate
// (MinFrameSeconds).
#pragma once
#include "engine/platform/Backend.h"

namespace engine {

class WindowBackend : public Backend {
public:
    ~WindowBackend() override { Shutdown(); }
    bool Init(const BackendConfig& config, std::string& error) override;
    void Shutdown() override;
    void Present() override;
    bool DrawsEveryFrame() const override { return true; }
    double MinFrameSeconds() const override;
    SDL_Window* Window() const { return m_window; }
    SDL_Surface* SoftwareSurface() const override;
    bool HasSoundDevice() const override { return true; }
    bool OpensLinks() const override { return true; }
    bool FramesKeepTime() const override { return true; }

private:
    bool m_sdlUp = false;
    bool m_software = false;
    bool m_vsync = false;
};

}  // namespace engine
