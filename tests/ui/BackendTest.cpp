// SDL events into engine::Input, and the two backends' set-up.
#include <SDL.h>

#include <vector>

#include "engine/platform/WindowBackend.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

using EventType = Input::EventType;

class BackendTest : public UiFixture {
protected:
    // Sends the events through SDL's own queue and a single NewFrame, then returns a copy of what
    // arrived in Input. The parameter is taken by value because SDL_PushEvent wants a non-const
    // pointer.
    std::vector<Input::Event> Translate(std::vector<SDL_Event> sdlEvents) {
        // Events left from the case before would otherwise be counted with this one's.
        Input::s.queue.clear();
        for (SDL_Event& e : sdlEvents) SDL_PushEvent(&e);
        backend.NewFrame();
        return {Input::s.queue.begin(), Input::s.queue.end()};
    }
    // SDL_Event is a union, so the type decides whether the motion or the button member is filled;
    // writing the other one would put the values at the wrong offsets.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window. On the 540 x 960 screen 0.5, 0.25
    // must come out as 270, 240.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the scancode is filled and the keycode stays 0, so these cases hold as long as the
    // translation goes by scancode.
    static SDL_Event Key(SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
};

// The cases share one backend, so state such as which finger is the pointer carries over. Each
// sequence that presses the pointer therefore also releases it before the next case starts.
TEST_F(BackendTest, MouseTouchAndKeysBecomeThePointerAndBack) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> in;
        std::vector<Input::Event> want;
    } cases[] = {
        {"left button",
         {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEMOTION, 15, 25), Mouse(SDL_MOUSEBUTTONUP, 15, 25)},
         {{EventType::PointerDown, {10, 20}}, {EventType::PointerMove, {15, 25}}, {EventType::PointerUp, {15, 25}}}},
        {"other buttons and mouse events made from touches",
         {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
          Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEMOTION, 2, 2, 0, SDL_TOUCH_MOUSEID)},
         {}},
        {"the first finger is the pointer; a second one is ignored",
         {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
          Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 2, 0.2f, 0.2f), Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {{EventType::PointerDown, {270, 240}}, {EventType::PointerMove, {270, 480}}, {EventType::PointerUp, {270, 480}}}},
        {"escape and the back key, not repeats or other keys",
         {Key(SDL_SCANCODE_ESCAPE), Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_A), Key(SDL_SCANCODE_AC_BACK)},
         {{EventType::Back, {}}, {EventType::Back, {}}}},
    };
    for (Case& c : cases) {
        std::vector<Input::Event> got = Translate(c.in);
        // This has to stop the test, since the loop below indexes want by the size of got.
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.want[i].type) << c.name << " #" << i;
            EXPECT_EQ(got[i].position, c.want[i].position) << c.name << " #" << i;
        }
    }
    // None of the events above, escape and back included, may count as a request to quit. The flag
    // is expected only after NewFrame has taken SDL_QUIT from the queue.
    EXPECT_FALSE(backend.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Translate({quit});
    EXPECT_TRUE(backend.QuitRequested());
}

// The size is checked both on the backend and in Input, because pointer positions and layout
// depend on the two agreeing.
TEST_F(BackendTest, HeadlessDrawsOnRequestAtItsConfiguredSize) {
    EXPECT_FALSE(backend.DrawsEveryFrame());
    EXPECT_EQ(backend.ScreenSize(), Vec2(540, 960));
    EXPECT_EQ(Input::screenSize, Vec2(540, 960));
    ASSERT_NE(backend.Surface(), nullptr);
    EXPECT_EQ(backend.Surface()->w, 540);
}

TEST_F(BackendTest, WindowOpensResizesAndClosesCleanly) {
    // This window is opened beside the fixture's own backend, and both write to the shared
    // Input::screenSize.
    WindowBackend window;
    BackendConfig cfg;
    // Only the title is set, so the 540 x 960 expected below is the default size of BackendConfig.
    cfg.title = "Test";
    std::string err;
    ASSERT_TRUE(window.Init(cfg, err)) << err;
    EXPECT_TRUE(window.DrawsEveryFrame());
    ASSERT_NE(window.Renderer(), nullptr);
    EXPECT_EQ(window.ScreenSize(), Vec2(540, 960));
    SDL_SetWindowSize(window.Window(), 600, 800);
    // The new size is expected in Input after a NewFrame, not straight after the SDL call.
    window.NewFrame();
    EXPECT_EQ(Input::screenSize, Vec2(600, 800));
    SDL_SetRenderDrawColor(window.Renderer(), 10, 20, 30, 255);
    SDL_RenderClear(window.Renderer());
    window.Present();
    window.Shutdown();
    // Shutdown must clear the pointer as well as destroy the renderer, so that a later caller sees
    // null and not a dangling address.
    EXPECT_EQ(window.Renderer(), nullptr);
}

}  // namespace
}  // namespace uitest
