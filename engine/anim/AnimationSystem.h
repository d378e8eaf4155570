// Drives every enabled animator once per frame, in the engine's Animate phase
// (after Update, routines and delayed calls; before LateUpdate and drawing).
//
// One instance for the process. The runtime calls Install(engine) at start-up
// (tests call it on their engine); until then animators register but nothing
// advances them. Animators add themselves on OnEnable and leave on OnDisable
// or destruction, so the list holds exactly the enabled animators on active
// objects. Animators enabled during the pass (by an animation event, say)
// start advancing on the next frame; ones disabled during it are skipped.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem& Instance();
    // Adds the system to the engine's frame (again on the same engine: no change).
    static AnimationSystem& Install(Engine& engine);

    void Register(Animator* a);
    void Unregister(Animator* a);
    size_t AnimatorCount() const { return m_animators.size() - m_holes; }

    void Animate() override;

private:
    std::vector<Animator*> m_animators;  // in enable order; holes (nullptr) only during a pass
    size_t m_holes = 0;
    bool m_walking = false;
    bool m_installed = false;
    bool m_warnedNotInstalled = false;
};

}  // namespace engine
