/*
 * Moves an item with the finger and settles it on a target or sends it home. OnBeginDrag hangs it
 * under the holder, Update glides it after the finger, and TestTarget picks a target and starts
 * SnapToTarget. A mold finishes there; a pitcher goes on through its clip's events, which call
 * PitcherFillMold and then AnimationFinished. The flags bIskoriscen, bMovingBack and bOnTarget
 * refuse new touches, and the static OneItemEnabledNo, shared by all items, limits which item may
 * be picked up.
 */
#include "game/smoothie/DragItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundManager.h"
#include "game/smoothie/Tutorial.h"

using engine::Vec3;

ENGINE_REGISTER(DragItem)
void DragItem::Bind(engine::ClassBuilder<DragItem>& b) {
    ENGINE_FIELD(b, StartPosition);
    ENGINE_FIELD(b, bIskoriscen);
    ENGINE_FIELD(b, bDrag);
    ENGINE_STATIC(b, OneItemEnabledNo);
    ENGINE_FIELD(b, ItemNo);
    ENGINE_FIELD(b, diffPos);
    ENGINE_FIELD(b, testDistance);
    ENGINE_FIELD(b, animator);
    ENGINE_FIELD(b, animationType);
    ENGINE_FIELD(b, ParentOld);
    ENGINE_FIELD(b, DragItemParent);
    ENGINE_FIELD(b, TestPoint);
    ENGINE_FIELD(b, TargetPoint);
    ENGINE_FIELD(b, targetPointIndex);
    ENGINE_FIELD(b, bTestOnlyOnEndDrag);
    ENGINE_FIELD(b, Shadow);
    ENGINE_FIELD(b, bShowShadow);
    ENGINE_FIELD(b, bMovingBack);
    ENGINE_FIELD(b, bOnTarget);
    ENGINE_FIELD(b, appFoucs);
    ENGINE_METHOD(b, TestTarget);
    ENGINE_METHOD(b, StartMoveBack);
    ENGINE_METHOD(b, PitcherFillMold);
    ENGINE_METHOD(b, AnimationFinished);
    ENGINE_METHOD(b, PitcherStarFillingWaterToMold);
    ENGINE_METHOD(b, PitcherAnimEnd);
    ENGINE_METHOD(b, FirstRun);
    ENGINE_METHOD(b, SnapToTarget);
    ENGINE_METHOD(b, MoveBack);
    ENGINE_METHOD(b, HideShadow);
    ENGINE_METHOD(b, WPitcherFillMold);
}

// ---- helpers ------------------------------------------------------------------------------

// Depth is data only in this engine, so the finger's world point keeps z 0.
Vec3 DragItem::PointerWorld() { return Vec3(engine::Camera::ScreenToWorld(engine::Input::pointerPosition())); }

void DragItem::SendToCamera(const char* message, int arg) {
    if (engine::Camera* c = engine::Camera::main()) c->gameObject()->SendMessage(message, arg, false);
}

// The scene's tutorial pointer, if it has one, stops its hint.
void DragItem::StopTutorial() {
    if (Tutorial::Instance) Tutorial::Instance->StopTutorial();
}

void DragItem::SetShadowAlpha(float a) {
    // The clamp lets the fades overshoot: they may pass values below 0 or above 1.
    if (Shadow) Shadow->color = engine::Color(1, 1, 1, engine::Clamp01(a));
}

// ---- lifecycle ----------------------------------------------------------------------------

void DragItem::Start() { ENGINE_START_ROUTINE(FirstRun); }

engine::Routine DragItem::FirstRun() {
    co_await engine::WaitForSeconds(0.1f);
    if (engine::GameObject* holder = engine::GameObject::Find("ActiveItemHolder")) DragItemParent = holder->transform();
    StartPosition = transform()->position();
    ParentOld = transform()->parent();
    bIskoriscen = false;
    // A point set beforehand is kept; otherwise the child of that name is used. Without either,
    // TestTarget finds no target.
    if (!TestPoint) TestPoint = transform()->Find("TestPoint");
    if (!TestPoint) engine::LogError("DragItem on " + gameObject()->Path() + " has no TestPoint: it cannot be tested");
}

void DragItem::Update() {
    if (!bDrag) return;
    Vec3 pos = transform()->position();
    Vec3 target = PointerWorld() + diffPos;
    target.z = pos.z;
    // Covers a share of the remaining gap each frame, 20% at 0.02 s, so the item trails the finger
    // softly. The clamp keeps a frame longer than 0.1 s from overshooting.
    transform()->SetPosition(Vec3::Lerp(pos, target, engine::Clamp01(10 * engine::Time::deltaTime)));
}

void DragItem::OnApplicationFocus(bool focus) {
    // On return from the background an unfinished drag is given up and the item goes home; a used
    // item stays where it is.
    if (focus && !appFoucs && bDrag && !bIskoriscen) {
        bDrag = false;
        CancelInvoke("TestTarget");
        StartRoutine("MoveBack");
    }
    appFoucs = focus;
}

void DragItem::OnBeginDrag(engine::PointerEventData&) {
    // Refused touches leave the item's sequences alone: a glide or a pour
    // stopped half-way would never end.
    if (bIskoriscen || bMovingBack || bOnTarget) return;
    // A negative number lets any item move. With 1, an item numbered 2 is refused.
    if (OneItemEnabledNo >= 0 && OneItemEnabledNo != ItemNo) {
        bDrag = false;
        return;
    }
    // Starting again in mid-drag would record the item's current place as the one to return to.
    if (bDrag) return;
    StopAllRoutines();
    bDrag = true;
    StartPosition = transform()->position();
    // The grip offset: added to the finger's position in Update, it keeps the item from jumping to
    // centre itself under the finger.
    diffPos = StartPosition - PointerWorld();
    diffPos.z = 0;
    if (DragItemParent) {
        engine::Transform* parent = transform()->parent();
        // The holder moves before the item is hung under it; moved afterwards, it would carry the
        // item along.
        DragItemParent->SetPosition(parent ? parent->position() : Vec3{});
        transform()->SetParent(DragItemParent.Get(), true);
    }
    // Testing ten times a second lets the item snap while the finger is still down. Otherwise the
    // single test comes on release.
    if (!bTestOnlyOnEndDrag) InvokeRepeating("TestTarget", 0, 0.1f);
    if (IsPitcher()) {
        StopTutorial();
        StartRoutine("HideShadow");
    } else if (IsMold()) {
        StopTutorial();
    }
}

void DragItem::OnDrag(engine::PointerEventData&) {}

void DragItem::OnEndDrag(engine::PointerEventData&) {
    // After a snap during the drag, SnapToTarget has already cleared bDrag, so the later release
    // does not send the item home.
    if (!bDrag) return;
    bDrag = false;
    if (bTestOnlyOnEndDrag && !bIskoriscen) {
        TestTarget();
    } else {
        CancelInvoke("TestTarget");
        StartRoutine("MoveBack");
    }
}

// ---- operations ---------------------------------------------------------------------------

void DragItem::TestTarget() {
    if (bIskoriscen) return;
    engine::Transform* best = nullptr;
    int bestIndex = -1;
    if (TestPoint) {
        engine::Vec2 from = TestPoint->position().XY();
        // Starting from testDistance makes it the reach: with 1, targets at 0.8 and 0.6 yield the
        // second, and one at exactly 1 is out of range.
        float bestDistance = testDistance;
        for (size_t i = 0; i < TargetPoint.size(); ++i) {
            engine::Transform* t = TargetPoint[i].Get();
            if (!t) continue;
            float d = engine::Vec2::Distance(from, t->position().XY());
            if (d < bestDistance) {  // strictly closer: a tie keeps the earlier target
                bestDistance = d;
                best = t;
                bestIndex = static_cast<int>(i);
            }
        }
    }
    targetPointIndex = bestIndex;
    // With repeated tests a miss changes nothing and the drag goes on; with a single test on
    // release it sends the item home.
    if (best)
        ENGINE_START_ROUTINE(SnapToTarget, best);
    else if (bTestOnlyOnEndDrag)
        StartRoutine("MoveBack");
}

void DragItem::StartMoveBack() {
    CancelInvoke("TestTarget");
    StartRoutine("MoveBack");
}

void DragItem::PitcherFillMold() { StartRoutine("WPitcherFillMold"); }

void DragItem::AnimationFinished() {
    if (animationType != "PitcherFillMold") {
        if (bMovingBack) return;
        StopAllRoutines();
        StartRoutine("MoveBack");
        return;
    }
    // The slot is emptied, not erased, so the other targets keep their indexes. TestTarget skips
    // it from now on.
    if (ValidTargetIndex()) TargetPoint[static_cast<size_t>(targetPointIndex)] = nullptr;
    targetPointIndex = -1;
    int left = 0;
    for (const auto& t : TargetPoint)
        if (t) ++left;
    StopAllRoutines();
    // SnapToTarget leaves this set for a pitcher, so it is cleared here to make the item touchable
    // again.
    bOnTarget = false;
    // With three targets and one just filled, two are left: the pitcher returns and item number 1
    // may be dragged again. After the last one the camera is told to move on and the pitcher
    // counts as used.
    if (left > 0 || bMovingBack) {
        StartRoutine("MoveBack");
        OneItemEnabledNo = 1;
    } else {
        SendToCamera("NextPhase", 4);
        bIskoriscen = true;
    }
}

// ---- timed sequences ----------------------------------------------------------------------

engine::Routine DragItem::SnapToTarget(engine::Transform* targetArg) {
    // Held as a Ref because the routine outlives this call; the tests after each wait end the move
    // if the target has gone.
    engine::Ref<engine::Transform> target = targetArg;
    // The flags are set and the repeated test cancelled before the first wait, so no new touch or
    // second snap can slip in during it.
    OneItemEnabledNo = 0;
    bOnTarget = true;
    bDrag = false;
    CancelInvoke("TestTarget");
    co_await engine::WaitForEndOfFrame{};
    // With a fixed step of 0.02 s this is 0.06 per pass, so the glide takes about 17 passes, or
    // 0.34 s.
    const float step = 3 * engine::Time::fixedDeltaTime;
    if (IsPitcher()) {
        Vec3 from = transform()->position();
        for (float p = 0; p < 1;) {
            co_await engine::WaitForFixedUpdate{};
            if (!target) co_return;
            p += step;
            transform()->SetPosition(Vec3::Lerp(from, target->position(), engine::Clamp01(p)));
        }
        animator->SetEnabled(true);
        animator->Play("PitcherFillMold", 0);
        // These waits only time the water sound against the clip; the pour itself is driven by the
        // clip's events.
        co_await engine::WaitForSeconds(0.5f);
        if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->WaterSound.Get());
        co_await engine::WaitForSeconds(0.9f);
    } else if (IsMold()) {
        bIskoriscen = true;
        if (engine::GameObject* holder = engine::GameObject::Find("MoldHolder2")) gameObject()->SetParent(holder, true);
        // Read after the change of parent, since a local scale is relative to the parent.
        Vec3 fromPos = transform()->position(), fromScale = transform()->localScale;
        const Vec3 endScale{0.7f, 0.35f, 1};
        for (float p = 0; p < 1;) {
            co_await engine::WaitForFixedUpdate{};
            if (!target) co_return;
            p += step;
            float t = engine::Clamp01(p);
            transform()->SetPosition(Vec3::Lerp(fromPos, target->position(), t));
            transform()->localScale = Vec3::Lerp(fromScale, endScale, t);
        }
        co_await engine::WaitForSeconds(0.1f);
        SendToCamera("NextPhase", 5);
    }
    // A pitcher stays on its target until its animation ends.
    if (!IsPitcher()) bOnTarget = false;
}

engine::Routine DragItem::MoveBack() {
    // Several paths can ask for the return, so a second request during a glide is dropped.
    if (bMovingBack) co_return;
    bMovingBack = true;
    if (animationType == "PitcherFillMold" && Shadow) bShowShadow = true;
    co_await engine::WaitForEndOfFrame{};
    Vec3 from = transform()->position();
    const float step = 2 * engine::Time::fixedDeltaTime;
    for (float p = 0; p < 1;) {
        co_await engine::WaitForFixedUpdate{};
        p += step;
        transform()->SetPosition(Vec3::Lerp(from, StartPosition, engine::Clamp01(p)));
        // The shadow comes back over the last fifth of the way: at p = 0.9 its alpha is 0.5.
        if (bShowShadow && p > 0.8f) SetShadowAlpha((p - 0.8f) * 5);
    }
    transform()->SetParent(ParentOld.Get(), true);
    // Set once more after the change of parent, so the item ends exactly where the drag began.
    transform()->SetPosition(StartPosition);
    bMovingBack = false;
}

engine::Routine DragItem::HideShadow() {
    if (!Shadow) co_return;
    for (float a = 1; a > 0;) {
        // Fades out in about 0.1 s; the last step may fall below 0.
        a -= 10 * engine::Time::deltaTime;
        SetShadowAlpha(a);
        co_await engine::NextFrame{};
    }
}

engine::Routine DragItem::WPitcherFillMold() {
    if (!ValidTargetIndex()) co_return;
    engine::Transform* target = TargetPoint[static_cast<size_t>(targetPointIndex)].Get();
    if (!target || target->childCount() == 0) co_return;
    // The target's first child is taken as its filling, so the order of children under a target
    // matters.
    engine::Ref<engine::Transform> filling = target->GetChild(0);
    // Shrunk to nothing before it is switched on, so it does not appear at full size; it then
    // grows to scale 1 over one second.
    filling->localScale = Vec3{};
    filling->gameObject()->SetActive(true);
    for (float j = 0; j < 1;) {
        j += engine::Time::deltaTime;
        filling->localScale = Vec3::One() * std::min(j, 1.0f);
        co_await engine::NextFrame{};
        if (!filling) co_return;
    }
    filling->localScale = Vec3::One();
}
