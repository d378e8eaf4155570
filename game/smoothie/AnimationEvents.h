// Placed on animated objects: turns the events their clips raise into calls.
#pragma once
#include "engine/core/Component.h"

class AnimationEvents : public engine::Behaviour {
    ENGINE_CLASS(AnimationEvents, engine::Behaviour)
public:
    void AnimEventHideSceneAnimStarted();
    void AnimEventShowSceneAnimFinished();
    void CleaningAnimationFinished();
    void StartParticles();
    void SelectFlavorBGZoomInFinished();
    void SelectFlavorBGZoomOutFinished();
    void FlavorContainerStartFilling();
    void FlavorContainerEndFilling();
    void FlavorContainerOpened();
    void FillSlushFlavorFinished();
    void PitcherStarFillingWaterToMold();
    void PitcherFinishFillingWaterToMold();
    void PitcherAnimEnd();

private:
    // Calls an operation of the draggable item on the parent object.
    void CallDragItem(const char* operation);
    static void ToCamera(const char* message);
};
