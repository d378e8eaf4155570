/*
 * Steps the enabled particle systems by scaled frame time, so a timeScale of 0 freezes them.
 */
#include "engine/fx/ParticleSimulation.h"

#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleSimulation::Animate() {
    for (ParticleSystem* p : ParticleSystem::All()) p->Simulate(Time::deltaTime);
}

}  // namespace engine
