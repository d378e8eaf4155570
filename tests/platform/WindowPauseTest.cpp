// A game in a window: minimising it or taking its focus away pauses the game
// (the notification, its sound, its clock), bringing it back resumes it, and a
// window without vsync is paced at the display's refresh rate.
#include <SDL.h>
#include <gtest/gtest.h>

#include "../game/GameWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Backend.h"
#include "engine/render/RenderSystem.h"
#include "game/shell/SmoothieIdentity.h"

using namespace engine;

namespace {

// Starts the game on HomeScene, feeds it window events through SDL's queue and checks what
// StepFrame makes of them. The probe sits on the MainCamera object and lists the pause and focus
// callbacks in the order they arrive, while Time::time and the music source show the pause itself.
// An event takes effect only when a frame is stepped, so the test pushes, steps and then reads.
class WindowAppProbe : public Behaviour {
    ENGINE_CLASS(WindowAppProbe, Behaviour)
public:
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "unfocus"); }
};

// SDL copies the event into its queue, so the local may go out of scope. The window ID stays 0.
void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

}  // namespace

ENGINE_REGISTER(WindowAppProbe)
void WindowAppProbe::Bind(ClassBuilder<WindowAppProbe>&) {}

TEST(WindowPause, MinimisingOrLosingFocusPausesTheGameUntilItComesBack) {
    gametest::ResetGameStatics();
    auto dir = gametest::FreshDataDir("window");
    Runtime runtime;
    RuntimeOptions o;
    o.game = SmoothieIdentity();
    o.quiet = true;
    o.scene = "HomeScene";
    o.dataDir = dir.string();
    std::string error;
    ASSERT_TRUE(runtime.Start(o, error)) << error;
    auto* probe = GameObject::Find("MainCamera")->AddComponent<WindowAppProbe>();
    AudioSource* music = GameObject::Find("SoundManager/Music")->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    music->Play();

    struct Case {
        Uint8 away, back;
        std::vector<std::string> calls;
    } cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, {"pause", "resume"}},
        {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, {"unfocus", "pause", "resume", "focus"}},
    };
    for (const Case& c : cases) {
        probe->calls.clear();
        PushWindowEvent(c.away);
        runtime.StepFrame();
        // Read after the frame that took the event, so the 30 frames that follow must leave the
        // clock at exactly this value.
        double t = Time::time;
        for (int i = 0; i < 30; ++i) runtime.StepFrame();
        EXPECT_EQ(Time::time, t) << "the game's clock stands still";
        EXPECT_TRUE(music->isPlaying()) << "paused, not stopped";
        PushWindowEvent(c.back);
        runtime.StepFrame();
        // The second frame means the clock need not move in the very frame that takes the event.
        runtime.StepFrame();
        EXPECT_GT(Time::time, t);
        // Order counts here: unfocus comes before pause, and on the way back resume comes before
        // focus.
        EXPECT_EQ(probe->calls, c.calls);
    }
    // Minimised while unfocused: it stays paused until both are undone.
    probe->calls.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // This undoes the minimising only. All three events are taken in one frame, and the focus is
    // still lost after it, so the clock must stand.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    runtime.StepFrame();
    double t = Time::time;
    runtime.StepFrame();
    EXPECT_EQ(Time::time, t);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    runtime.StepFrame();
    runtime.StepFrame();
    EXPECT_GT(Time::time, t);

    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(runtime.renderer()->Renderer(), &info), 0);
    // With vsync the display does the pacing, and nothing is asserted about the backend's frame
    // time.
    if (!(info.flags & SDL_RENDERER_PRESENTVSYNC)) {
        EXPECT_GT(runtime.renderer()->backend().MinFrameSeconds(), 0) << "no vsync: paced at the refresh rate";
    }
    runtime.Shutdown();
}
