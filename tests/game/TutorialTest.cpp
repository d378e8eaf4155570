// The tutorial pointer: the real hand template (its animators advancing) in a
// small code-built scene with hint spots, stepped frame by frame at 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/smoothie/Tutorial.h"

using namespace engine;

namespace {

// The tests read the real content tree by a path built from the source directory macro, so the
// hand template and its animators come from the same files whatever the working directory is.
const std::string kContent = std::string(SMOOTHIE_SOURCE_DIR) + "/content";

// Canvas with three spots and the hand template. Phase 0 taps or moves A → B,
// phase 1 goes C → B. A has a scale of its own, which the hand must take.
struct TutorialRig {
    // Owns the engine and its scenes. The raw pointers below point into the loaded scene, so they
    // are valid no longer than this member.
    enginetest::CodeScenes w;
    Tutorial* tut = nullptr;
    Transform* hand = nullptr;
    Transform *spotA = nullptr, *spotB = nullptr, *spotC = nullptr;
    CanvasGroup* group = nullptr;
    Animator* holderAnim = nullptr;
    Animator* handAnim = nullptr;

    explicit TutorialRig(const std::string& scene = "MixSmoothie") {
        // The log history is shared by all rigs, so it is emptied first. Later checks for a
        // warning, or for the absence of errors, then see only what this rig logged.
        LogSink::ClearHistory();
        AnimationLibrary::SetContentRoot(kContent);
        AnimationSystem::Install(w.engine);
        // One builder serves three scene names. When a hint starts in one scene and not in
        // another, the name alone explains the difference.
        for (const char* name : {"MixSmoothie", "CupDecoration", "HomeScene"}) {
            w.scenes[name] = [](Scene& s) {
                auto canvas = std::make_unique<GameObject>("Canvas", true);
                canvas->AddComponent<Canvas>();
                auto spot = [&](const char* n, Vec2 pos, float scale) {
                    auto go = std::make_unique<GameObject>(n, true);
                    auto* rt = static_cast<RectTransform*>(go->transform());
                    rt->anchoredPosition = pos;
                    rt->localScale = {scale, scale, 1};
                    canvas->AdoptChild(std::move(go));
                };
                spot("SpotA", {-190, -524}, 0.8f);
                spot("SpotB", {150, 200}, 1);
                spot("SpotC", {-200, 300}, 1);
                s.roots.push_back(std::move(canvas));
            };
        }
        // The scene has to be loaded before the template is instantiated, because the hand is
        // parented to this scene's canvas.
        EXPECT_TRUE(w.engine.LoadSceneNow(scene));
        GameObject* canvas = w.engine.FindRootByName("Canvas");
        std::string error;
        GameObject* holder = SceneLoader(kContent).InstantiateTemplate("TutorialHand", canvas, error);
        EXPECT_NE(holder, nullptr) << error;
        // Some tests build several rigs in a row. Comparing the instance with the component just
        // created shows that it does not still refer to an earlier rig's tutorial.
        tut = Tutorial::Instance.Get();
        EXPECT_EQ(tut, holder->GetComponent<Tutorial>()) << "the new tutorial is the instance";
        hand = tut->animTutorial->transform();
        holderAnim = tut->animTutorialHolder.Get();
        handAnim = tut->animTutorial.Get();
        group = holder->GetComponent<CanvasGroup>();
        spotA = canvas->FindChild("SpotA")->transform();
        spotB = canvas->FindChild("SpotB")->transform();
        spotC = canvas->FindChild("SpotC")->transform();
        // A phase number indexes both lists, so phases 0 and 1 have spots and a higher one, such
        // as the 4 used in the last test, has none.
        tut->tutStartPos = {spotA, spotC};
        tut->tutEndPos = {spotB, spotB};
    }

    // Steps frames, recording "frame what" whenever the holder's state, the
    // hand's state or bActive changes ("shown" / "gone"). Frames count on from
    // earlier calls; frame k ends k/60 s after the rig's clock was last reset.
    std::vector<std::string> events;
    int frame = 0;
    void Run(int frames) {
        // The states are sampled on entry, so a change made between two calls of Run is not
        // recorded. After StopTutorial, for example, the immediate switch to HideTutorial yields
        // no event and an empty list means that nothing happened afterwards.
        std::string holderState = holderAnim->GetCurrentStateName();
        std::string handState = handAnim->GetCurrentStateName();
        bool active = tut->bActive;
        for (int i = 0; i < frames; ++i) {
            w.Frames(1);
            ++frame;
            // Changes within one frame are listed in a fixed order: holder, hand, then bActive.
            // The expected lists depend on it, as in "342 ShowTutorial", "342 default", "342
            // shown".
            Note(holderState, holderAnim->GetCurrentStateName());
            Note(handState, handAnim->GetCurrentStateName());
            if (tut->bActive != active) events.push_back(std::to_string(frame) + (tut->bActive ? " shown" : " gone"));
            active = tut->bActive;
        }
    }
    void Note(std::string& was, const std::string& now) {
        if (was != now) events.push_back(std::to_string(frame) + " " + now);
        was = now;
    }
    // Restarts only the numbering and the record. The engine's time, the animators and any running
    // timers carry on, so later frame numbers are relative to this call.
    void ResetClock() {
        frame = 0;
        events.clear();
    }
    Vec2 HandAt() const { return hand->position().XY(); }
};

void ExpectAt(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

using Events = std::vector<std::string>;

// At 60 frames a second the delays add up as 6 + 48 = 54, + 60 = 114, + 12 = 126, and the repeat
// shows 210 + 6 frames later, at 342. The first showing has no "default" event because the hand is
// already in that state; later ones leave pointerTap for it.
TEST(Tutorial, TapHintShowsTapsHidesAndComesBackAfterEachPause) {
    TutorialRig rig;
    rig.tut->ShowTutorial(0);
    rig.Run(6);
    EXPECT_TRUE(rig.tut->bActive);
    ExpectAt(rig.HandAt(), rig.spotA->position().XY(), "the fingertip on the spot");
    EXPECT_EQ(rig.hand->localScale, (Vec3{0.8f, 0.8f, 1})) << "the spot's scale";
    rig.Run(20);
    EXPECT_FLOAT_EQ(rig.group->alpha, 1) << "faded in";
    rig.Run(100);
    EXPECT_FLOAT_EQ(rig.group->alpha, 0) << "gone when the hint ends";
    EXPECT_EQ(rig.tut->lastTutorial, "TapOnPosition");
    // Runs up to frame 700 whatever the steps above add up to. That is past the third showing at
    // 678 and short of its tap, due 48 frames later at 726.
    rig.Run(700 - rig.frame);
    // 0.1 s to show, tap 0.8 s later, hide 1 s after, gone 0.2 s later (2.1 s);
    // back 3.5 s after it ended (5.6 s) and shown 0.1 s later, and so on.
    EXPECT_EQ(rig.events, (Events{"6 ShowTutorial", "6 shown", "54 pointerTap", "114 HideTutorial", "126 gone",
                                  "342 ShowTutorial", "342 default", "342 shown", "390 pointerTap",
                                  "450 HideTutorial", "462 gone", "678 ShowTutorial", "678 default", "678 shown"}));
    // Leaving out the first letter matches both "Error" and "error".
    for (const auto& line : LogSink::History()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

TEST(Tutorial, ShowTutorialStartsOnlyPhaseZeroInTheTwoGameScenes) {
    struct Case {
        const char* scene;
        int phase;
        bool starts;
    } cases[] = {
        {"MixSmoothie", 0, true}, {"CupDecoration", 0, true}, {"MixSmoothie", 1, false},
        {"MixSmoothie", -1, false}, {"HomeScene", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " phase " + std::to_string(c.phase));
        TutorialRig rig(c.scene);
        rig.tut->ShowTutorial(c.phase);
        // Frame 60 lies well after a hint shows at frame 6 and before a tap hint ends at 126, so
        // bActive tells clearly whether one started.
        rig.Run(60);
        EXPECT_EQ(rig.tut->bActive, c.starts);
        EXPECT_EQ(rig.holderAnim->GetCurrentStateName(), c.starts ? "ShowTutorial" : "Hidden");
    }
}

TEST(Tutorial, StopTutorialMidTapHidesAtOnceAndNothingRepeats) {
    TutorialRig rig;
    rig.tut->ShowTutorial(0);
    // Frame 60 falls between the tap at 54 and the normal hide at 114, so the hide seen below can
    // come only from the stop.
    rig.Run(60);
    ASSERT_EQ(rig.handAnim->GetCurrentStateName(), "pointerTap");
    // No frame is stepped before the next checks, which is what proves that the stop takes effect
    // within the call.
    rig.tut->StopTutorial();
    EXPECT_EQ(rig.holderAnim->GetCurrentStateName(), "HideTutorial") << "at once";
    EXPECT_FALSE(rig.tut->bActive);
    EXPECT_EQ(rig.tut->lastTutorial, "");
    rig.ResetClock();
    // Ten seconds, far longer than the 3.5 s pause, so a repeat timer left running would have
    // shown the hand again.
    rig.Run(600);
    EXPECT_EQ(rig.events, Events{}) << "nothing comes back";
    EXPECT_FLOAT_EQ(rig.group->alpha, 0);
    EXPECT_FALSE(rig.tut->IsInvoking("RepeatTutorial"));
}

TEST(Tutorial, PauseCountedBeforeAStopCarriesIntoTheNextHint) {
    TutorialRig rig;
    rig.tut->ShowTutorial(0);
    // The timer ticks every 30 frames, or 0.5 s, and lefttTimeToRepeat counts up: four ticks give
    // 2. Of the 3.5 s pause 1.5 s then remain, which is the 90 frames expected after the next
    // hint.
    rig.Run(126 + 4 * 30);  // the hint, then four ticks of the repeat timer
    ASSERT_FLOAT_EQ(rig.tut->lefttTimeToRepeat, 2);
    rig.tut->StopTutorial();
    EXPECT_FLOAT_EQ(rig.tut->lefttTimeToRepeat, 2) << "stopping does not reset the count";

    rig.ResetClock();
    rig.tut->ShowPointerAndTapOnPosition(0);
    // Ends exactly on frame 222, where the repeat shows: 126 for the hint, 90 for the rest of the
    // pause and 6 to show.
    rig.Run(126 + 90 + 6);
    // Ends at 2.1 s, comes back 1.5 s later and shows 0.1 s after that.
    EXPECT_EQ(rig.events, (Events{"6 ShowTutorial", "6 default", "6 shown", "54 pointerTap", "114 HideTutorial", "126 gone",
                                  "222 ShowTutorial", "222 default", "222 shown"}));
    EXPECT_FLOAT_EQ(rig.tut->lefttTimeToRepeat, 0) << "reset when the repeat fired";
}

TEST(Tutorial, SwitchStateStartsTheHintAndHidesItAgain) {
    TutorialRig rig;
    // The phase is still -1 here, so the toggle finds no hint to start. Once the phase is 0, the
    // same call starts a hint, and a further call while it is active hides it.
    rig.tut->SwitchState();
    rig.Run(30);
    EXPECT_FALSE(rig.tut->bActive) << "phase -1: nothing to show";

    rig.tut->phase = 0;
    rig.tut->SwitchState();
    rig.Run(10);
    EXPECT_TRUE(rig.tut->bActive);
    rig.tut->SwitchState();
    EXPECT_FALSE(rig.tut->bActive);
    EXPECT_EQ(rig.holderAnim->GetCurrentStateName(), "HideTutorial") << "hidden at once";
    rig.ResetClock();
    rig.Run(600);
    EXPECT_EQ(rig.events, Events{}) << "a hint cut short starts no repeat timer";
}

TEST(Tutorial, MoveHintPressesThenFollowsTheSpotsToTheEndSpotExactly) {
    TutorialRig rig;
    rig.tut->ShowPointerAndMoveToPosition(0);
    // The move begins at 1.3 s, which is frame 78, so frame 77 is the last one on which the hand
    // must still rest on the start spot.
    rig.Run(77);
    EXPECT_EQ(rig.handAnim->GetCurrentStateName(), "pointerDown");
    ExpectAt(rig.HandAt(), rig.spotA->position().XY(), "pressed on the start spot until 1.3 s");

    // Halfway, the end spot moves: the hand heads for where it is now.
    rig.Run(20);
    const Vec2 a = rig.spotA->position().XY();
    Vec2 mid = rig.HandAt();
    const Vec2 b0 = rig.spotB->position().XY();
    // The share of the way covered so far. The wide limits only make sure that the hand is under
    // way when the end spot is moved.
    float t = (mid - a).Length() / (b0 - a).Length();
    EXPECT_GT(t, 0.1f);
    EXPECT_LT(t, 0.9f);
    static_cast<RectTransform*>(rig.spotB)->anchoredPosition += Vec2{-40, 60};
    // Read again after the move, since b0 holds the old place. From here on each frame must bring
    // the hand no farther from the new one, within a rounding margin.
    const Vec2 b = rig.spotB->position().XY();
    float lastDistance = (b - rig.HandAt()).Length();
    for (int i = 0; i < 40; ++i) {
        rig.Run(1);
        float d = (b - rig.HandAt()).Length();
        EXPECT_LE(d, lastDistance + 1e-3f) << "frame " << rig.frame;
        lastDistance = d;
    }
    ExpectAt(rig.HandAt(), b, "on the end spot");
    while (rig.tut->bActive && rig.frame < 600) rig.Run(1);
    EXPECT_EQ(rig.tut->lastTutorial, "MoveToPosition");
    rig.ResetClock();
    // The repeat shows at 216 (3.5 s + 0.1 s) and presses 12 frames later. pointerDown instead of
    // pointerTap identifies it as a move hint.
    rig.Run(230);
    EXPECT_EQ(rig.events, (Events{"216 ShowTutorial", "216 default", "216 shown", "228 pointerDown"}))
        << "the repeat is a move hint again";
}

TEST(Tutorial, BackAndForthHintRunsTwoCyclesAndRepeatsFromItsStartPosition) {
    TutorialRig rig;
    // This point is none of the three spots, so the hand's own start can be told apart from its
    // later returns to spot C.
    const Vec3 from{-300, -100, 0};
    rig.tut->ShowPointerAndMoveRepeating(1, from, 0);
    rig.Run(6);
    ExpectAt(rig.HandAt(), from.XY(), "starts at the given position");
    int atEnd = 0, atStart = 0;
    bool wasAtEnd = false, wasAtStart = false;
    while (rig.tut->bActive && rig.frame < 600) {
        rig.Run(1);
        bool onEnd = Vec2::Distance(rig.HandAt(), rig.spotB->position().XY()) < 1e-3f;
        bool onStart = Vec2::Distance(rig.HandAt(), rig.spotC->position().XY()) < 1e-3f;
        // Counts arrivals, not frames: a hand resting on the spot for several frames adds 1 on the
        // first of them and 0 on the rest.
        atEnd += onEnd && !wasAtEnd;
        atStart += onStart && !wasAtStart;
        wasAtEnd = onEnd;
        wasAtStart = onStart;
    }
    EXPECT_EQ(atEnd, 2);
    EXPECT_EQ(atStart, 2) << "each cycle comes back to the phase's start spot";
    EXPECT_TRUE(wasAtStart) << "and ends there";
    EXPECT_EQ(rig.tut->lastTutorial, "MoveRepeating");
    EXPECT_EQ(rig.tut->RepStartPosition, from);

    rig.ResetClock();
    // Stops on the very frame the repeat shows, before the hand has begun to move away from its
    // start.
    rig.Run(216);
    EXPECT_TRUE(rig.tut->bActive);
    ExpectAt(rig.HandAt(), from.XY(), "the repeat starts where the first one did");
}

TEST(Tutorial, HidingAnAlreadyHiddenHandDoesNotRestartTheFade) {
    TutorialRig rig;
    rig.tut->HidePointer();
    rig.Run(1);
    EXPECT_EQ(rig.holderAnim->GetCurrentStateName(), "Hidden");

    rig.tut->ShowTutorial(0);
    // At frame 156 the fade has been over for 30 frames, but HideTutorial remains the current
    // state until the repeat at 342. A restarted fade would set the normalized time back below the
    // value read here.
    rig.Run(126 + 30);
    ASSERT_EQ(rig.holderAnim->GetCurrentStateName(), "HideTutorial");
    const float before = rig.holderAnim->GetNormalizedTime();
    rig.tut->HidePointer();
    rig.Run(1);
    EXPECT_GT(rig.holderAnim->GetNormalizedTime(), before) << "not started over";
    EXPECT_FALSE(rig.holderAnim->IsInTransition());
}

TEST(Tutorial, AHintWithoutSpotsWarnsAndShowsNothing) {
    TutorialRig rig;
    // Phase 4 is beyond the two entries of each spot list. The hint must end in a warning and
    // leave the holder in Hidden, not index past the end.
    rig.tut->ShowPointerAndMoveToPosition(4);
    rig.Run(120);
    EXPECT_FALSE(rig.tut->bActive);
    EXPECT_EQ(rig.holderAnim->GetCurrentStateName(), "Hidden");
    EXPECT_TRUE(LogSink::Contains("no hand or no hint spots for phase 4"));
}

}  // namespace
