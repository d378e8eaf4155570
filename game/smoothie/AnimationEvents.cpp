/*
 * Receives events by method name and passes them on to the level transition, the object
 * "MainCamera", the parent object or the sound manager. It keeps no state. Many receivers are
 * addressed by strings, so renaming a method on their side breaks the link without a compile
 * error.
 */
#include "game/smoothie/AnimationEvents.h"

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/shell/LevelTransition.h"

ENGINE_REGISTER(AnimationEvents)
void AnimationEvents::Bind(engine::ClassBuilder<AnimationEvents>& b) {
    ENGINE_METHOD(b, AnimEventHideSceneAnimStarted);
    ENGINE_METHOD(b, AnimEventShowSceneAnimFinished);
    ENGINE_METHOD(b, CleaningAnimationFinished);
    ENGINE_METHOD(b, StartParticles);
    ENGINE_METHOD(b, SelectFlavorBGZoomInFinished);
    ENGINE_METHOD(b, SelectFlavorBGZoomOutFinished);
    ENGINE_METHOD(b, FlavorContainerStartFilling);
    ENGINE_METHOD(b, FlavorContainerEndFilling);
    ENGINE_METHOD(b, FlavorContainerOpened);
    ENGINE_METHOD(b, FillSlushFlavorFinished);
    ENGINE_METHOD(b, PitcherStarFillingWaterToMold);
    ENGINE_METHOD(b, PitcherFinishFillingWaterToMold);
    ENGINE_METHOD(b, PitcherAnimEnd);
}

void AnimationEvents::ToCamera(const char* message) {
    if (engine::GameObject* camera = engine::GameObject::Find("MainCamera")) camera->SendMessage(message);
}

void AnimationEvents::CallDragItem(const char* operation) {
    engine::GameObject* parent = gameObject()->parent();
    if (!parent) return;
    // Both the class and the operation are looked up by name, so the operation must be one that
    // DragItem registers in its Bind.
    if (engine::Component* item = parent->GetComponentByClass("DragItem")) item->CallMethod(operation);
}

void AnimationEvents::AnimEventHideSceneAnimStarted() {
    if (LevelTransition::Instance) LevelTransition::Instance->AnimEventHideSceneAnimStarted();
}

void AnimationEvents::AnimEventShowSceneAnimFinished() {
    if (LevelTransition::Instance) LevelTransition::Instance->AnimEventShowSceneAnimFinished();
}

void AnimationEvents::CleaningAnimationFinished() {
    // The message goes one level up, so its handler belongs on the parent, not on the animated
    // object.
    if (engine::GameObject* parent = gameObject()->parent()) parent->SendMessage("CleaningAnimationFinished", {}, false);
}

void AnimationEvents::StartParticles() {
    if (auto* ps = gameObject()->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
}

// The two zoom events differ: the end of the zoom in is sent on as the order to fill, the end of
// the zoom out under its own name.
void AnimationEvents::SelectFlavorBGZoomInFinished() { ToCamera("FillSlushContainer"); }
void AnimationEvents::SelectFlavorBGZoomOutFinished() { ToCamera("SelectFlavorBGZoomOutFinished"); }

void AnimationEvents::FlavorContainerStartFilling() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->FillFlavor.Get());
}

void AnimationEvents::FlavorContainerEndFilling() {
    // Stops the sound that FlavorContainerStartFilling began, so a clip needs to raise the two
    // events as a pair.
    if (SoundManager* sm = SoundManager::Instance()) sm->Stop_Sound(sm->FillFlavor.Get());
}

void AnimationEvents::FlavorContainerOpened() {}
void AnimationEvents::FillSlushFlavorFinished() { ToCamera("FillSlushContainerFinished"); }
// Has to come before PitcherAnimEnd: the filling needs the item's target index, which
// AnimationFinished resets. That call also stops the item's routines, so the filling, which grows
// for one second, needs that long between the two events.
void AnimationEvents::PitcherStarFillingWaterToMold() { CallDragItem("PitcherFillMold"); }
void AnimationEvents::PitcherFinishFillingWaterToMold() {}
void AnimationEvents::PitcherAnimEnd() { CallDragItem("AnimationFinished"); }
