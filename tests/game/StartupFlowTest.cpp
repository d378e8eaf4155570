// The road from start-up to the kitchen: launch counter, splash timing, Play,
// the curtain and its scene changes.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Lifecycle.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "game/shell/HomeScene.h"
#include "game/shell/SmoothieIdentity.h"
#include "game/shell/SplashScene.h"

using namespace engine;
using gametest::GameWorld;

namespace {

// Counts the scene loads it sees, by name; lives on a persistent object.
class LoadCounter : public Behaviour {
    ENGINE_CLASS(LoadCounter, Behaviour)
public:
    std::vector<std::string> loads;
    void OnEnable() override {
        // Listening begins when the component is enabled, so scenes loaded earlier are not in the
        // list.
        Engine::Current()->AddSceneLoadedListener(this, [this](const std::string& n) { loads.push_back(n); });
    }
    int Count(const std::string& n) const { return static_cast<int>(std::count(loads.begin(), loads.end(), n)); }
};
ENGINE_REGISTER(LoadCounter)
void LoadCounter::Bind(ClassBuilder<LoadCounter>&) {}

// Builds the object by hand in the active scene, whose root list takes ownership. It is woken and
// made persistent before the component is added, so the counter is still there, with its listener,
// after scene changes. The returned pointer is not owned by the caller.
LoadCounter* AddLoadCounter() {
    auto go = std::make_unique<GameObject>("LoadCounter");
    // Taken before the move below, which leaves go empty.
    GameObject* raw = go.get();
    Engine::Current()->activeScene()->roots.push_back(std::move(go));
    raw->SetSceneRecursive(Engine::Current()->activeScene());
    engine::Lifecycle::WakeTree(*raw);
    DontDestroyOnLoad(raw);
    return raw->AddComponent<LoadCounter>();
}

// Goes only by whether Find returns the object, not by how far the curtain has closed; tests that
// need the closed pose ask the Animator for DefaultClosed.
bool CurtainShown() {
    GameObject* c = GameObject::Find("TransitionImageC");
    return c != nullptr;
}

TEST(StartupFlow, LaunchCounterStartsAtOneAndGrowsEachLaunch) {
    auto dir = gametest::FreshDataDir("launches");
    {
        GameWorld w("Intro", 60, dir);
        ASSERT_TRUE(w.UntilScene("Splash", 4));
        w.Frames(1);
        EXPECT_EQ(Prefs::GetInt("appStartedNumber", -1), 1);
    }
    {
        GameWorld w("Intro", 60, dir);
        ASSERT_TRUE(w.UntilScene("Splash", 4));
        w.Frames(1);
        EXPECT_EQ(Prefs::GetInt("appStartedNumber", -1), 2);
        Prefs::SetInt("appStartedNumber", 0);  // what showing the rate prompt does
    }
    {
        // Starts right on the splash scene with a stored 0, so the count is 1 again and does not
        // carry on from 2.
        GameWorld w("Splash", 60, dir);
        w.Frames(1);
        EXPECT_EQ(Prefs::GetInt("appStartedNumber", -1), 1);
    }
}

TEST(StartupFlow, IntroWaitsThreeSecondsThenSplash) {
    GameWorld w("Intro");
    // The two checks fall at 2.9 and 3.1 seconds, on either side of the three-second wait.
    w.Seconds(2.9f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Intro");
    w.Seconds(0.2f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
}

TEST(StartupFlow, HomeArrivesAbout4Point2SecondsAfterSplashAtAnyFrameRate) {
    for (int fps : {60, 30}) {
        GameWorld w("Splash", fps);
        double start = Time::realtimeSinceStartup;
        float fillBeforeJump = 0;
        auto* splash = GameObject::Find("MainCamera")->GetComponent<SplashScene>();
        // The ten-second limit ends the loop if the home scene never comes; the scene name check
        // below then fails.
        while (SceneManager::ActiveSceneName() == "Splash" && Time::realtimeSinceStartup < 10) {
            if (splash && splash->progressBar) fillBeforeJump = splash->progressBar->fillAmount;
            w.Frames(1);
            // The splash component belongs to the scene just left, so the loop must end before its
            // progress bar is read again.
            if (SceneManager::ActiveSceneName() != "Splash") break;
            if (splash && splash->progressBar && splash->progressBar->fillAmount < 1)
                fillBeforeJump = splash->progressBar->fillAmount;
        }
        double elapsed = Time::realtimeSinceStartup - start;
        EXPECT_EQ(SceneManager::ActiveSceneName(), "HomeScene") << fps;
        // Allows two and a half frames either way: about 0.04 seconds at 60 fps and 0.08 at 30.
        EXPECT_NEAR(elapsed, 4.2, 2.5 / fps) << fps;
        // The bar grows a fixed step per frame, so at 30 fps it is about half full before it jumps.
        EXPECT_NEAR(fillBeforeJump, fps == 60 ? 1.0 : 0.5, 0.03) << fps;
    }
}

TEST(StartupFlow, PlayPressedTwiceWithinASecondChangesSceneOnce) {
    GameWorld w("HomeScene");
    LoadCounter* loads = AddLoadCounter();
    w.Seconds(2);  // past the first visit's guard
    // The second tap comes half a second after the first, inside the one-second wait before the
    // curtain closes, while input is not yet blocked.
    ASSERT_TRUE(w.Script("tap @btnPlayClick\nwait 0.5\ntap @btnPlayClick"));
    ASSERT_TRUE(w.UntilScene("MixSmoothie", 5));
    // Gives a second scene change time to show up in the counts, which would then read 2.
    w.Seconds(3);
    EXPECT_EQ(loads->Count("TransitionScene"), 1);
    EXPECT_EQ(loads->Count("MixSmoothie"), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MixSmoothie");
}

TEST(StartupFlow, PlayWaitsOneSecondWithoutBlockingThenClosesTheCurtain) {
    GameWorld w("HomeScene");
    w.Seconds(2);
    ASSERT_TRUE(w.Script("tap @btnPlayClick"));
    // The checks at 0.9 and 1.1 seconds bracket the one-second wait. Before it ends neither
    // curtain nor input block may be there; afterwards both must be.
    w.Seconds(0.9f);
    EXPECT_FALSE(CurtainShown());
    EXPECT_FALSE(GameObject::Find("BlockAll")->GetComponent<CanvasGroup>()->blocksRaycasts);
    w.Seconds(0.2f);
    EXPECT_TRUE(CurtainShown());
    EXPECT_TRUE(GameObject::Find("BlockAll")->GetComponent<CanvasGroup>()->blocksRaycasts);
}

TEST(StartupFlow, SecondRequestWithinTheClosingIsDroppedAndALaterOneAccepted) {
    GameWorld w("MixSmoothie");
    // Added after the world has started in MixSmoothie, so that first load is not counted and the
    // 0 expected below means no return to the kitchen.
    LoadCounter* loads = AddLoadCounter();
    w.Seconds(2.5f);
    LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
    w.Seconds(0.6f);
    LevelTransition::Instance->HideSceneAndLoadNext("MixSmoothie");
    // The dropped request must not overwrite the target either, or the closing already under way
    // would lead to the wrong scene.
    EXPECT_EQ(LevelTransition::nextLevelName, "HomeScene");
    ASSERT_TRUE(w.UntilScene("HomeScene", 3));
    w.Seconds(2.5f);
    EXPECT_EQ(loads->Count("MixSmoothie"), 0);
    LevelTransition::Instance->HideSceneAndLoadNext("MixSmoothie");  // the flag was cleared: accepted
    EXPECT_TRUE(w.UntilScene("MixSmoothie", 3));
}

TEST(StartupFlow, CurtainIsOpenOnTheFirstHomeArrivalAndClosedOnLaterOnes) {
    GameWorld w("Intro");
    // Coming through the intro matters: this arrival is from the splash, with no curtain closed
    // beforehand, unlike the return from the kitchen below.
    ASSERT_TRUE(w.UntilScene("HomeScene", 9));
    EXPECT_FALSE(CurtainShown()) << "first arrival from the splash";
    w.Seconds(2);
    ASSERT_TRUE(w.Script("tap @btnPlayClick"));
    ASSERT_TRUE(w.UntilScene("MixSmoothie", 4));
    EXPECT_TRUE(CurtainShown());
    auto* anim = GameObject::Find("TransitionImageC")->GetComponent<Animator>();
    // The new scene must begin under a closed curtain; finding the object alone would not show
    // that.
    EXPECT_TRUE(anim->IsInState("DefaultClosed"));
    w.Seconds(3.5f);
    EXPECT_FALSE(CurtainShown()) << "the kitchen opened it and it hid itself";
    LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
    ASSERT_TRUE(w.UntilScene("HomeScene", 3));
    EXPECT_TRUE(CurtainShown());
    EXPECT_TRUE(GameObject::Find("TransitionImageC")->GetComponent<Animator>()->IsInState("DefaultClosed"));
    w.Seconds(2);
    EXPECT_FALSE(CurtainShown()) << "the home scene's ShowScene opened it";
}

TEST(StartupFlow, TransitionSceneForwarderLeavesTheLiveControllerAlone) {
    GameWorld w("Intro");
    w.Frames(2);
    LevelTransition* live = LevelTransition::Instance.Get();
    ASSERT_NE(live, nullptr);
    live->HideSceneAndLoadNext("MixSmoothie");
    ASSERT_TRUE(w.UntilScene("TransitionScene", 2));
    // Gives the transition scene's own controller a frame to run, which is when it could replace
    // the live instance.
    w.Frames(1);
    EXPECT_EQ(LevelTransition::Instance.Get(), live);
    ASSERT_TRUE(w.UntilScene("MixSmoothie", 1));
    w.Frames(2);
    EXPECT_EQ(LevelTransition::Instance.Get(), live);
    int controllers = 0;
    // Searches the roots and their children, inactive ones included, so a leftover copy that was
    // merely switched off would still be counted.
    Engine::Current()->ForEachRoot([&](GameObject* r) {
        std::vector<LevelTransition*> found;
        r->GetComponentsInChildren<LevelTransition>(found, true);
        controllers += static_cast<int>(found.size());
    });
    EXPECT_EQ(controllers, 1) << "the forwarding copy did not survive into the target scene";
}

TEST(StartupFlow, RateButtonHiddenFromTheStartWhenAlreadyRated) {
    auto dir = gametest::FreshDataDir("rated");
    {
        GameWorld w("HomeScene", 60, dir);
        w.Frames(1);
        EXPECT_TRUE(w.Script("expect active Canvas/Menus/TopButtonsHolder/ButtonRate"));
        // Stored while the first world is open, so the button's state in the next one must come
        // from the saved value.
        Prefs::SetInt("alreadyRated", 1);
    }
    GameWorld w("HomeScene", 60, dir);
    // No frame is stepped first, so the button must already be hidden when the world's start is
    // done.
    EXPECT_TRUE(w.Script("expect inactive Canvas/Menus/TopButtonsHolder/ButtonRate"));
}

TEST(StartupFlow, UnknownStartSceneIsAClearError) {
    // This test uses the Runtime directly instead of a GameWorld, so it resets the game's statics
    // itself.
    gametest::ResetGameStatics();
    engine::Runtime rt;
    RuntimeOptions o;
    o.game = SmoothieIdentity();
    o.headless = true;
    o.quiet = true;
    o.scene = "Nowhere";
    o.dataDir = gametest::FreshDataDir("noscene").string();
    std::string error;
    EXPECT_FALSE(rt.Start(o, error));
    // The message has to name the scene that was asked for, so a failure for some other reason
    // does not pass.
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
    rt.Shutdown();
}

}  // namespace
