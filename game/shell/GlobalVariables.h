// Holds the app's store identifier for the whole run.
#pragma once
#include <string>

#include "engine/core/Component.h"

class GlobalVariables : public engine::Behaviour {
    ENGINE_CLASS(GlobalVariables, engine::Behaviour)
public:
    static inline std::string applicationID;
    static inline engine::Ref<GlobalVariables> instance;

    void Awake() override;
};
