// The first scene's controller: shows the studio mark, then loads "Splash".
#pragma once
#include "engine/core/Component.h"

class IntroLoading : public engine::Behaviour {
    ENGINE_CLASS(IntroLoading, engine::Behaviour)
public:
    void Start() override;
    engine::Routine LoadSplash();
};
