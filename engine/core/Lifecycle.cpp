/*
 * Runs component callbacks in their fixed order and keeps the per-component flags that stop a
 * callback from repeating. Propagate walks a tree and calls Wake and Enable going down, or Disable
 * when it turns inactive; TearDownTree ends it through Retire and Destroy. Callbacks can change
 * the tree while it is being walked, so activity is checked again after them.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void Lifecycle::Wake(Component& c) {
    if (c.m_life.awoken) return;
    // Set before the call, so an Awake that triggers activation again does not run twice.
    c.m_life.awoken = true;
    c.Awake();
}

void Lifecycle::Enable(Component& c) {
    if (c.m_life.enabledCalled) return;
    c.m_life.enabledCalled = true;
    c.OnEnable();
    if (Engine* e = Engine::Current()) {
        e->RegisterUpdatable(&c);
        if (!c.m_life.started) e->QueueStart(&c);
    }
}

void Lifecycle::Disable(Component& c) {
    if (c.m_life.enabledCalled) {
        c.m_life.enabledCalled = false;
        c.OnDisable();
    }
    // Outside the check above: routines stop even for a component that was not enabled.
    if (Engine* e = Engine::Current()) {
        e->StopRoutines(&c, nullptr);
        e->UnregisterUpdatable(&c);
    }
}

void Lifecycle::Retire(Component& c) {
    Disable(c);
    if (Engine* e = Engine::Current()) {
        // Only here, not in Disable, so delayed calls outlast a mere disabling.
        e->CancelInvokes(&c, nullptr);
        e->RemoveSceneLoadedListener(&c);
    }
}

void Lifecycle::Destroy(Component& c) {
    if (c.m_life.awoken) c.OnDestroy();
}

void Lifecycle::Propagate(GameObject& go, bool nowActive) {
    go.m_live = true;
    if (nowActive) {
        // Index loops: a callback may add components or children.
        for (size_t i = 0; i < go.m_components.size(); ++i) {
            Component* c = go.m_components[i].get();
            if (!c->m_life.awoken) {
                Wake(*c);
                if (!go.activeInHierarchy()) return;  // Awake deactivated it
            }
            // The transform gets its Awake above but no Enable.
            if (c->enabled() && !c->m_life.enabledCalled && c != go.m_transform) {
                Enable(*c);
                if (!go.activeInHierarchy()) return;
            }
        }
        for (size_t i = 0; i < go.m_children.size(); ++i) {
            GameObject* ch = go.m_children[i].get();
            // An inactive child is only marked; its own children are reached once it is activated.
            if (ch->m_active) Propagate(*ch, true);
            else ch->m_live = true;
            if (!go.activeInHierarchy()) return;
        }
    } else {
        for (size_t i = 0; i < go.m_children.size(); ++i) {
            GameObject* ch = go.m_children[i].get();
            if (ch->m_active) Propagate(*ch, false);
        }
        for (auto& c : go.m_components) Disable(*c);
    }
}

void Lifecycle::WakeTree(GameObject& go) {
    if (go.activeInHierarchy())
        Propagate(go, true);
    else
        go.m_live = true;
}

// Depth first: a child's OnDestroy runs before its parent's components are retired. Within one
// object all are retired before the first OnDestroy.
void Lifecycle::TearDownTree(GameObject& go) {
    for (auto& ch : go.m_children) TearDownTree(*ch);
    for (auto& c : go.m_components) Retire(*c);
    for (auto& c : go.m_components)
        if (c.get() != go.m_transform) Destroy(*c);
}

}  // namespace engine
