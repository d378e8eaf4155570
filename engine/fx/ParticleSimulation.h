// Advances every enabled ParticleSystem once per frame, in the frame loop's
// Animate hook. Owned by the runtime (or a test), registered with Engine::AddSystem.
#pragma once
#include "engine/core/Engine.h"

namespace engine {

class ParticleSimulation : public EngineSystem {
public:
    void Animate() override;
};

}  // namespace engine
