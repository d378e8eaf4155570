// No window: SDL's software renderer draws into an off-screen surface of the
// configured size. Needs no display (works with SDL_VIDEODRIVER=dummy). The
// frame loop draws only when a screenshot or a benchmark asks.
#pragma once
#include "engine/platform/Backend.h"

struct SDL_Surface;

namespace engine {

class HeadlessBackend : public Backend {
public:
    ~HeadlessBackend() override { Shutdown(); }
    bool Init(const BackendConfig& config, std::string& error) override;
    void Shutdown() override;
    void Present() override {}
    bool DrawsEveryFrame() const override { return false; }
    SDL_Surface* Surface() const { return m_surface; }
    SDL_Surface* SoftwareSurface() const override { return m_surface; }
    bool HasSoundDevice() const override { return false; }
    bool OpensLinks() const override { return false; }
    bool FramesKeepTime() const override { return false; }

private:
    SDL_Surface* m_surface = nullptr;
    bool m_sdlUp = false;
};

}  // namespace engine
