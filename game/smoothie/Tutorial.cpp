/*
 * Moves a pointing hand through timed hint sequences written as coroutines. The ShowPointerAnd…
 * methods go through BeginHint, which records the phase and clears away the previous hint and its
 * timer; the started sequence then checks its spots, awaits Opening, calls Present and animates
 * the hand. A sequence that reaches its end notes its kind in lastTutorial and starts the repeat
 * timer, whose ticks later start the same kind again. The shared bActive flag goes up in Present
 * and comes down when the hint ends or is stopped, and both SwitchState and Opening decide by it.
 */
#include "game/smoothie/Tutorial.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

ENGINE_REGISTER(Tutorial)
void Tutorial::Bind(engine::ClassBuilder<Tutorial>& b) {
    ENGINE_FIELD(b, animTutorial);
    ENGINE_FIELD(b, animTutorialHolder);
    ENGINE_FIELD(b, phase);
    ENGINE_FIELD(b, tutStartPos);
    ENGINE_FIELD(b, tutEndPos);
    ENGINE_FIELD(b, bActive);
    ENGINE_FIELD(b, repeatTime);
    ENGINE_FIELD(b, lefttTimeToRepeat);
    ENGINE_FIELD(b, lastTutorial);
    ENGINE_FIELD(b, RepStartPosition);
    ENGINE_METHOD(b, ShowTutorial);
    ENGINE_METHOD(b, StopTutorial);
    ENGINE_METHOD(b, SwitchState);
    // The method is overloaded, so the member pointer type picks the version without a delay; the
    // bare name would be ambiguous.
    ENGINE_METHOD_AS(b, ShowPointerAndTapOnPosition, void (Tutorial::*)(int));
    ENGINE_METHOD_AS(b, ShowPointerAndMoveToPosition, void (Tutorial::*)(int));
    ENGINE_METHOD(b, RepeatTutorial);
    ENGINE_METHOD(b, ShowPointer);
    ENGINE_METHOD(b, HidePointer);
    ENGINE_METHOD(b, PauseTutorial);
    ENGINE_METHOD(b, CShowPointerAndTapOnPosition);
    ENGINE_METHOD(b, CShowPointerAndMoveToPosition);
}

namespace {

constexpr float kFade = 0.05f;        // cross-fade of every state change
// Serves both as the timer's period and as the amount a tick adds to lefttTimeToRepeat, which is
// what makes that field count in seconds.
constexpr float kTick = 0.5f;         // the repeat timer's period
// One way takes 1 / 1.3, about 0.77 s, however far apart the two spots are.
constexpr float kMoveSpeed = 1.3f;    // share of a move per second of physics steps

// Answers null for a phase outside the list, such as the initial -1, so callers need only one test
// for both a bad phase and an empty entry.
engine::Transform* SpotAt(const std::vector<engine::Ref<engine::Transform>>& spots, int phase) {
    if (phase < 0 || phase >= static_cast<int>(spots.size())) return nullptr;
    return spots[static_cast<size_t>(phase)].Get();
}

}  // namespace

void Tutorial::Awake() { Instance = this; }

engine::Transform* Tutorial::Hand() const { return animTutorial ? animTutorial->transform() : nullptr; }
engine::Transform* Tutorial::StartSpot() const { return SpotAt(tutStartPos, phase); }
engine::Transform* Tutorial::EndSpot() const { return SpotAt(tutEndPos, phase); }

void Tutorial::PlaceHand(engine::Vec3 position) {
    if (engine::Transform* hand = Hand()) hand->SetPosition(position);
}

// ---- entry points -----------------------------------------------------------------------

void Tutorial::ShowTutorial(int _phase) {
    const std::string scene = engine::SceneManager::ActiveSceneName();
    if (scene != "CupDecoration" && scene != "MixSmoothie") return;
    if (_phase == 0) ShowPointerAndTapOnPosition(0, 0);
}

// lefttTimeToRepeat is left as it is, so a later hint's pause goes on from the count reached here.
void Tutorial::StopTutorial() {
    CancelInvoke("RepeatTutorial");
    lastTutorial.clear();
    StopHints();
    HidePointer();
    bActive = false;
}

// While a hint is displayed its repeat timer is already cancelled by BeginHint, and the sequence
// stopped here is what would have started it again. A hint hidden this way therefore does not
// return by itself; the next call shows it again, through ShowTutorial and its limits on scene and
// phase.
void Tutorial::SwitchState() {
    if (!bActive) {
        ShowTutorial(phase);
        return;
    }
    StopHints();
    HidePointer();
    bActive = false;
}

void Tutorial::PauseTutorial(std::string /*state*/) {}

// ---- starting hints ---------------------------------------------------------------------

// The hint sequences are the only routines this component runs.
void Tutorial::StopHints() { StopAllRoutines(); }

// The phase must be set before the sequence starts, because StartSpot and EndSpot look it up
// there. Cancelling the timer keeps a tick of the old hint from cutting into the new one, and
// keeps timers from piling up. bActive is deliberately not touched: Opening reads it to learn that
// a hint was cut short.
void Tutorial::BeginHint(int tutorialPhase) {
    phase = tutorialPhase;
    StopHints();
    CancelInvoke("RepeatTutorial");
    lastTutorial.clear();
}

void Tutorial::ShowPointerAndTapOnPosition(int tutorialPhase) { ShowPointerAndTapOnPosition(tutorialPhase, 0); }

void Tutorial::ShowPointerAndTapOnPosition(int tutorialPhase, float delay) {
    BeginHint(tutorialPhase);
    ENGINE_START_ROUTINE(CShowPointerAndTapOnPosition, delay);
}

void Tutorial::ShowPointerAndMoveToPosition(int tutorialPhase) { ShowPointerAndMoveToPosition(tutorialPhase, 0); }

void Tutorial::ShowPointerAndMoveToPosition(int tutorialPhase, float delay) {
    BeginHint(tutorialPhase);
    ENGINE_START_ROUTINE(CShowPointerAndMoveToPosition, delay);
}

void Tutorial::ShowPointerAndMoveRepeating(int tutorialPhase, float dly) {
    // Uses the argument, not StartSpot, since the phase field still holds the previous hint's
    // value until BeginHint runs. The zero vector for a missing spot is not shown: HasSpots ends
    // the sequence first.
    engine::Transform* start = SpotAt(tutStartPos, tutorialPhase);
    ShowPointerAndMoveRepeating(tutorialPhase, start ? start->position() : engine::Vec3{}, dly);
}

void Tutorial::ShowPointerAndMoveRepeating(int tutorialPhase, engine::Vec3 StartPosition, float dly) {
    BeginHint(tutorialPhase);
    ENGINE_START_ROUTINE(CShowPointerAndMoveRepeating, StartPosition, dly);
}

// ---- repeat timer -----------------------------------------------------------------------

void Tutorial::StartRepeatTimer() { InvokeRepeating("RepeatTutorial", kTick, kTick); }

void Tutorial::RepeatTutorial() {
    if (lefttTimeToRepeat < repeatTime) {
        lefttTimeToRepeat += kTick;
        return;
    }
    lefttTimeToRepeat = 0;
    // The started hint clears lastTutorial and cancels this timer through BeginHint; its own
    // sequence sets both up again when it ends.
    if (lastTutorial == "MoveToPosition")
        ShowPointerAndMoveToPosition(phase);
    else if (lastTutorial == "TapOnPosition")
        ShowPointerAndTapOnPosition(phase);
    else if (lastTutorial == "MoveRepeating")
        ShowPointerAndMoveRepeating(phase, RepStartPosition, 0);
}

// ---- the hand ---------------------------------------------------------------------------

void Tutorial::ShowPointer() {
    if (animTutorialHolder) animTutorialHolder->CrossFade("ShowTutorial", kFade);
}

void Tutorial::HidePointer() {
    if (!animTutorialHolder) return;
    auto* group = animTutorialHolder->gameObject()->GetComponent<engine::CanvasGroup>();
    // A hand that is already faded out must not play the fade again. Without a CanvasGroup the
    // visibility is unknown, so the fade is played anyway.
    if (group && group->alpha <= 0.05f) return;
    animTutorialHolder->CrossFade("HideTutorial", kFade);
}

// ---- hint sequences ---------------------------------------------------------------------

// Steps 1-3 of every hint; the caller then shows the hand where it should start.
engine::Routine Tutorial::Opening(float delay) {
    // Still true only when the new hint interrupted a displayed one. The old hand then gets a
    // moment to fade before its animation is reset and Present moves it.
    if (bActive) {
        HidePointer();
        co_await engine::WaitForSeconds(0.1f);
    }
    co_await engine::WaitForSeconds(0.1f);
    if (animTutorial) animTutorial->Play("default");
    if (delay > 0) co_await engine::WaitForSeconds(delay);
}

void Tutorial::Present(engine::Vec3 startPosition) {
    if (engine::Transform* hand = Hand()) {
        // Scale and position are set before ShowPointer, so the hand does not appear at the
        // previous hint's place.
        if (engine::Transform* start = StartSpot()) hand->localScale = start->localScale;
        hand->SetPosition(startPosition);
    }
    bActive = true;
    ShowPointer();
}

// Both spots are read at every step of a move, so the hand follows a spot that moves.
bool Tutorial::SpotPositions(engine::Vec3& start, engine::Vec3& end) const {
    engine::Transform* s = StartSpot();
    engine::Transform* e = EndSpot();
    if (!s || !e) return false;
    start = s->position();
    end = e->position();
    return true;
}

bool Tutorial::HasSpots(bool needEnd) const {
    if (Hand() && StartSpot() && (!needEnd || EndSpot())) return true;
    engine::LogWarning("Tutorial on " + gameObject()->Path() + ": no hand or no hint spots for phase " +
                       std::to_string(phase));
    return false;
}

// Without a delay or an interrupted hint, the sequence lasts about 0.1 + 0.8 + 1 + 0.2 = 2.1 s
// before the repeat timer starts.
engine::Routine Tutorial::CShowPointerAndTapOnPosition(float delay) {
    if (!HasSpots(false)) co_return;
    engine::Routine opening = Opening(delay);
    co_await opening;
    // Looked up again after the waits in Opening, during which the spot may have gone.
    engine::Transform* start = StartSpot();
    if (!start) co_return;
    Present(start->position());
    co_await engine::WaitForSeconds(0.8f);

    if (animTutorial) animTutorial->CrossFade("pointerTap", kFade);
    co_await engine::WaitForSeconds(1);

    HidePointer();
    co_await engine::WaitForSeconds(0.2f);

    bActive = false;
    lastTutorial = "TapOnPosition";
    StartRepeatTimer();
}

engine::Routine Tutorial::CShowPointerAndMoveToPosition(float delay) {
    if (!HasSpots(true)) co_return;
    engine::Routine opening = Opening(delay);
    co_await opening;
    engine::Vec3 from, to;
    if (!SpotPositions(from, to)) co_return;
    Present(from);
    co_await engine::WaitForSeconds(0.2f);

    if (animTutorial) animTutorial->CrossFade("pointerDown", kFade);
    co_await engine::WaitForSeconds(1);

    // With a physics step of 0.02 s, for example, step is 0.026 and t passes 1 at the 39th step
    // with 1.014; the cap at 1 then puts the hand exactly on the end spot.
    const float step = kMoveSpeed * engine::Time::fixedDeltaTime;
    for (float t = 0; t < 1;) {
        co_await engine::WaitForFixedUpdate();
        if (!SpotPositions(from, to)) co_return;
        t += step;
        PlaceHand(engine::Vec3::Lerp(from, to, std::min(t, 1.0f)));
    }
    if (!SpotPositions(from, to)) co_return;
    PlaceHand(to);
    co_await engine::WaitForSeconds(0.3f);

    HidePointer();
    co_await engine::WaitForSeconds(0.2f);

    bActive = false;
    lastTutorial = "MoveToPosition";
    StartRepeatTimer();
}

engine::Routine Tutorial::CShowPointerAndMoveRepeating(engine::Vec3 StartPosition, float delay) {
    if (!HasSpots(true)) co_return;
    engine::Routine opening = Opening(delay);
    co_await opening;
    Present(StartPosition);
    co_await engine::WaitForSeconds(0.2f);

    if (animTutorial) animTutorial->CrossFade("pointerDown", kFade);
    co_await engine::WaitForSeconds(1);

    // Two cycles: out to the end spot, back to the start spot. The first one
    // leaves from StartPosition, the second from the start spot.
    const float step = kMoveSpeed * engine::Time::fixedDeltaTime;
    engine::Vec3 start, end;
    for (int cycle = 0; cycle < 2; ++cycle) {
        float t = 0;
        while (t < 1) {
            co_await engine::WaitForFixedUpdate();
            if (!SpotPositions(start, end)) co_return;
            t += step;
            PlaceHand(engine::Vec3::Lerp(cycle == 0 ? StartPosition : start, end, std::min(t, 1.0f)));
        }
        if (!SpotPositions(start, end)) co_return;
        PlaceHand(end);
        while (t > 0) {
            co_await engine::WaitForFixedUpdate();
            if (!SpotPositions(start, end)) co_return;
            // t comes in at or just above 1 and counts down by the same step, so the way back
            // takes about as long as the way out. The floor at 0 ends it exactly on the start
            // spot.
            t -= step;
            PlaceHand(engine::Vec3::Lerp(start, end, std::max(t, 0.0f)));
        }
    }
    co_await engine::WaitForSeconds(0.3f);

    HidePointer();
    co_await engine::WaitForSeconds(0.2f);

    bActive = false;
    lastTutorial = "MoveRepeating";
    // Kept so that RepeatTutorial can leave from the same world position, which need not be the
    // phase's start spot. Unlike the spots, it is not read again if something moves.
    RepStartPosition = StartPosition;
    StartRepeatTimer();
}
