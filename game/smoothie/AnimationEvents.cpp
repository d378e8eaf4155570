#include "game/smoothie/AnimationEvents.h"

#include "game/shell/LevelTransition.h"

ENGINE_REGISTER(AnimationEvents)
void AnimationEvents::Bind(engine::ClassBuilder<AnimationEvents>& b) {
    ENGINE_METHOD(b, AnimEventHideSceneAnimStarted);
    ENGINE_METHOD(b, AnimEventShowSceneAnimFinished);
}

void AnimationEvents::AnimEventHideSceneAnimStarted() {
    if (LevelTransition::Instance) LevelTransition::Instance->AnimEventHideSceneAnimStarted();
}

void AnimationEvents::AnimEventShowSceneAnimFinished() {
    if (LevelTransition::Instance) LevelTransition::Instance->AnimEventShowSceneAnimFinished();
}
