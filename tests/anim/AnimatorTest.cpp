// The animator in a running headless engine, stepped frame by frame.
#include "tests/anim/AnimFixture.h"

using namespace engine;
using animtest::AnimProbe;
using animtest::Events;
using Strings = std::vector<std::string>;

namespace {

// An empty subclass, so that these tests run under their own suite name with the shared fixture.
struct Animators : animtest::AnimWorld {};

// ---- targets ----------------------------------------------------------------------------

TEST_F(Animators, CurvesWriteRegisteredFieldsOfObjectsBelowTheAnimator) {
    // Five curves for five kinds of target: a field on the animator's own object, a colour on a
    // child, one part of a vector on a grandchild, a built-in transform field, and the active
    // switch of an object that has no components.
    Write("pose.clip.json", R"({"length": 1, "curves": [
        {"path": "", "component": "AnimProbe", "field": "amount", "keys": [[0, 0], [1, 10]]},
        {"path": "Part", "component": "AnimProbe", "field": "tint", "keys": [[0, [1, 1, 1, 1]], [1, [0, 0.5, 1, 0]]]},
        {"path": "Part/Tip", "component": "AnimProbe", "field": "offset.y", "keys": [[0, 0], [1, -20]]},
        {"path": "Part", "component": "Transform", "field": "localScale", "keys": [[0, [1, 1]], [1, [3, 5]]]},
        {"path": "Flag", "component": "GameObject", "field": "active", "keys": [[0, true], [0.5, false]]}]})");
    Solo("pose.controller.json", "pose.clip.json");
    Animator* a = Spawn("pose.controller.json");
    GameObject* part = a->gameObject()->FindChild("Part");
    // The values set here and on the next line belong to parts that the curves don't cover, so any
    // change to them means a curve wrote too much.
    part->transform()->localScale.z = 2;
    ProbeOf(a, "Part/Tip")->offset.x = 7;
    part->FindChild("Tip")->SetActive(false);  // inactive targets are written all the same

    // At 0.6 of the way amount is 10 * 0.6 = 6, green goes from 1 to 0.5 and stands at 0.7,
    // offset.y is -20 * 0.6 = -12, and the scale is 1 + 2 * 0.6 = 2.2 by 1 + 4 * 0.6 = 3.4. Flag
    // went inactive at 0.5 s.
    Frames(36);  // 0.6 s
    EXPECT_NEAR(ProbeOf(a)->amount, 6, 1e-3);
    Color tint = ProbeOf(a, "Part")->tint;
    EXPECT_NEAR(tint.r, 0.4f, 1e-3);
    EXPECT_NEAR(tint.g, 0.7f, 1e-3);
    EXPECT_NEAR(tint.a, 0.4f, 1e-3);
    EXPECT_NEAR(ProbeOf(a, "Part/Tip")->offset.y, -12, 1e-3);
    EXPECT_FLOAT_EQ(ProbeOf(a, "Part/Tip")->offset.x, 7) << "a one-part curve leaves the other parts";
    Vec3 scale = part->transform()->localScale;
    EXPECT_NEAR(scale.x, 2.2f, 1e-3);
    EXPECT_NEAR(scale.y, 3.4f, 1e-3);
    EXPECT_FLOAT_EQ(scale.z, 2) << "[x, y] keys on a vec3 keep z";
    EXPECT_FALSE(a->gameObject()->FindChild("Flag")->activeSelf());

    // Now 1.6 s in, well past the end of a clip that doesn't loop.
    Frames(60);
    EXPECT_FLOAT_EQ(ProbeOf(a)->amount, 10) << "a finished clip holds its last pose";
    EXPECT_FALSE(LogSink::Contains("error:"));
}

TEST_F(Animators, MissingTargetsAreReportedAtBindAndSkipped) {
    // Five faulty curves followed by a good one. The faults are a wrong path, a wrong component, a
    // wrong field, a part that a colour doesn't have, and keys of the wrong size for the field.
    Write("broken.clip.json", R"({"length": 1, "curves": [
        {"path": "Nope", "component": "AnimProbe", "field": "amount", "keys": [[0, 0], [1, 1]]},
        {"path": "Part", "component": "Missing", "field": "amount", "keys": [[0, 0], [1, 1]]},
        {"path": "Part", "component": "AnimProbe", "field": "nosuch", "keys": [[0, 0], [1, 1]]},
        {"path": "", "component": "AnimProbe", "field": "tint.q", "keys": [[0, 0], [1, 1]]},
        {"path": "", "component": "AnimProbe", "field": "amount", "keys": [[0, [0, 0]], [1, [1, 1]]]},
        {"path": "Part", "component": "AnimProbe", "field": "amount", "keys": [[0, 0], [1, 10]]}]})");
    Solo("broken.controller.json", "broken.clip.json");
    Animator* a = Spawn("broken.controller.json");
    // One fragment per faulty curve, in the order of the clip. No frame has run yet, so these
    // lines must come from the binding itself.
    const char* expected[] = {
        "no object at path 'Nope' for AnimProbe.amount",
        "object 'Rig/Part' has no Missing for Missing.amount",
        "AnimProbe has no field 'nosuch'",
        "a color field has no part 'q'",
        "the keys do not fit the field's type for AnimProbe.amount (path '')",
    };
    for (const char* e : expected) {
        EXPECT_EQ(CountLogged(e), 1) << e;
        for (const std::string& line : LogSink::History())
            if (line.find(e) != std::string::npos) {
                // Each report must open with the object, the controller and the clip, since one
                // clip can be used by several controllers and rigs.
                EXPECT_EQ(line.rfind("error: Animator on 'Rig' (controller anim/broken.controller.json, "
                                     "clip anim/broken.clip.json): ", 0), 0u) << line;
            }
    }
    Frames(30);
    EXPECT_NEAR(ProbeOf(a, "Part")->amount, 5, 1e-3) << "the good curve still plays";
    // Binding again still finds the five faults and says so through its result, but the animator
    // stays usable in its state.
    EXPECT_FALSE(a->Rebind());
    EXPECT_TRUE(a->IsInState("Main"));
}

// The controller fails to load because its clip is missing. Frames, Play and SetBool must then all
// be harmless, and the current state's name stays empty.
TEST_F(Animators, ABadControllerIsOneErrorAndAnInertAnimator) {
    Write("bad.controller.json", R"({"layers": [{"states": [{"name": "S", "clip": "anim/none.clip.json"}]}]})");
    Animator* a = Spawn("bad.controller.json");
    Frames(3);
    a->Play("S");
    a->SetBool("x", true);
    // One line despite the three frames and two calls before it, so the failure isn't logged again
    // by each of them.
    EXPECT_EQ(CountLogged("error: Animator on 'Rig': controller anim/bad.controller.json couldn't be loaded: "
                          "anim/bad.controller.json: state \"S\": clip anim/none.clip.json"), 1);
    EXPECT_EQ(a->GetCurrentStateName(), "");
}

TEST_F(Animators, ADeadTargetIsFoundAgainByPathOnTheNextStateEntry) {
    Write("part.clip.json", R"({"length": 1, "curves": [
        {"path": "Part", "component": "AnimProbe", "field": "amount", "keys": [[0, 0], [1, 10]]}]})");
    Solo("part.controller.json", "part.clip.json");
    Animator* a = Spawn("part.controller.json");
    // Lets the curve bind and write to Part once before the object is destroyed.
    Frames(1);
    Destroy(a->gameObject()->FindChild("Part"));
    Frames(10);  // a dangling write would show under the address sanitizer
    // Ten frames ran without the target, yet the loss is reported a single time.
    EXPECT_EQ(CountLogged("the target Part AnimProbe.amount is gone"), 1);

    // A new object under the old name. The curve knows its target by path, so the name is all that
    // has to match.
    auto fresh = std::make_unique<GameObject>("Part");
    AnimProbe* probe = fresh->AddComponent<AnimProbe>();
    engine::Lifecycle::WakeTree(*a->gameObject()->AdoptChild(std::move(fresh)));
    // Entering the state again is what makes the animator look the path up anew. The clip also
    // starts over, so 30 frames bring amount to 5.
    a->Play("Main");
    Frames(30);
    EXPECT_NEAR(probe->amount, 5, 1e-3);
}

// ---- states and transitions -------------------------------------------------------------

TEST_F(Animators, BoolConditionsSwitchStatesBothWays) {
    // A clip with one key is a constant pose, so amount tells directly which state wrote last: 0
    // for Off, 1 for On.
    Write("off.clip.json", R"({"curves": [{"component": "AnimProbe", "field": "amount", "keys": [[0, 0]]}]})");
    Write("on.clip.json", R"({"curves": [{"component": "AnimProbe", "field": "amount", "keys": [[0, 1]]}]})");
    Write("switch.controller.json", R"({"parameters": [{"name": "bOn", "type": "bool"}],
        "layers": [{"default": "Off", "states": [{"name": "Off", "clip": "anim/off.clip.json"},
                                                 {"name": "On", "clip": "anim/on.clip.json"}],
          "transitions": [{"from": "Off", "to": "On", "conditions": [{"param": "bOn", "mode": "if"}]},
                          {"from": "On", "to": "Off", "conditions": [{"param": "bOn", "mode": "ifNot"}]}]}]})");
    Animator* a = Spawn("switch.controller.json");
    // The state and the parameters can also be read as text through registered fields, which makes
    // them available to code that knows just the field names.
    const FieldInfo* current = Animator::StaticClass().FindField("currentState");
    const FieldInfo* params = Animator::StaticClass().FindField("parameters");
    Frames(5);
    EXPECT_EQ(current->get(a).s, "Off");

    // The parameter changes at once, as the next line shows, but the state doesn't move until a
    // frame looks at the transitions.
    a->SetBool("bOn", true);
    EXPECT_TRUE(a->GetBool("bOn"));
    Frames(1);
    EXPECT_TRUE(a->IsInState("On"));
    EXPECT_FLOAT_EQ(ProbeOf(a)->amount, 1) << "the new state's pose is written in the frame it is entered";
    EXPECT_EQ(params->get(a).s, "bOn=true");

    a->SetBool("bOn", false);
    Frames(1);
    EXPECT_EQ(current->get(a).s, "Off");
    EXPECT_FLOAT_EQ(ProbeOf(a)->amount, 0);

    // Setting an unknown parameter twice logs it once, so a game that does so every frame won't
    // flood the log.
    a->SetBool("bMissing", true);
    a->SetBool("bMissing", true);
    EXPECT_EQ(CountLogged("SetBool: no parameter \"bMissing\""), 1);
}

TEST_F(Animators, ATriggerIsConsumedByTheTransitionItFires) {
    // The event at time 0 leaves one mark per entry into Go, so the list counts the entries.
    Write("go.clip.json", R"({"length": 0.5, "events": [{"time": 0, "function": "Mark", "string": "go"}]})");
    Write("trig.controller.json", R"({"parameters": [{"name": "tGo", "type": "trigger"}],
        "layers": [{"states": [{"name": "Idle"}, {"name": "Go", "clip": "anim/go.clip.json"}],
          "transitions": [{"from": "Idle", "to": "Go", "conditions": [{"param": "tGo"}]},
                          {"from": "Go", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]})");
    Animator* a = Spawn("trig.controller.json");
    a->SetTrigger("tGo");
    Frames(1);
    EXPECT_TRUE(a->IsInState("Go"));
    // Taking the transition has already reset the trigger. If it stayed set, Idle would go
    // straight back to Go after the exit.
    EXPECT_FALSE(a->GetBool("tGo"));
    Frames(40);  // Go ends at 0.5 s and goes back to Idle, once
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_EQ(Events(), Strings{"go"});

    // Set and reset between two frames, so no transition ever sees the trigger.
    a->SetTrigger("tGo");
    a->ResetTrigger("tGo");
    Frames(5);
    EXPECT_TRUE(a->IsInState("Idle"));
}

// The transition needs both its exit time and its condition. bNext starts out true, so in the
// first half just the time is missing.
TEST_F(Animators, ExitTimeWaitsForTheNormalizedTimeAndTheConditions) {
    Write("a.clip.json", R"({"length": 1, "curves": [{"component": "AnimProbe", "field": "amount", "keys": [[0, 0], [1, 1]]}]})");
    Write("exit.controller.json", R"({"parameters": [{"name": "bNext", "type": "bool", "default": true}],
        "layers": [{"states": [{"name": "A", "clip": "anim/a.clip.json"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5,
                           "conditions": [{"param": "bNext", "mode": "if"}]}]}]})");
    Animator* a = Spawn("exit.controller.json");
    // 29 frames are 0.483 s of a 1 s clip, short of 0.5; the next frame reaches it.
    Frames(29);
    EXPECT_TRUE(a->IsInState("A"));
    Frames(1);  // normalized time 0.5
    EXPECT_TRUE(a->IsInState("B"));

    a->SetBool("bNext", false);
    // Play starts A over at time 0, so 45 frames later the normalized time is 0.75.
    a->Play("A");
    Frames(45);
    EXPECT_TRUE(a->IsInState("A")) << "past the exit time, but the condition does not hold";
    EXPECT_NEAR(a->GetNormalizedTime(), 0.75f, 1e-3);
    // Having passed the exit time is enough: the transition fires on the next frame after its
    // condition turns true, without waiting for another pass over 0.5.
    a->SetBool("bNext", true);
    Frames(1);
    EXPECT_TRUE(a->IsInState("B"));
}

TEST_F(Animators, AnyStateTransitionsComeFirstAndLeaveTheirTargetAlone) {
    // Both passes set bHit and bWalk before the first frame. Idle's own transition stands first in
    // the file, yet the one from Any has to win.
    for (bool toSelf : {false, true}) {
        Write("any.controller.json", R"({"parameters": [{"name": "bHit"}, {"name": "bWalk"}],
            "layers": [{"states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Hit"}],
              "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"param": "bWalk"}]},
                              {"from": "Any", "to": "Hit", "conditions": [{"param": "bHit"}],
                               "canTransitionToSelf": )" + std::string(toSelf ? "true" : "false") + "}]}]}");
        // The file is rewritten under the same name in each pass and the library shares what it
        // has loaded, so without this the second pass would get the first pass's controller.
        AnimationLibrary::Clear();
        Animator* a = Spawn("any.controller.json", toSelf ? "SelfRig" : "Rig");
        a->SetBool("bHit", true);
        a->SetBool("bWalk", true);
        Frames(1);
        EXPECT_TRUE(a->IsInState("Hit"));
        Frames(30);
        // Hit has no clip, but its time still runs, past 0.4 within 30 frames. With
        // canTransitionToSelf the flag, which is still set, enters Hit anew each frame and keeps
        // the time near 0.
        EXPECT_EQ(a->GetNormalizedTime() > 0.4f, !toSelf) << "toSelf=" << toSelf << " restarts every frame";
    }
}

TEST_F(Animators, PlayJumpsAndCancelsAFade) {
    Write("ramp.clip.json", R"({"length": 1, "curves": [{"component": "AnimProbe", "field": "amount", "keys": [[0, 0], [1, 10]]}]})");
    Write("two.controller.json", R"({"layers": [{"states": [{"name": "Ramp", "clip": "anim/ramp.clip.json"},
                                                             {"name": "Other"}]}]})");
    Animator* a = Spawn("two.controller.json");
    Frames(10);
    // The second argument is a normalized time and takes effect at once. Six frames add 0.1 s, so
    // amount ends at 10 * 0.6 = 6.
    a->Play("Ramp", 0.5f);
    EXPECT_FLOAT_EQ(a->GetNormalizedTime(), 0.5f);
    Frames(6);
    EXPECT_NEAR(ProbeOf(a)->amount, 6, 1e-3);

    // IsInTransition already holds right after the call, before a frame has run, and Play ends it
    // just as promptly.
    a->CrossFade("Other", 1);
    EXPECT_TRUE(a->IsInTransition());
    a->Play("Ramp");
    EXPECT_FALSE(a->IsInTransition());
    Frames(6);
    EXPECT_NEAR(ProbeOf(a)->amount, 1, 1e-3) << "Play without a time starts the state over";

    // A state that doesn't exist leaves the current one running, and the second call with the same
    // name logs nothing more.
    a->Play("Nowhere");
    a->Play("Nowhere");
    EXPECT_TRUE(a->IsInState("Ramp"));
    EXPECT_EQ(CountLogged("no state \"Nowhere\" in anim/two.controller.json"), 1);
}

// Both clips hold constant values, so anything between them comes from the fade.
TEST_F(Animators, CrossFadeBlendsFromTheCurrentPose) {
    Write("a.clip.json", R"({"curves": [
        {"component": "AnimProbe", "field": "amount", "keys": [[0, 0]]},
        {"component": "AnimProbe", "field": "tint", "keys": [[0, [1, 1, 1, 1]]]},
        {"component": "AnimProbe", "field": "flag", "keys": [[0, false]]}]})");
    Write("b.clip.json", R"({"curves": [
        {"component": "AnimProbe", "field": "amount", "keys": [[0, 10]]},
        {"component": "AnimProbe", "field": "tint", "keys": [[0, [0, 0, 0, 0]]]},
        {"component": "AnimProbe", "field": "flag", "keys": [[0, true]]}]})");
    Write("fade.controller.json", R"({"parameters": [{"name": "bB"}],
        "layers": [{"states": [{"name": "A", "clip": "anim/a.clip.json"}, {"name": "B", "clip": "anim/b.clip.json"}],
          "transitions": [{"from": "A", "to": "B", "duration": 0.5, "conditions": [{"param": "bB"}]}]}]})");
    Animator* a = Spawn("fade.controller.json");
    AnimProbe* p = ProbeOf(a);
    // Writes A's pose once, so the fade has a known pose to start from.
    Frames(1);

    a->CrossFade("B", 0.5f);
    EXPECT_TRUE(a->IsInState("B")) << "the state switches at once";
    // 15 frames are 0.25 s, half of the fade: amount is halfway from 0 to 10, and the colour parts
    // are halfway from 1 to 0.
    Frames(15);
    EXPECT_NEAR(p->amount, 5, 1e-3);
    EXPECT_NEAR(p->tint.g, 0.5f, 1e-3);
    EXPECT_NEAR(p->tint.a, 0.5f, 1e-3);
    EXPECT_FALSE(p->flag) << "flags switch at the end of the fade";
    EXPECT_TRUE(a->IsInTransition());

    // This fade starts from amount 5. Halfway to 0 that gives 2.5; starting from B's full 10 it
    // would give 5.
    a->CrossFade("A", 0.5f);  // from the half-way pose, not from B's
    Frames(15);
    EXPECT_NEAR(p->amount, 2.5f, 1e-3);
    Frames(15);
    EXPECT_NEAR(p->amount, 0, 1e-5);
    EXPECT_FALSE(a->IsInTransition());

    a->SetBool("bB", true);  // a transition with a duration fades the same way
    // The extra frame is the one that takes the transition; the fade begins to advance on the
    // frame after it. The CrossFade calls above needed no such frame.
    Frames(1 + 15);
    EXPECT_NEAR(p->amount, 5, 1e-3);
    Frames(15);
    EXPECT_NEAR(p->amount, 10, 1e-5);
    EXPECT_TRUE(p->flag);
}

// Both layers write amount on the rig. Top begins in Empty, which has no clip and writes nothing,
// so Base shows through until High is played.
TEST_F(Animators, LaterLayersWriteLastAndPlayFindsTheLayerOfAState) {
    Write("low.clip.json", R"({"curves": [{"component": "AnimProbe", "field": "amount", "keys": [[0, 1]]},
                                          {"path": "Part", "component": "AnimProbe", "field": "amount", "keys": [[0, 1]]}]})");
    Write("high.clip.json", R"({"curves": [{"component": "AnimProbe", "field": "amount", "keys": [[0, 2]]}]})");
    Write("layers.controller.json", R"({"layers": [
        {"name": "Base", "states": [{"name": "Low", "clip": "anim/low.clip.json"}]},
        {"name": "Top", "states": [{"name": "Empty"}, {"name": "High", "clip": "anim/high.clip.json"}]}]})");
    Animator* a = Spawn("layers.controller.json");
    Frames(1);
    EXPECT_FLOAT_EQ(ProbeOf(a)->amount, 1);
    // No layer is given, so the animator finds the one that has a state called High. Base carries
    // on in Low.
    a->Play("High");
    Frames(1);
    EXPECT_FLOAT_EQ(ProbeOf(a)->amount, 2);
    // High has no curve for Part, so the value written by Base stays there.
    EXPECT_FLOAT_EQ(ProbeOf(a, "Part")->amount, 1);
    EXPECT_EQ(a->GetCurrentStateName(0), "Low");
    EXPECT_EQ(a->GetCurrentStateName(1), "High");
}

// ---- time -------------------------------------------------------------------------------

TEST_F(Animators, UnscaledModeAdvancesWhileTheGameIsPaused) {
    Write("ramp.clip.json", R"({"length": 1, "curves": [{"component": "AnimProbe", "field": "amount", "keys": [[0, 0], [1, 10]]}]})");
    Solo("ramp.controller.json", "ramp.clip.json");
    Animator* game = Spawn("ramp.controller.json", "Game");
    Animator* popup = Spawn("ramp.controller.json", "PopUp", AnimatorUpdateMode::UnscaledTime);
    // Stops scaled time for both animators. The one in unscaled mode goes on, as a pop-up over a
    // paused game would need.
    Time::timeScale = 0;
    Frames(30);
    EXPECT_FLOAT_EQ(ProbeOf(game)->amount, 0);
    EXPECT_FLOAT_EQ(game->GetNormalizedTime(), 0);
    EXPECT_NEAR(ProbeOf(popup)->amount, 5, 1e-3);

    Time::timeScale = 1;
    game->speed = 2;
    // The game animator is still at 0, so 15 frames at double speed make 0.5 s of state time and
    // amount 5.
    Frames(15);
    EXPECT_NEAR(ProbeOf(game)->amount, 5, 1e-3) << "speed multiplies the state time";
}

TEST_F(Animators, ReEnablingRestartsAtTheDefaultStateUnlessTold) {
    Write("ramp.clip.json", R"({"length": 1, "curves": [{"component": "AnimProbe", "field": "amount", "keys": [[0, 0], [1, 10]]}]})");
    Write("ab.controller.json", R"({"parameters": [{"name": "bGo"}],
        "layers": [{"states": [{"name": "A", "clip": "anim/ramp.clip.json"}, {"name": "B", "clip": "anim/ramp.clip.json"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "bGo"}]}]}]})");
    // By default, switching the object off and on starts the animator afresh, with both its state
    // and its parameters. With keepStateOnDisable both survive.
    for (bool keep : {false, true}) {
        Animator* a = Spawn("ab.controller.json", keep ? "Keeper" : "Rig");
        a->keepStateOnDisable = keep;
        a->SetBool("bGo", true);
        // The first frame takes the transition into B, and the other six run it for 0.1 s.
        Frames(7);  // B, 0.1 s in
        float before = a->GetNormalizedTime();
        a->gameObject()->SetActive(false);
        Frames(30);
        EXPECT_FLOAT_EQ(a->GetNormalizedTime(), before) << "an inactive object's animator does not advance";
        a->gameObject()->SetActive(true);
        // Checked before another frame runs, so what counts here is the restart itself and not a
        // transition taken after it.
        EXPECT_EQ(a->IsInState("B"), keep) << "keep=" << keep;
        EXPECT_EQ(a->GetBool("bGo"), keep) << "keep=" << keep;
    }
}

TEST_F(Animators, AStartStateOtherThanTheControllersDefault) {
    Write("ab.controller.json", R"({"layers": [{"default": "A", "states": [{"name": "A"}, {"name": "B"}]}]})");
    Animator* a = Spawn("ab.controller.json");
    a->defaultState = "B";
    // The start state was changed after the rig had woken, so the animator has to be switched off
    // and on to begin there.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->IsInState("B"));
}

// ---- events -----------------------------------------------------------------------------

TEST_F(Animators, EventsFireOnceEachInOrderWhateverTheFrameLength) {
    // Two events share 0.25 s to check their order, and the others sit on the clip's first and
    // last moment, where one is easily lost or fired twice.
    Write("ev.clip.json", R"({"length": 0.5, "events": [
        {"time": 0, "function": "Mark", "string": "start"}, {"time": 0.25, "function": "Mark", "string": "mid1"},
        {"time": 0.25, "function": "Mark", "string": "mid2"}, {"time": 0.5, "function": "Mark", "string": "end"}]})");
    Solo("ev.controller.json", "ev.clip.json");
    // Short frames, frames that land exactly on the event times, and one frame longer than the
    // whole clip. Each run goes on past the end of the clip to show that nothing fires again.
    struct {
        float dt;
        int frames;
    } steps[] = {{1 / 60.f, 60}, {0.25f, 4}, {2.0f, 2}};
    for (auto& s : steps) {
        Events().clear();
        Animator* a = Spawn("ev.controller.json", "Rig" + std::to_string(s.frames));
        Strings firstFrame;  // the frame each event fired on
        for (int f = 1; f <= s.frames; ++f) {
            size_t before = Events().size();
            Frames(1, s.dt);
            // Whatever was added to the list during this frame gets the frame's number, as in
            // "mid1@15".
            for (size_t i = before; i < Events().size(); ++i) firstFrame.push_back(Events()[i] + "@" + std::to_string(f));
        }
        if (s.frames == 60) {
            // The first frame covers time 0 up to 1/60 s, so an event at 0.25 s falls in frame 15
            // and one at 0.5 s in frame 30.
            EXPECT_EQ(firstFrame, (Strings{"start@1", "mid1@15", "mid2@15", "end@30"}));
        } else {
            EXPECT_EQ(Events(), (Strings{"start", "mid1", "mid2", "end"})) << "dt=" << s.dt;
        }
        // Otherwise this rig would go on running, and could go on marking, during the next pass.
        a->gameObject()->SetActive(false);
    }
}

TEST_F(Animators, LoopingEventsFireForEveryCycleALongFrameCrosses) {
    Write("loop.clip.json", R"({"length": 0.5, "loop": true, "events": [
        {"time": 0, "function": "Mark", "string": "a"}, {"time": 0.25, "function": "Mark", "string": "b"}]})");
    Solo("loop.controller.json", "loop.clip.json");
    Spawn("loop.controller.json");
    // With cycles starting at 0, 0.5 and 1 s, a frame of 1.2 s crosses a at 0, 0.5 and 1 and b at
    // 0.25 and 0.75. The next b is due at 1.25 s.
    Frames(1, 1.2f);
    EXPECT_EQ(Events(), (Strings{"a", "b", "a", "b", "a"}));
    // Stops just short of that b, so nothing may fire.
    Frames(1, 0.04f);  // 1.24 s
    EXPECT_EQ(Events().size(), 5u);
    Frames(1, 0.26f);  // 1.5 s: b of the third cycle, then the fourth starts
    EXPECT_EQ(Events(), (Strings{"a", "b", "a", "b", "a", "b", "a"}));
}

// Jumping out of X in the middle of a frame drops the rest of X's events, even the one at the same
// 0.1 s. What is left of the frame isn't spent on Y, whose own start event comes with the next
// frame.
TEST_F(Animators, AnEventThatChangesStateCutsTheFrameShort) {
    Write("x.clip.json", R"({"length": 1, "events": [
        {"time": 0, "function": "Mark", "string": "x-start"}, {"time": 0.1, "function": "JumpTo", "string": "Y"},
        {"time": 0.1, "function": "Mark", "string": "x-late"}, {"time": 0.5, "function": "Mark", "string": "x-never"}]})");
    Write("y.clip.json", R"({"length": 1, "events": [{"time": 0, "function": "Mark", "string": "y-start"}]})");
    Write("xy.controller.json", R"({"layers": [{"states": [{"name": "X", "clip": "anim/x.clip.json"},
                                                            {"name": "Y", "clip": "anim/y.clip.json"}]}]})");
    Animator* a = Spawn("xy.controller.json");
    // A single frame long enough to cross all of X's events.
    Frames(1, 1.0f);
    EXPECT_EQ(Events(), (Strings{"x-start", "jump Y"}));
    EXPECT_TRUE(a->IsInState("Y"));
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"x-start", "jump Y", "y-start"}));

    Events().clear();
    // Entering a state doesn't fire its first event; that happens when the state advances. Y is
    // left before that, so just X marks its start.
    a->Play("Y");
    a->Play("X");  // Y was entered and left before it advanced: it fires nothing
    Frames(1);
    EXPECT_EQ(Events(), Strings{"x-start"});
}

TEST_F(Animators, AnEventThatSwitchesTheAnimatorOffStopsIt) {
    // Covers both ways of stopping from inside an event: disabling the component and deactivating
    // its object.
    for (const char* stop : {"StopAnimator", "HideSelf"}) {
        Events().clear();
        Write("z.clip.json", R"({"length": 1, "events": [
            {"time": 0, "function": "Mark", "string": "z0"}, {"time": 0.2, "function": ")" + std::string(stop) + R"("},
            {"time": 0.2, "function": "Mark", "string": "z-after"}]})");
        Solo("z.controller.json", "z.clip.json");
        // The clip's text differs from pass to pass under the same name, so the shared copy has to
        // be dropped.
        AnimationLibrary::Clear();
        Animator* a = Spawn("z.controller.json", stop);
        // The frame reaches past 0.2 s. The stopping event comes first in the file, so z-after,
        // due at the same time, must not fire any more.
        Frames(1, 0.5f);
        EXPECT_EQ(Events(), Strings{"z0"}) << stop;
        EXPECT_FALSE(a->isActiveAndEnabled());
        Frames(10);
        // Undoes either way of stopping; for each pass one of the two calls changes nothing.
        a->SetEnabled(true);
        a->gameObject()->SetActive(true);
        Frames(1);
        // The second z0 is the event at time 0 firing again after the restart. One short frame
        // doesn't get as far as 0.2 s, so the animator isn't stopped again.
        EXPECT_EQ(Events(), (Strings{"z0", "z0"})) << stop << ": restarted at the default state";
        a->gameObject()->SetActive(false);
    }
}

TEST_F(Animators, AnEventWithoutReceiverWarnsOnceAndTheOthersStillFire) {
    Write("lost.clip.json", R"({"length": 0.5, "loop": true, "events": [
        {"time": 0, "function": "NoSuchOp"}, {"time": 0, "function": "Count"}]})");
    Solo("lost.controller.json", "lost.clip.json");
    Animator* a = Spawn("lost.controller.json");
    // Crosses the starts of three cycles, at 0, 0.5 and 1 s. Count runs three times, and the event
    // before it misses its receiver three times but is logged once.
    Frames(1, 1.2f);
    EXPECT_EQ(ProbeOf(a)->calls, 3);
    EXPECT_EQ(CountLogged("animation event NoSuchOp has no receiver"), 1);
}

}  // namespace
