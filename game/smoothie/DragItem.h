// An object the player picks up with a finger, carries over the scene and
// drops onto one of several target points.
//
// The item lives in the world (SpriteRenderer pictures in world units); its
// pictures take touches through a SpriteHitArea on the item or on a child.
// On a drop the test point (`TestPoint`) is compared with every target in the
// x-y plane: the nearest one strictly closer than `testDistance` wins, the
// earlier entry on a tie. On a hit the item snaps to it and then, by
// `animationType`:
//   "PitcherFillMold"  pours: `animator` plays its state "PitcherFillMold",
//                      whose events (relayed by AnimationEvents on the animated
//                      child) call PitcherFillMold() when the water starts and
//                      AnimationFinished() at the end; the target's first child
//                      (the filling) grows over a second; the pitcher goes
//                      back, or, after the last target, is used up and sends
//                      "NextPhase" 4 to the main camera's object;
//   "Mold"             shrinks into the target under "MoldHolder2", ends at
//                      local scale (0.7, 0.35, 1), is used up and sends
//                      "NextPhase" 5;
//   anything else      stays where it was dropped.
// On a miss the item glides back to where it was picked up (half a second of
// physics steps) and returns to its old parent.
//
// OneItemEnabledNo is shared by every item of the process and outlives
// scenes: -1 lets any item be dragged, 0 or more only the items whose ItemNo
// equals it. A snap sets it to 0, a pitcher that has moulds left sets it to 1.
//
// Timed sequences, started by name: "FirstRun", "SnapToTarget",
// "MoveBack", "HideShadow", "WPitcherFillMold". A new drag stops them all;
// a touch that cannot drag the item (used up, moving back, on a target, or
// another item's number enabled) stops nothing; "MoveBack" never runs twice
// at once. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventHandlers.h"

class DragItem : public engine::Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
    ENGINE_CLASS(DragItem, engine::Behaviour)
public:
    // ---- data (the public fields are set up in the scene) -----------------------------
    engine::Vec3 StartPosition;  // world position to return to: at the first run and every drag start
    bool bIskoriscen = false;    // used up: no more drags or tests
    bool bDrag = false;          // being dragged
    static inline int OneItemEnabledNo = -1;
    int ItemNo = 0;
    engine::Vec3 diffPos;        // grab offset between the item and the finger, z 0
    float testDistance = 1.5f;   // world units
    engine::Ref<engine::Animator> animator;
    std::string animationType;   // "PitcherFillMold", "Mold" or a plain item
    engine::Ref<engine::Transform> ParentOld;       // parent at the first run; the item goes back there
    engine::Ref<engine::Transform> DragItemParent;  // "ActiveItemHolder": the item's parent while dragged
    engine::Ref<engine::Transform> TestPoint;       // default: the child "TestPoint"
    std::vector<engine::Ref<engine::Transform>> TargetPoint;  // an empty entry is a used-up target
    int targetPointIndex = -1;   // the target being served
    bool bTestOnlyOnEndDrag = true;  // false: test every 0.1 s while dragging
    engine::Ref<engine::SpriteRenderer> Shadow;
    bool bShowShadow = false;    // fade the shadow back in at the end of a move back
    bool bMovingBack = false;
    // From the snap until the item leaves its target: gliding onto it, then,
    // for a pitcher, pouring until AnimationFinished sends it back.
    bool bOnTarget = false;
    bool appFoucs = true;        // focus state at the last focus change

    // ---- lifecycle and input ----------------------------------------------------------
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;  // nothing: Update follows the finger
    void OnEndDrag(engine::PointerEventData& e) override;

    // ---- operations -------------------------------------------------------------------
    // Looks for a target; by a repeating call while dragging or once at the drop.
    void TestTarget();
    void StartMoveBack();
    // The pouring animation has started pouring: grow the served target's filling.
    void PitcherFillMold();
    // The pouring animation (or another item's animation) has ended.
    void AnimationFinished();
    // The pouring clip's events, for an animator on the item's own object
    // (an animator on a child reaches the item through AnimationEvents).
    void PitcherStarFillingWaterToMold() { PitcherFillMold(); }
    void PitcherAnimEnd() { AnimationFinished(); }

    // ---- timed sequences --------------------------------------------------------------
    engine::Routine FirstRun();
    engine::Routine SnapToTarget(engine::Transform* target);
    engine::Routine MoveBack();
    engine::Routine HideShadow();
    engine::Routine WPitcherFillMold();

private:
    bool IsPitcher() const { return animationType == "PitcherFillMold" && animator; }
    bool IsMold() const { return animationType == "Mold"; }
    bool ValidTargetIndex() const {
        return targetPointIndex >= 0 && targetPointIndex < static_cast<int>(TargetPoint.size());
    }
    void SetShadowAlpha(float a);
    static engine::Vec3 PointerWorld();
    static void SendToCamera(const char* message, int arg);
    static void StopTutorial();
};
