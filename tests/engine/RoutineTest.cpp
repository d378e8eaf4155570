/*
 * These tests drive coroutines on a component and check when each kind of wait resumes and what
 * stops a routine for good. Seq offers one routine per kind of wait, and each leaves marks or
 * counts ticks that a test reads after stepping frames. The fixture loads a scene with a single
 * Seq and runs one frame, so that routines start on an object that is already running. A last test
 * compares fixed and game time at two frame rates.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Seq : public Behaviour {
    ENGINE_CLASS(Seq, Behaviour)
public:
    std::vector<std::string> marks;
    int ticks = 0;

    Routine GameWait(float s) {
        co_await WaitForSeconds(s);
        marks.push_back("game");
    }
    Routine RealWait(float s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back("real");
    }
    Routine Frames() {
        // The loop has no end of its own, so the routine runs until it is stopped or its object
        // goes. The tick count tells how many steps it has had.
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        marks.push_back("eof");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        marks.push_back("fixed");
    }
    Routine Child() {
        co_await WaitForSeconds(0.5f);
        marks.push_back("child");
    }
    Routine Parent() {
        marks.push_back("parent-start");
        co_await Child();
        marks.push_back("parent-end");
    }
    // Stopping does not cut the running step short: the code goes on to its next wait, so the
    // first mark is made and the second is not.
    Routine StopsItself() {
        co_await NextFrame();
        StopAllRoutines();
        marks.push_back("after-stop-same-step");
        co_await NextFrame();
        marks.push_back("never");
    }
    void Tick() { ++ticks; }
};
ENGINE_REGISTER(Seq)
void Seq::Bind(ClassBuilder<Seq>& b) {
    // Only bound names can be used in text form: "Frames" by StartRoutine, "Tick" by Invoke and
    // InvokeRepeating.
    ENGINE_METHOD(b, Frames);
    ENGINE_METHOD(b, Tick);
}

struct Routines : ::testing::Test {
    enginetest::CodeScenes w;
    Seq* seq = nullptr;
    void SetUp() override {
        w.scenes["S"] = [](Scene& s) {
            auto go = std::make_unique<GameObject>("Seq");
            go->AddComponent<Seq>();
            s.roots.push_back(std::move(go));
        };
        ASSERT_TRUE(w.engine.LoadSceneNow("S"));
        seq = w.engine.FindRootByName("Seq")->GetComponent<Seq>();
        w.Frames(1);
    }
};

TEST_F(Routines, GameTimeWaitHoldsUnderTimeScaleZeroRealTimeDoesNot) {
    seq->StartRoutine("g", seq->GameWait(0.5f));
    seq->StartRoutine("r", seq->RealWait(0.5f));
    Time::timeScale = 0;
    w.Seconds(1.0f);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"real"}));
    // The scale is static, so it is put back here for the rest of this test and for later ones.
    Time::timeScale = 1;
    // These 33 frames are just over the full 0.5 s. The game wait needs all of it, as none of the
    // second spent at scale zero counted.
    w.Seconds(0.55f);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"real", "game"}));
}

TEST_F(Routines, WaitForSecondsResumesOnTheFirstFrameReachingTheTime) {
    seq->StartRoutine("g", seq->GameWait(0.1f));
    w.Frames(5);  // 5/60 < 0.1
    EXPECT_TRUE(seq->marks.empty());
    w.Frames(1);  // 6/60 = 0.1
    EXPECT_EQ(seq->marks.size(), 1u);
}

TEST_F(Routines, StopByNameDestroysOnlyThatRoutine) {
    seq->StartRoutine("a", seq->GameWait(0.2f));
    seq->StartRoutine("b", seq->Frames());
    EXPECT_EQ(seq->ticks, 1) << "runs at once up to its first wait";
    seq->StopRoutine("a");
    EXPECT_FALSE(seq->IsRoutineRunning("a"));
    EXPECT_TRUE(seq->IsRoutineRunning("b"));
    // Half a second is 30 frames, well past the 0.2 s at which "a" would have left its mark.
    w.Seconds(0.5f);
    EXPECT_TRUE(seq->marks.empty());
    EXPECT_GT(seq->ticks, 20);
}

TEST_F(Routines, DeactivationStopsRoutinesForGood) {
    EXPECT_TRUE(seq->StartRoutine("Frames")) << "registered routine started by name";
    w.Frames(3);
    int before = seq->ticks;
    seq->gameObject()->SetActive(false);
    w.Frames(3);
    seq->gameObject()->SetActive(true);
    w.Frames(3);
    // Switching the object on again does not revive the routine; it would have to be started anew.
    EXPECT_EQ(seq->ticks, before);
    EXPECT_FALSE(seq->IsRoutineRunning("Frames"));
}

TEST_F(Routines, NeverRunsAfterItsObjectIsDestroyed) {
    seq->StartRoutine("g", seq->GameWait(0.1f));
    Destroy(seq->gameObject());
    w.Frames(1);
    EXPECT_EQ(w.engine.RoutineCount(), 0u);
    w.Seconds(0.5f);  // a resumed routine would touch freed memory (sanitizers)
}

TEST_F(Routines, EndOfFrameAndFixedStepWaits) {
    seq->StartRoutine("e", seq->EndOfFrame());
    seq->StartRoutine("f", seq->Fixed());
    EXPECT_TRUE(seq->marks.empty());
    w.Frames(1);  // this frame holds a fixed step, which comes before its end
    // The fixed step's mark comes first although its routine was started second: the order is set
    // by the frame, not by the starts.
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"fixed", "eof"}));
}

TEST_F(Routines, AwaitingAChildRoutine) {
    seq->StartRoutine("p", seq->Parent());
    // 18 frames fall short of the child's 30; the second batch brings the total to 36, and the
    // parent goes on once its child has ended.
    w.Seconds(0.3f);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"parent-start"}));
    w.Seconds(0.3f);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"parent-start", "child", "parent-end"}));
    seq->StartRoutine("p", seq->Parent());
    seq->StopRoutine("p");  // stops the parent with its child
    w.Seconds(1);
    // Three marks from the first run, plus the "parent-start" that the second run made at once
    // before it was stopped.
    EXPECT_EQ(seq->marks.size(), 4u);
}

TEST_F(Routines, ARoutineStoppingItselfEndsAtItsNextWait) {
    seq->StartRoutine("s", seq->StopsItself());
    w.Frames(3);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"after-stop-same-step"}));
    EXPECT_FALSE(seq->IsRoutineRunning("s"));
}

TEST_F(Routines, InvokeAndRepeatingAndCancelByName) {
    seq->Invoke("Tick", 0.1f);
    w.Frames(5);
    EXPECT_EQ(seq->ticks, 0);
    w.Frames(1);
    EXPECT_EQ(seq->ticks, 1);
    seq->InvokeRepeating("Tick", 0, 0.25f);
    w.Seconds(1.0f);  // at 0, 0.25, 0.5, 0.75 and 1.0
    // One tick came from the single Invoke; the repeating one ticks at both ends of the second,
    // hence five and not four.
    EXPECT_EQ(seq->ticks, 1 + 5);
    EXPECT_TRUE(seq->IsInvoking("Tick"));
    seq->CancelInvoke("Tick");
    w.Seconds(1.0f);
    EXPECT_EQ(seq->ticks, 6);
    LogSink::ClearHistory();
    seq->Invoke("Missing", 0);
    // An unknown name does no harm beyond a line in the log.
    w.Frames(1);
    EXPECT_TRUE(LogSink::Contains("Missing"));
}

TEST(FixedSteps, CountFollowsGameTimeAt60And30Fps) {
    for (float dt : {1 / 60.f, 1 / 30.f}) {
        enginetest::CodeScenes w;
        w.scenes["E"] = [](Scene&) {};
        ASSERT_TRUE(w.engine.LoadSceneNow("E"));
        // This steps 60 frames at the first rate and 30 at the second. Each round makes a new
        // engine and expects the clocks near 1 again, so time must start over with the engine.
        w.Seconds(1.0f, dt);
        // Fixed time moves in whole steps and can lag behind game time, so it gets a wider
        // tolerance.
        EXPECT_NEAR(Time::fixedTime, 1.0, 0.021) << dt;
        EXPECT_NEAR(Time::time, 1.0, 1e-4) << dt;
    }
}

}  // namespace
