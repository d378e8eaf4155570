// The back key's stack and lock, and the click guard's delayed changes.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shell/BlockClicks.h"

using namespace engine;
using gametest::GameWorld;
using Stack = std::vector<std::string>;

namespace {

// The stack is static and belongs to no scene or world, so a test can read or overwrite it through
// this reference even when no GameWorld exists.
Stack& TheStack() { return EscapeButtonManager::EscapeButonFunctionStack; }

// Queues one back event and runs the single frame that handles it, so the caller can check the
// stack and the lock straight afterwards.
void PressBack(GameWorld& w) {
    Input::Queue(Input::EventType::Back);
    w.Frames(1);
}

TEST(BackKey, HomeSceneStartsWithExitGameAndOnePressQuits) {
    GameWorld w("HomeScene");
    EXPECT_EQ(TheStack(), (Stack{"ExitGame"}));
    w.Seconds(2);
    PressBack(w);
    EXPECT_TRUE(w.runtime.QuitRequested());
}

TEST(BackKey, EntriesJoinNameAndParameterWithAStar) {
    // No world is built here, so nothing else empties the shared stack: it is cleared before the
    // check to start from nothing, and again afterwards to leave no entries for a later test.
    TheStack().clear();
    EscapeButtonManager::AddEscapeButonFunction("ExitGame", "");
    EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", "PopUpRate");
    EXPECT_EQ(TheStack(), (Stack{"ExitGame", "ClosePopUpMenuEsc*PopUpRate"}));
    TheStack().clear();
}

TEST(BackKey, APressLocksTheKeyForTwoSecondsAndAnEmptyStackStartsTheTimerToo) {
    GameWorld w("MixSmoothie");
    w.Seconds(2.5f);
    auto* esc = EscapeButtonManager::instance.Get();
    ASSERT_NE(esc, nullptr);
    TheStack().clear();
    PressBack(w);
    EXPECT_FALSE(esc->bDisableEsc) << "an empty stack does not lock";
    EXPECT_TRUE(esc->IsRoutineRunning("DisableEsc")) << "but its unlock timer still runs";
    // No object answers to these names, so a press only shortens the stack and opens nothing. The
    // last entry goes first: \"Other\" is taken now and \"SomethingNobodyHas\" stays for the press
    // after the lock.
    TheStack() = {"SomethingNobodyHas", "Other"};
    PressBack(w);
    EXPECT_TRUE(esc->bDisableEsc);
    EXPECT_EQ(TheStack(), (Stack{"SomethingNobodyHas"})) << "a missing receiver consumes the entry silently";
    PressBack(w);
    EXPECT_EQ(TheStack().size(), 1u) << "locked: the second press is lost";
    w.Seconds(2.05f);
    EXPECT_FALSE(esc->bDisableEsc);
    PressBack(w);
    EXPECT_TRUE(TheStack().empty());
}

TEST(BackKey, SceneLoadEmptiesTheStackAndUnlocks) {
    GameWorld w("MixSmoothie");
    w.Seconds(2.5f);
    auto* esc = EscapeButtonManager::instance.Get();
    TheStack() = {"A", "B", "C"};
    // Takes \"C\" and sets the lock, so the scene change below meets both leftover entries and a
    // locked key. HomeScene adds its own \"ExitGame\", and finding that alone proves \"A\" and
    // \"B\" are gone.
    PressBack(w);
    ASSERT_TRUE(esc->bDisableEsc);
    LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
    ASSERT_TRUE(w.UntilScene("HomeScene", 3));
    EXPECT_EQ(TheStack(), (Stack{"ExitGame"}));
    EXPECT_FALSE(esc->bDisableEsc);
}

TEST(BackKey, OneManagerForTheWholeRun) {
    GameWorld w("Intro");
    w.Frames(2);
    EXPECT_NE(EscapeButtonManager::instance.Get(), nullptr);
    ASSERT_TRUE(w.UntilScene("HomeScene", 9));
    int managers = 0;
    // Counts over all roots after the run has passed from Intro to HomeScene, so a second manager
    // brought in by a later scene would show up as 2.
    Engine::Current()->ForEachRoot([&](GameObject* r) {
        std::vector<EscapeButtonManager*> found;
        r->GetComponentsInChildren<EscapeButtonManager>(found, true);
        managers += static_cast<int>(found.size());
    });
    EXPECT_EQ(managers, 1);
}

// Gives each test its own MixSmoothie world, 2.5 s in. The guard pointer is borrowed from that
// world and is valid only as long as w lives.
struct Guard : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    CanvasGroup* guard = nullptr;
    void SetUp() override {
        w = std::make_unique<GameWorld>("MixSmoothie");
        w->Seconds(2.5f);
        guard = GameObject::Find("Canvas/BlockAll")->GetComponent<CanvasGroup>();
        ASSERT_NE(BlockClicks::Instance.Get(), nullptr);
    }
    bool Blocking() const { return guard->blocksRaycasts; }
};

TEST_F(Guard, DelayedUnblockRunsInRealTimeEvenWhenTheGameIsPaused) {
    BlockClicks::Instance->SetBlockAll(true);
    BlockClicks::Instance->SetBlockAllDelay(0.5f, false);
    // A timer on scaled time would stand still here. The checks fall at 0.45 s and 0.55 s, on
    // either side of the 0.5 s delay.
    Time::timeScale = 0;
    w->Seconds(0.45f);
    EXPECT_TRUE(Blocking());
    w->Seconds(0.1f);
    EXPECT_FALSE(Blocking());
    // The time scale is static, so it is put back by hand or later tests would run paused.
    Time::timeScale = 1;
}

TEST_F(Guard, ANewDelayedChangeReplacesThePendingOne) {
    BlockClicks::Instance->SetBlockAll(false);
    BlockClicks::Instance->SetBlockAllDelay(0.5f, true);
    w->Seconds(0.2f);
    // Asked at 0.2 s, this change is due at 1.2 s. The checks come at 0.7 s, when the first
    // request (due at 0.5 s) would have shown, and at 1.25 s.
    BlockClicks::Instance->SetBlockAllDelay(1.0f, true);
    BlockClicks::Instance->SetBlockAll(false);
    w->Seconds(0.5f);
    EXPECT_FALSE(Blocking()) << "the first change never happens";
    w->Seconds(0.55f);
    EXPECT_TRUE(Blocking());
}

TEST_F(Guard, SetBlockAllDoesNotCancelAPendingUnblock) {
    BlockClicks::Instance->SetBlockAll(true);
    BlockClicks::Instance->SetBlockAllDelay(0.3f, false);
    w->Seconds(0.1f);
    // The unblock asked for earlier is due at 0.3 s and still fires after this call at 0.1 s, so a
    // direct block does not hold against a pending delayed one.
    BlockClicks::Instance->SetBlockAll(true);
    w->Seconds(0.3f);
    EXPECT_FALSE(Blocking());
}

TEST_F(Guard, TouchesAreSwallowedWhileItBlocks) {
    BlockClicks::Instance->SetBlockAll(true);
    EXPECT_TRUE(w->Script("tap Canvas/BottomMenu/Buttons/ButtonJuice"));
    // The script's tap succeeds in both cases, so only the press target tells whether the guard or
    // the button received the touch.
    EXPECT_EQ(w->runtime.LastPressTarget(), guard->gameObject());
    BlockClicks::Instance->SetBlockAll(false);
    EXPECT_TRUE(w->Script("tap Canvas/BottomMenu/Buttons/ButtonJuice"));
    EXPECT_EQ(w->runtime.LastPressTarget()->name(), "ButtonJuice");
}

}  // namespace
