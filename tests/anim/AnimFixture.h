// A headless engine with the animation system installed, a temporary content
// root for clip and controller files, and a small rig to animate:
//
//   Rig    Animator, AnimProbe
//     Part AnimProbe
//       Tip  AnimProbe
//     Flag   (no components; for GameObject.active)
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/EngineFixture.h"

namespace animtest {

// What event receivers recorded, in order.
inline std::vector<std::string>& Events() {
    // As a local static of an inline function this is one list for the whole test program. SetUp
    // empties it for the next test.
    static std::vector<std::string> e;
    return e;
}

// Offers a number, a colour, a vector and a flag as curve targets, and methods for clip events to
// call. Count takes no argument, while Mark and JumpTo receive the event's string.
class AnimProbe : public engine::Behaviour {
    ENGINE_CLASS(AnimProbe, engine::Behaviour)
public:
    float amount = 0;
    engine::Color tint{1, 1, 1, 1};
    engine::Vec2 offset;
    bool flag = false;
    int calls = 0;

    void Count() { ++calls; }
    void Mark(std::string what) { Events().push_back(what); }
    // Records the jump before calling Play, so the list keeps the right order whatever the new
    // state goes on to fire. Needs an Animator on the same object.
    void JumpTo(std::string state) {
        Events().push_back("jump " + state);
        gameObject()->GetComponent<engine::Animator>()->Play(state);
    }
    // Switches off the component alone, while HideSelf below deactivates the whole object. Tests
    // use both to stop an animator from inside its own event.
    void StopAnimator() { gameObject()->GetComponent<engine::Animator>()->SetEnabled(false); }
    void HideSelf() { gameObject()->SetActive(false); }
};

struct AnimWorld : ::testing::Test {
    enginetest::CodeScenes w;
    std::filesystem::path root;

    void SetUp() override {
        engine::LogSink::ClearHistory();
        Events().clear();
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together give each test its own folder, so parallel runs
        // don't overwrite each other's files.
        root = std::filesystem::temp_directory_path() /
               ("anim_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::create_directories(root / "anim");
        engine::AnimationLibrary::SetContentRoot(root.string());
        engine::AnimationSystem::Install(w.engine);
        w.scenes["S"] = [](engine::Scene&) {};
        ASSERT_TRUE(w.engine.LoadSceneNow("S"));
    }
    void TearDown() override {
        // The time scale and the content root are global to the process, so they go back to their
        // usual values here even after a failed test.
        engine::Time::timeScale = 1;
        engine::AnimationLibrary::SetContentRoot(std::string(SMOOTHIE_SOURCE_DIR) + "/content");
        std::filesystem::remove_all(root);
    }

    // Writes content/anim/<name> under the temporary root.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / "anim" / name) << text; }
    // A controller with one state "Main" playing the clip.
    void Solo(const std::string& name, const std::string& clipName) {
        // Splices the clip name into the JSON: "pose.clip.json" becomes "anim/pose.clip.json", a
        // path relative to the content root.
        Write(name, R"({"layers": [{"states": [{"name": "Main", "clip": "anim/)" + clipName + R"("}]}]})");
    }

    // Adds the rig as a root of the scene and wakes it (Awake binds the controller).
    engine::Animator* Spawn(const std::string& controller, const std::string& name = "Rig",
                            engine::AnimatorUpdateMode mode = engine::AnimatorUpdateMode::Normal) {
        auto go = std::make_unique<engine::GameObject>(name);
        auto* a = go->AddComponent<engine::Animator>();
        // The controller and the update mode are set, and the children adopted below, before
        // WakeTree runs. Binding resolves the curves' paths at that moment, so a child added later
        // would be reported as missing.
        a->controller = controller.empty() ? "" : "anim/" + controller;
        a->updateMode = mode;
        go->AddComponent<AnimProbe>();
        auto part = std::make_unique<engine::GameObject>("Part");
        part->AddComponent<AnimProbe>();
        auto tip = std::make_unique<engine::GameObject>("Tip");
        tip->AddComponent<AnimProbe>();
        part->AdoptChild(std::move(tip));
        go->AdoptChild(std::move(part));
        go->AdoptChild(std::make_unique<engine::GameObject>("Flag"));
        engine::Scene* s = w.engine.activeScene();
        // The scene's root list takes ownership below, so the plain pointer is kept for waking the
        // tree afterwards.
        engine::GameObject* raw = go.get();
        raw->SetSceneRecursive(s);
        s->roots.push_back(std::move(go));
        engine::Lifecycle::WakeTree(*raw);
        return a;
    }
    // The path is relative to the animator's object, such as "Part/Tip"; an empty one means that
    // object itself. Gives null if there is no such object or it has no probe.
    static AnimProbe* ProbeOf(engine::Animator* a, const std::string& path = "") {
        engine::GameObject* go = path.empty() ? a->gameObject() : a->gameObject()->FindChild(path);
        return go ? go->GetComponent<AnimProbe>() : nullptr;
    }

    void Frames(int n, float dt = 1 / 60.f) { w.Frames(n, dt); }
    static bool Logged(const std::string& text) { return engine::LogSink::Contains(text); }
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    static int CountLogged(const std::string& text) {
        int n = 0;
        for (auto& l : engine::LogSink::History()) n += l.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace animtest
