// The tutorial pointer: an animated hand that shows the next gesture (a tap on
// a spot, a move from one spot to another, a back-and-forth drag). A hint runs
// as one timed sequence, then a repeat timer brings it back after a pause
// until StopTutorial. One per scene that shows hints (templates/TutorialHand);
// scene controllers reach it through Tutorial::Instance.
//
// The scene sets, per phase i, the spots tutStartPos[i] and tutEndPos[i]:
// empty UI objects under the same canvas as the hand. A hint gives the hand the
// start spot's local scale and places its pivot (the fingertip) on the spots'
// world positions, read again at every step, so a spot that moves is followed.
//
// Only one hint sequence runs at a time: every start stops the running one and
// cancels the repeat timer first.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class Tutorial : public engine::Behaviour {
    ENGINE_CLASS(Tutorial, engine::Behaviour)
public:
    static inline engine::Ref<Tutorial> Instance;

    // The hand (the object placed and scaled): "default", "pointerDown", "pointerTap".
    engine::Ref<engine::Animator> animTutorial;
    // The hand's holder: "ShowTutorial", "HideTutorial"; its CanvasGroup's alpha
    // tells whether the hand is visible.
    engine::Ref<engine::Animator> animTutorialHolder;
    int phase = -1;
    std::vector<engine::Ref<engine::Transform>> tutStartPos;
    std::vector<engine::Ref<engine::Transform>> tutEndPos;
    bool bActive = false;          // a hint is being displayed
    float repeatTime = 3;          // pause counted before a hint repeats
    float lefttTimeToRepeat = 0;   // pause counted so far; reset only when a repeat fires
    // "TapOnPosition", "MoveToPosition", "MoveRepeating" or empty.
    std::string lastTutorial;
    engine::Vec3 RepStartPosition;  // where the last back-and-forth hint started

    void Awake() override;

    // Scene entry point: in "MixSmoothie" or "CupDecoration" with phase 0,
    // the tap hint of phase 0; anything else does nothing.
    void ShowTutorial(int _phase);
    // Back to idle: no timer, no sequence, the hand hidden.
    void StopTutorial();
    // Hides a displayed hint (the repeat timer stays), else ShowTutorial(phase).
    void SwitchState();

    void ShowPointerAndTapOnPosition(int tutorialPhase);
    void ShowPointerAndTapOnPosition(int tutorialPhase, float delay);
    void ShowPointerAndMoveToPosition(int tutorialPhase);
    void ShowPointerAndMoveToPosition(int tutorialPhase, float delay);
    // From the phase's start spot, or from a given world position.
    void ShowPointerAndMoveRepeating(int tutorialPhase, float dly);
    void ShowPointerAndMoveRepeating(int tutorialPhase, engine::Vec3 StartPosition, float dly);

    // The repeat timer's tick, every 0.5 s from 0.5 s after a hint ends.
    void RepeatTutorial();
    void ShowPointer();
    // Fades the hand out unless it is already hidden (holder alpha 0.05 or less).
    void HidePointer();
    void PauseTutorial(std::string state);

    engine::Routine CShowPointerAndTapOnPosition(float delay);
    engine::Routine CShowPointerAndMoveToPosition(float delay);
    engine::Routine CShowPointerAndMoveRepeating(engine::Vec3 StartPosition, float delay);

private:
    // What every hint start does before its sequence.
    void BeginHint(int tutorialPhase);
    void StopHints();
    void StartRepeatTimer();
    engine::Routine Opening(float delay);
    void Present(engine::Vec3 startPosition);
    // Writes a warning and answers false when the hint has nothing to show.
    bool HasSpots(bool needEnd) const;
    // The spots' world positions now; false when one is missing.
    bool SpotPositions(engine::Vec3& start, engine::Vec3& end) const;
    engine::Transform* Hand() const;
    engine::Transform* StartSpot() const;
    engine::Transform* EndSpot() const;
    void PlaceHand(engine::Vec3 position);
};
