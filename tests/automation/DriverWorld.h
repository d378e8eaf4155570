// A bare engine with one scene built in code and a DriverHost over it, for the
// automation driver's tests. Screen rects come from a table; the press target
// is the topmost active object in that table under the pointer.
//
// Home scene:
//   Canvas / PopUps / PopUpRate (inactive) / Title [Text "Rate us"], ButtonRate
//   Canvas / Menu / Play, Shop, Label [Text "Hello"]
//   MainCamera [AutoProbe, AutoInput]
//   Cover (inactive; lies over Shop when switched on)
// Persistent: Canvas / Curtain
#pragma once
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/DriverHost.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace autotest {

// Every field kind the driver reads.
class AutoProbe : public engine::Behaviour {
    ENGINE_CLASS(AutoProbe, engine::Behaviour)
public:
    int count = 3;
    float ratio = 0.25f;
    bool bFlag = false;
    std::string label = "hi";
    engine::Vec2 spot{1, 2};
    engine::Vec3 where{1, 2, 3};
    engine::Color tint{1, 0, 0, 1};
    std::vector<int> numbers{1, 2, 3};
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> empty;
    engine::Ref<engine::Transform> compRef;
    std::vector<engine::Ref<engine::GameObject>> items;
    static inline int sharedLevel = 7;

    int flipAfterFrames = -1;  // bFlag turns true on this Update
    int updates = 0;
    std::vector<bool> pauses;
    void Update() override {
        if (++updates == flipAfterFrames) bFlag = true;
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Records what engine::Input reports each frame.
class AutoInput : public engine::Behaviour {
    ENGINE_CLASS(AutoInput, engine::Behaviour)
public:
    struct Event {
        long frame;
        char kind;  // 'd'own, 'm'ove, 'u'p, 'b'ack
        engine::Vec2 pos;
    };
    std::vector<Event> events;
    void Update() override {
        using engine::Input;
        long f = engine::Time::frameCount;
        if (Input::GetPointerDown()) events.push_back({f, 'd', Input::pointerPosition()});
        else if (Input::GetPointerUp()) events.push_back({f, 'u', Input::pointerPosition()});
        else if (Input::PointerMoved()) events.push_back({f, 'm', Input::pointerPosition()});
        if (Input::GetBackKeyDown()) events.push_back({f, 'b', {}});
    }
};

// A stand-in for the UI's text element: a class named "Text" with a `text`
// field, kept out of the registry so the real one is not shadowed.
class FakeText : public engine::Behaviour {
    ENGINE_CLASS(FakeText, engine::Behaviour)
public:
    std::string text;
};

class TestHost : public engine::DriverHost, public engine::EngineSystem {
public:
    explicit TestHost(engine::Engine& e) : m_engine(e) { e.AddSystem(this); }
    ~TestHost() override { m_engine.RemoveSystem(this); }

    struct Button {
        std::string method;
        std::optional<engine::Value> arg;
        engine::GameObject* go;
    };
    float frameTime = 1 / 60.f;
    bool quit = false;
    bool failScreenshot = false;
    std::vector<std::pair<engine::GameObject*, engine::Rect>> rects;  // later entries lie on top
    std::vector<Button> buttons;
    std::map<std::string, engine::Value> prefs;
    std::string url;
    std::vector<std::string> appEvents;

    void StepFrame() override {
        if (!quit) m_engine.Frame(frameTime);
    }
    float FrameTime() const override { return frameTime; }
    bool QuitRequested() const override { return quit; }
    bool Screenshot(const std::string& path, std::string& error) override {
        if (failScreenshot) {
            error = "disk full";
            return false;
        }
        std::ofstream(path) << "png";
        return true;
    }
    bool ScreenRectOf(engine::GameObject* go, engine::Rect& out) const override {
        for (auto& [g, r] : rects)
            if (g == go) {
                out = r;
                return true;
            }
        return false;
    }
    engine::GameObject* FindButtonFor(const std::string& method, const engine::Value* arg) const override {
        for (auto& b : buttons) {
            if (b.method != method || !b.go->activeInHierarchy()) continue;
            if (!arg ? !b.arg : (b.arg && b.arg->ToString() == arg->ToString())) return b.go;
        }
        return nullptr;
    }
    engine::Vec2 CanvasToScreen(engine::Vec2 c) const override { return c * 0.75f; }
    engine::Vec2 ScreenToCanvas(engine::Vec2 s) const override { return s / 0.75f; }
    engine::GameObject* LastPressTarget() const override { return m_lastPress.Get(); }
    void AppEvent(const std::string& what) override {
        appEvents.push_back(what);
        if (what == "pause" || what == "resume") m_engine.NotifyApplication(engine::Engine::AppNotice::Pause, what == "pause");
        if (what == "quit") quit = true;
    }
    std::string LastOpenedUrl() const override { return url; }
    bool PrefInt(const std::string& key, int& out) const override {
        auto it = prefs.find(key);
        if (it == prefs.end() || it->second.type != engine::Value::Type::Int) return false;
        out = it->second.i;
        return true;
    }
    bool PrefString(const std::string& key, std::string& out) const override {
        auto it = prefs.find(key);
        if (it == prefs.end() || it->second.type != engine::Value::Type::String) return false;
        out = it->second.s;
        return true;
    }
    bool HasPref(const std::string& key) const override { return prefs.count(key) > 0; }

    // The hit test of this stand-in event system.
    void AfterInput() override {
        if (!engine::Input::GetPointerDown()) return;
        m_lastPress = nullptr;
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            const engine::Rect& r = it->second;
            engine::Vec2 p = engine::Input::pointerPosition();
            if (it->first->activeInHierarchy() && p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h) {
                m_lastPress = it->first;
                return;
            }
        }
    }

private:
    engine::Engine& m_engine;
    engine::Ref<engine::GameObject> m_lastPress;
};

struct DriverWorld {
    engine::Engine engine;
    TestHost host{engine};
    AutoProbe* probe = nullptr;
    AutoInput* input = nullptr;

    DriverWorld();
    ~DriverWorld();
    engine::GameObject* Obj(const std::string& path) const;  // from the roots, inactive objects too

    // Parses (asserting that it parses) and runs a script; the driver's output goes to `out`.
    int Run(const std::string& script, std::string* out = nullptr);
    long Frame() const { return engine::Time::frameCount; }
};

}  // namespace autotest
