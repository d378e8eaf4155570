// The animations in content/anim/: every file loads, and the curtain, pulse and
// logo move the objects they are made for the way the scenes expect.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Stands in for the game class on the curtain object that receives its events.
class CurtainHost : public Behaviour {
    // The macro ties the class to the engine's registry, which is what lets Bind below publish its
    // methods by name.
    ENGINE_CLASS(CurtainHost, Behaviour)
public:
    // Counters rather than flags, so a test can tell an event that fired twice from one that fired
    // once.
    int hideStarted = 0, showFinished = 0;
    void AnimEventHideSceneAnimStarted() { ++hideStarted; }
    void AnimEventShowSceneAnimFinished() { ++showFinished; }
};
ENGINE_REGISTER(CurtainHost)
void CurtainHost::Bind(ClassBuilder<CurtainHost>& b) {
    // An animation event carries just a function name. Without these two registrations the clips'
    // events would find no receiver on the curtain object, and both counters would stay at zero.
    ENGINE_METHOD(b, AnimEventHideSceneAnimStarted);
    ENGINE_METHOD(b, AnimEventShowSceneAnimFinished);
}

// Builds one scene holding a canvas, then lets each test hang its own animated objects below it.
// The controllers and clips come from the real content folder, not from test data.
struct ContentAnims : ::testing::Test {
    enginetest::CodeScenes w;
    GameObject* canvas = nullptr;

    void SetUp() override {
        // The log history outlives a test, and some tests end by checking that it holds no error,
        // so lines left by an earlier test have to go first.
        LogSink::ClearHistory();
        AnimationLibrary::SetContentRoot(std::string(SMOOTHIE_SOURCE_DIR) + "/content");
        AnimationSystem::Install(w.engine);
        // The scene is registered before LoadSceneNow asks for it by name, and the root's name
        // must match the one passed to FindRootByName below.
        w.scenes["S"] = [](Scene& s) {
            auto c = std::make_unique<GameObject>("Canvas", true);
            static_cast<RectTransform*>(c->transform())->isCanvasRoot = true;  // 720 x 1280
            s.roots.push_back(std::move(c));
        };
        // A fatal failure here keeps the test body from running with a null canvas.
        ASSERT_TRUE(w.engine.LoadSceneNow("S"));
        canvas = w.engine.FindRootByName("Canvas");
    }

    // Adds a child with a RectTransform laid out by anchors. Where the two anchors differ on an
    // axis the rect stretches with its parent and sizeDelta is added to that span; where they are
    // equal sizeDelta is the size itself.
    static RectTransform* AddRect(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                                  Vec2 pivot, Vec2 sizeDelta) {
        // The parent takes ownership of the new object. The pointer that comes back stays usable
        // as long as the parent keeps the child.
        auto* go = parent->AdoptChild(std::make_unique<GameObject>(name, true));
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = sizeDelta;
        return rt;
    }
    // The curtain as the scenes lay it out (the numbers are the ones the clips are made for).
    Animator* Curtain(const std::string& defaultState = "") {
        RectTransform* root = AddRect(canvas, "TransitionImageC", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        GameObject* go = root->gameObject();
        // Each half is 380 wide on a canvas whose half width is 360. At rest the left one spans
        // -360 to 20 and the right one -20 to 360, so the closed curtain overlaps by 40 units in
        // the middle.
        AddRect(go, "Left", {0, 0}, {0, 1}, {0, 0.5f}, {380, 0});
        AddRect(go, "Right", {1, 0}, {1, 1}, {1, 0.5f}, {380, 0});
        AddRect(go, "Valance", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {720, 200});
        AddRect(go, "Star", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 160});
        auto* a = go->AddComponent<Animator>();
        // The controller and the start state are set before WakeTree, because waking binds the
        // controller. The child names above are settled by then too, since curves find their
        // targets by path.
        a->controller = "anim/curtain.controller.json";
        a->defaultState = defaultState;
        go->AddComponent<CurtainHost>();
        engine::Lifecycle::WakeTree(*go);
        return a;
    }
    // Returns a child's rect in canvas units, with x and y at its lower left corner. The child has
    // to exist, as the lookup is used without a null check.
    static Rect WorldRect(Animator* a, const std::string& child) {
        return static_cast<RectTransform*>(a->gameObject()->FindChild(child)->transform())->WorldRect();
    }
    // The canvas spans x -360..360 and y -640..640 (origin at its centre).
    static void ExpectClosed(Animator* a) {
        // x + w is the right edge: -360 + 380 = 20 in the closed pose, which lies past the centre
        // at 0.
        EXPECT_GT(WorldRect(a, "Left").x + WorldRect(a, "Left").w, 0) << "left half passes the centre";
        EXPECT_LE(WorldRect(a, "Left").x, -360);
        EXPECT_LT(WorldRect(a, "Right").x, 0) << "right half passes the centre";
        EXPECT_GE(WorldRect(a, "Right").x + WorldRect(a, "Right").w, 360);
        EXPECT_FLOAT_EQ(WorldRect(a, "Valance").y + WorldRect(a, "Valance").h, 640) << "valance at the top edge";
        EXPECT_FLOAT_EQ(a->gameObject()->FindChild("Star")->transform()->localScale.x, 1);
    }
    // The counterpart of ExpectClosed. Edges that just touch the screen border count as
    // off-screen, hence the inclusive comparisons.
    static void ExpectOpen(Animator* a) {
        EXPECT_LE(WorldRect(a, "Left").x + WorldRect(a, "Left").w, -360) << "left half off-screen";
        EXPECT_GE(WorldRect(a, "Right").x, 360) << "right half off-screen";
        EXPECT_GE(WorldRect(a, "Valance").y, 640) << "valance above the screen";
        EXPECT_FLOAT_EQ(a->gameObject()->FindChild("Star")->transform()->localScale.x, 0);
    }
};

TEST_F(ContentAnims, EveryControllerLoads) {
    int controllers = 0;
    for (auto& entry : fs::directory_iterator(AnimationLibrary::ContentRoot() + "/anim")) {
        std::string name = entry.path().filename().string();
        if (!name.ends_with(".controller.json")) continue;
        std::string error;
        // Loading a controller also loads the clips its states name, so a broken clip that a
        // controller uses fails here as well.
        EXPECT_NE(AnimationLibrary::LoadController("anim/" + name, error), nullptr) << error;
        ++controllers;
    }
    // Keeps the test from passing on an empty or wrong folder, where the loop would check nothing.
    EXPECT_GE(controllers, 3);
}

TEST_F(ContentAnims, CurtainClosesHoldsAndOpensWithItsEvents) {
    Animator* a = Curtain();
    CurtainHost* host = a->gameObject()->GetComponent<CurtainHost>();
    w.Frames(1);
    EXPECT_TRUE(a->IsInState("Open"));
    ExpectOpen(a);

    a->SetBool("bClose", true);
    // One frame is enough to take the transition; the second moves on into the closing.
    w.Frames(2);
    EXPECT_TRUE(a->IsInState("Closing"));
    EXPECT_EQ(host->hideStarted, 1) << "fires as the closing starts";
    w.Seconds(0.4f);
    EXPECT_LT(a->gameObject()->FindChild("Star")->transform()->localScale.x, 1e-3) << "the star waits for the halves";
    w.Seconds(0.5f);
    EXPECT_TRUE(a->IsInState("Closed"));
    ExpectClosed(a);
    w.Seconds(1);
    EXPECT_TRUE(a->IsInState("Closed")) << "holds while bClose stays set";

    // Clearing the flag is what starts the opening. By the two checks below, the finishing event
    // must come later than 0.85 s and no later than about 0.97 s after this point.
    a->SetBool("bClose", false);
    w.Frames(1);
    EXPECT_TRUE(a->IsInState("Opening"));
    w.Seconds(0.85f);
    EXPECT_EQ(host->showFinished, 0);
    w.Seconds(0.1f);
    EXPECT_EQ(host->showFinished, 1) << "fires at the end of the opening";
    ExpectOpen(a);
    EXPECT_EQ(host->hideStarted, 1);
    // A curve without its target or an event without a receiver would leave a line in the log even
    // if the poses looked right.
    EXPECT_FALSE(LogSink::Contains("error:"));
    EXPECT_FALSE(LogSink::Contains("warning:"));
}

TEST_F(ContentAnims, CurtainStartingClosedOpensUnlessToldToStayClosed) {
    Animator* opens = Curtain("DefaultClosed");
    w.Frames(1);
    EXPECT_TRUE(opens->IsInState("Opening"));
    ExpectClosed(opens);  // the first frame of the opening is the closed pose

    // The first curtain is switched off so that just the second one runs during the next second.
    opens->gameObject()->SetActive(false);
    Animator* stays = Curtain("DefaultClosed");
    // Set before the first frame, since transitions are looked at when a frame runs. One frame
    // later this curtain would already be opening.
    stays->SetBool("bClose", true);
    w.Seconds(1);
    EXPECT_TRUE(stays->IsInState("DefaultClosed"));
    ExpectClosed(stays);
}

TEST_F(ContentAnims, PulseAndLogoLoops) {
    struct Case {
        const char* controller;
        float seconds;
        const char* component;
        const char* field;
        float x, y;  // expected x, y of the field (a number: x)
    } cases[] = {
        {"anim/pulse.controller.json", 0.5f, "Transform", "localScale", 1.08f, 1.08f},
        {"anim/pulse.controller.json", 1.0f, "Transform", "localScale", 1, 1},
        {"anim/pulse.controller.json", 1.5f, "Transform", "localScale", 1.08f, 1.08f},
        {"anim/logo.controller.json", 0.75f, "RectTransform", "anchoredPosition", 40, 10},
        {"anim/logo.controller.json", 2.25f, "RectTransform", "anchoredPosition", 40, -10},
        {"anim/logo.controller.json", 3.75f, "RectTransform", "anchoredPosition", 40, 10},
    };
    for (const Case& c : cases) {
        RectTransform* rt = AddRect(canvas, "Thing", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {400, 200});
        // The logo cases expect x to be 40 still, so a bob that disturbed the horizontal position
        // would fail.
        rt->anchoredPosition = {40, 0};
        auto* a = rt->gameObject()->AddComponent<Animator>();
        a->controller = c.controller;
        engine::Lifecycle::WakeTree(*rt->gameObject());
        w.Seconds(c.seconds);
        // Component and field are looked up by name, the way a curve names its target. Asking for
        // "Transform" on a rect object works because RectTransform derives from it.
        Component* target = rt->gameObject()->GetComponentByClass(c.component);
        Value v = target->GetClass().FindField(c.field)->get(target);
        EXPECT_NEAR(v.v.x, c.x, 1e-3) << c.controller << " " << c.field << " at " << c.seconds;
        EXPECT_NEAR(v.v.y, c.y, 1e-3) << c.controller << " " << c.field << " at " << c.seconds;
        rt->gameObject()->SetActive(false);
    }
    EXPECT_FALSE(LogSink::Contains("error:"));
}

// The logo bobs but never tilts: a rotated picture is redrawn pixel by pixel
// by the software renderer every frame.
TEST_F(ContentAnims, LogoBobsTenUnitsEachWayWithoutTilting) {
    RectTransform* rt = AddRect(canvas, "Logo", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {400, 200});
    auto* a = rt->gameObject()->AddComponent<Animator>();
    a->controller = "anim/logo.controller.json";
    engine::Lifecycle::WakeTree(*rt->gameObject());
    float low = 0, high = 0;
    // 180 frames at 60 per second are 3 s, one whole bob. The extremes fall at 0.75 s and 2.25 s,
    // which are frames 45 and 135, so both are sampled.
    for (int f = 0; f < 180; ++f) {
        w.Frames(1);
        low = std::min(low, rt->anchoredPosition.y);
        high = std::max(high, rt->anchoredPosition.y);
        EXPECT_EQ(rt->localEulerAngles.z, 0.0f);
    }
    EXPECT_NEAR(low, -10, 1e-2);
    EXPECT_NEAR(high, 10, 1e-2);
}

}  // namespace
