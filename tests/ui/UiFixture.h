// A headless engine with the drawing, event and particle systems, and
// helpers to build small UI scenes by code, tap, drag and read pixels.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace uitest {

using namespace engine;

struct Rgba {
    int r, g, b, a;
};

// A test calls Load to build its scene, then drives it with Step or the pointer helpers, which
// queue one event and run one frame each. The systems belong to the fixture; the engine only gets
// raw pointers to them.
class UiFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1 / 60.0f;

    // 540 × 960 is the reference 720 × 1280 at scale 0.75.
    void StartEngine(int width = 540, int height = 960) {
        // Input and the log sink are static state shared by all tests in the process, so leftovers
        // from an earlier test are cleared first.
        Input::Reset();
        LogSink::SetQuiet(true);
        LogSink::ClearHistory();
        BackendConfig cfg;
        cfg.width = width;
        cfg.height = height;
        std::string err;
        // A failed assertion returns from StartEngine before render, events and engine are
        // created.
        ASSERT_TRUE(backend.Init(cfg, err)) << err;
        render = std::make_unique<RenderSystem>(backend);
        events = std::make_unique<EventSystem>();
        engine = std::make_unique<Engine>();
        engine->AddSystem(events.get());
        engine->AddSystem(&particles);
        engine->AddSystem(render.get());
        // Nothing else in the fixture sets this flag, so a test that needs it on sets it before
        // stepping.
        engine->drawThisFrame = false;
    }
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        // The engine goes first because it holds pointers to the systems, and the backend last
        // because the render system was built on it.
        engine.reset();
        events.reset();
        render.reset();
        backend.Shutdown();
        LogSink::SetQuiet(false);
    }

    // Loads a scene whose roots `build` creates (dormant until the load wakes them).
    void Load(const std::function<void(Scene&)>& build) {
        // The lambda copies `build`, so the builder stays usable after the caller's temporary is
        // gone. It ignores the scene name.
        engine->SetSceneBuilder([build](const std::string&, Scene& s, std::string&) {
            build(s);
            return true;
        });
        ASSERT_TRUE(engine->LoadSceneNow("test"));
    }
    static GameObject* Root(Scene& s, const std::string& name, bool rect = false) {
        s.roots.push_back(std::make_unique<GameObject>(name, rect));
        // The scene owns the object; the pointer survives growth of `roots`, since only the
        // unique_ptrs move.
        return s.roots.back().get();
    }
    static GameObject* MakeCanvas(Scene& s, const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = Root(s, name, true);
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A UI child: centred anchors, at `pos` (canvas units from the parent's centre), sized `size`.
    static GameObject* Ui(GameObject* parent, const std::string& name, Vec2 pos = {}, Vec2 size = {100, 100}) {
        GameObject* go = parent->AdoptChild(std::make_unique<GameObject>(name, true));
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        return parent->AdoptChild(std::make_unique<GameObject>(name, false));
    }
    // The cast is unchecked: pass only objects created with the rect flag, as Ui and MakeCanvas
    // do.
    static RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

    void Step(int frames = 1) {
        // The time step is fixed, so Step(60) is about one second of game time however fast the
        // machine runs.
        for (int i = 0; i < frames; ++i) engine->Frame(kDt);
    }
    // Canvas point of the reference canvas → screen pixel.
    Vec2 Screen(Vec2 canvasPoint) const { return render->CanvasToScreen(canvasPoint); }
    void Press(Vec2 canvasPoint) {
        Input::Queue(Input::EventType::PointerDown, Screen(canvasPoint));
        Step();
    }
    void MoveTo(Vec2 canvasPoint) {
        Input::Queue(Input::EventType::PointerMove, Screen(canvasPoint));
        Step();
    }
    void Release(Vec2 canvasPoint) {
        Input::Queue(Input::EventType::PointerUp, Screen(canvasPoint));
        Step();
    }
    void Tap(Vec2 canvasPoint) {
        // Press and release fall in separate frames, so a tap takes two.
        Press(canvasPoint);
        Release(canvasPoint);
    }
    // Presses at `from`, moves in `steps` frames to `to`, releases there.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Press(from);
        // Starts at 1 because Press already covered `from`; from x 0 to 100 in 10 steps it visits
        // 10, 20, up to 100. With the two ends that makes 12 frames.
        for (int i = 1; i <= steps; ++i) MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
        Release(to);
    }

    // The last rendered frame's pixel at a screen position.
    Rgba Pixel(int x, int y) const {
        // Zeroed so that a failed read gives 0,0,0,0 instead of garbage.
        Uint8 px[4] = {};
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(backend.Renderer(), &r, SDL_PIXELFORMAT_RGBA32, px, 4);
        return {px[0], px[1], px[2], px[3]};
    }
    Rgba PixelAtCanvas(Vec2 canvasPoint) const {
        Vec2 s = Screen(canvasPoint);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    HeadlessBackend backend;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<EventSystem> events;
    ParticleSimulation particles;
    std::unique_ptr<Engine> engine;
};

// Alpha is ignored. The tolerance is inclusive per channel: with 3, 250 matches 253 but not 254.
inline bool Near(Rgba p, Rgba want, int tolerance = 3) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

// Lets GoogleTest print the channel values when an assertion on an Rgba fails; it must stay in
// Rgba's namespace to be found.
inline std::ostream& operator<<(std::ostream& o, const Rgba& p) {
    return o << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

}  // namespace uitest
