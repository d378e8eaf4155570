/*
 * Keeps a list of animators and calls Advance on each in turn. Each animator stores its own index
 * in m_systemSlot, with -1 for unlisted, so removal needs no search. Advance can run events that
 * register or unregister animators, so during a pass removal only leaves a null hole and additions
 * go past the counted end; the end of the pass closes the holes and renumbers the slots.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSystem& AnimationSystem::Instance() {
    static AnimationSystem s;
    return s;
}

AnimationSystem& AnimationSystem::Install(Engine& engine) {
    AnimationSystem& s = Instance();
    // Removing first keeps a second Install from listing the system twice.
    engine.RemoveSystem(&s);
    engine.AddSystem(&s);
    s.m_installed = true;
    return s;
}

void AnimationSystem::Register(Animator* a) {
    if (a->m_systemSlot >= 0) return;
    if (!m_installed && !m_warnedNotInstalled) {
        m_warnedNotInstalled = true;
        LogWarning("Animators will not advance: AnimationSystem::Install was not called");
    }
    a->m_systemSlot = static_cast<int>(m_animators.size());
    m_animators.push_back(a);
}

void AnimationSystem::Unregister(Animator* a) {
    int slot = a->m_systemSlot;
    if (slot < 0) return;
    a->m_systemSlot = -1;
    if (static_cast<size_t>(slot) >= m_animators.size() || m_animators[static_cast<size_t>(slot)] != a) return;
    if (m_walking) {
        // A hole: the pass keeps its indices. Compacted when the pass ends.
        m_animators[static_cast<size_t>(slot)] = nullptr;
        ++m_holes;
        return;
    }
    // Keeps the others' order, the order animators write in.
    m_animators.erase(m_animators.begin() + slot);
    // Removing slot 1 of 4 moves slots 2 and 3 down, so their stored indices must follow.
    for (size_t i = static_cast<size_t>(slot); i < m_animators.size(); ++i)
        m_animators[i]->m_systemSlot = static_cast<int>(i);
}

void AnimationSystem::Animate() {
    m_walking = true;
    const size_t n = m_animators.size();  // animators enabled during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Animator* a = m_animators[i];
        if (!a) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    m_walking = false;
    if (m_holes == 0) return;
    std::erase(m_animators, nullptr);
    m_holes = 0;
    for (size_t i = 0; i < m_animators.size(); ++i) m_animators[i]->m_systemSlot = static_cast<int>(i);
}

}  // namespace engine
