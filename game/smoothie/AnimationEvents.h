// Placed on animated objects: turns the events their clips raise into calls.
#pragma once
#include "engine/core/Component.h"

class AnimationEvents : public engine::Behaviour {
    ENGINE_CLASS(AnimationEvents, engine::Behaviour)
public:
    void AnimEventHideSceneAnimStarted();
    void AnimEventShowSceneAnimFinished();
};
