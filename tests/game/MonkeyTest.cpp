// A child let loose on the game: from a fixed seed, thousands of random taps,
// drags, back keys and trips to the background, starting in each playing
// scene. Afterwards, once the game has had a few quiet seconds, nothing may
// be stuck: the click guard is free, no curtain hangs, the back key's stack
// matches what is open, and a tap still reaches a button.
//
// SMOOTHIE_MONKEY_EVENTS sets the events per scene (tools/monkey.sh runs a
// long one); SMOOTHIE_MONKEY_SEED another seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "GameWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/LevelTransition.h"
#include "game/shell/MenuManager.h"
#include "game/shell/ParentalGate.h"

using namespace engine;
using gametest::GameWorld;

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (*end || n <= 0) ? fallback : n;
}

struct Monkey {
    GameWorld& w;
    std::mt19937 rng;
    int taps = 0, drags = 0, backs = 0, pauses = 0, quits = 0;

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    Vec2 Point() { return {Uniform(0, 540), Uniform(0, 960)}; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.runtime.StepFrame();
            // The back key on the home scene quits; a child starts the game again,
            // which here is a fresh visit of the home scene.
            if (Application::QuitRequested()) {
                ++quits;
                Application::Reset();
                SceneManager::LoadScene("HomeScene");
            }
        }
    }

    void Event() {
        int roll = Int(0, 99);
        if (roll < 62) {
            Vec2 p = Point();
            Input::Queue(Input::EventType::PointerDown, p);
            Frames(Int(1, 4));
            Input::Queue(Input::EventType::PointerUp, p);
            ++taps;
        } else if (roll < 82) {
            Vec2 p = Point(), to = Point();
            Input::Queue(Input::EventType::PointerDown, p);
            Frames(1);
            int steps = Int(2, 20);
            for (int i = 1; i <= steps; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(steps);
                Input::Queue(Input::EventType::PointerMove, p + (to - p) * t);
                Frames(1);
            }
            Input::Queue(Input::EventType::PointerUp, to);
            ++drags;
        } else if (roll < 92) {
            Input::Queue(Input::EventType::Back);
            ++backs;
        } else if (roll < 95) {
            w.runtime.AppEvent(Int(0, 1) ? "pause" : "focus off");
            Frames(Int(1, 30));
            w.runtime.AppEvent("resume");
            w.runtime.AppEvent("focus on");
            ++pauses;
        } else {
            Frames(Int(30, 150));  // a child stops to look
        }
        Frames(Int(1, 20));
    }
};

// What is open on the scene's pop-up layer.
// What is open on the scene's pop-up layers, the topmost last (the grown-ups'
// question has a canvas of its own above the others).
std::vector<GameObject*> OpenPopUps() {
    std::vector<GameObject*> open;
    for (const char* path : {"Canvas/PopUps", "CanvasGate"})
        if (GameObject* layer = GameObject::Find(path))
            for (auto& ch : layer->children()) {
                if (!ch->activeSelf()) continue;
                // The daily reward stays active, parked off screen by its animator when closed.
                if (ch->name() == "DailyReward") {
                    auto* anim = ch->GetComponent<Animator>();
                    if (!anim || !anim->GetBool("IsOpen")) continue;
                }
                open.push_back(ch.get());
            }
    return open;
}

std::string Describe(const std::vector<GameObject*>& open, const std::vector<std::string>& stack) {
    std::string s = "open:";
    for (GameObject* go : open) s += " " + go->name();
    s += "; back-key stack:";
    for (const std::string& e : stack) s += " " + e;
    return s;
}

// The back-key entry that closes a pop-up.
bool ClosesPopUp(const std::string& entry, const std::string& popUp) {
    if (entry == "ClosePopUpMenuEsc*" + popUp) return true;
    return (popUp == "PopUpAreYouSure" && entry == "ButtonHomeYesClicked") ||
           (popUp == "DailyReward" && entry == "CloseDailyReward") ||
           (popUp == "PopupDrinkAgain" && entry == "ButtonDrinkAgainYesClicked");
}

// Taps the centre of every active, interactable button, top canvases first,
// until one of them runs its click. Returns the button that did, or "".
std::string TapSomeButton(GameWorld& w) {
    std::vector<Button*> buttons;
    Engine::Current()->ForEachRoot([&](GameObject* root) { root->GetComponentsInChildren<Button>(buttons); });
    std::reverse(buttons.begin(), buttons.end());  // later roots and later siblings draw on top
    for (Button* b : buttons) {
        if (!b->interactable || !b->isActiveAndEnabled()) continue;
        Rect r;
        if (!w.runtime.ScreenRectOf(b->gameObject(), r) || r.w < 8 || r.h < 8) continue;
        Vec2 c = r.Center();
        if (c.x < 0 || c.y < 0 || c.x > 540 || c.y > 960) continue;
        int clicked = 0;
        int id = b->onClick.AddListener([&] { ++clicked; });
        std::string path = b->gameObject()->Path();
        Input::Queue(Input::EventType::PointerDown, c);
        w.Frames(2);
        Input::Queue(Input::EventType::PointerUp, c);
        w.Frames(1);
        if (Button* still = GameObject::Find(path) ? GameObject::Find(path)->GetComponent<Button>() : nullptr)
            if (still == b) b->onClick.RemoveListener(id);
        if (clicked) return path;
    }
    return "";
}

class MonkeyTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MonkeyTest, RandomPlayLeavesNothingStuck) {
    long events = EnvNumber("SMOOTHIE_MONKEY_EVENTS", 1500);
    auto seed = static_cast<unsigned>(EnvNumber("SMOOTHIE_MONKEY_SEED", 20261225)) +
                static_cast<unsigned>(std::string(GetParam()).size());  // another walk from each scene
    GameWorld w(GetParam());
    ASSERT_TRUE(w.started);
    w.Seconds(3);
    Monkey m{w, std::mt19937(seed)};
    for (long i = 0; i < events; ++i) m.Event();
    std::string scenes = SceneManager::ActiveSceneName();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(events) + " events, ended in " + scenes +
                 " (" + std::to_string(m.taps) + " taps, " + std::to_string(m.drags) + " drags, " +
                 std::to_string(m.backs) + " back keys, " + std::to_string(m.pauses) + " pauses, " +
                 std::to_string(m.quits) + " quits)");

    // A few quiet seconds; a full-screen ad still up is closed as its button would.
    m.Frames(60 * 10);
    if (!w.Script("expect ad none")) {
        ASSERT_TRUE(w.Script("ads close\nwait 1.5"));
    }
    m.Frames(60 * 4);

    std::string scene = SceneManager::ActiveSceneName();
    ASSERT_TRUE(scene == "HomeScene" || scene == "MixSmoothie" || scene == "CupDecoration") << scene;
    ASSERT_NE(BlockClicks::Instance.Get(), nullptr);
    ASSERT_TRUE(BlockClicks::Instance->BlockAll);
    EXPECT_FALSE(BlockClicks::Instance->BlockAll->blocksRaycasts) << "the click guard is still on";
    if (LevelTransition* t = LevelTransition::Instance.Get()) {
        EXPECT_FALSE(t->bLoadScene) << "a curtain hangs";
    }

    const auto& stack = EscapeButtonManager::EscapeButonFunctionStack;
    ASSERT_FALSE(stack.empty());
    EXPECT_LE(stack.size(), 6u) << "the back key's stack grows";
    std::vector<GameObject*> open = OpenPopUps();
    SCOPED_TRACE(Describe(open, stack));
    EXPECT_LE(open.size(), 1u) << "two pop-ups at once";
    if (open.empty()) {
        EXPECT_EQ(stack.back(), scene == "HomeScene" ? "ExitGame" : "ButtonHomeClicked");
    } else {
        EXPECT_TRUE(ClosesPopUp(stack.back(), open.back()->name()))
            << open.back()->name() << " is on top, the back key would run " << stack.back();
    }

    EXPECT_NE(TapSomeButton(w), "") << "no button takes a tap";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyTest, ::testing::Values("HomeScene", "MixSmoothie", "CupDecoration"));

}  // namespace
