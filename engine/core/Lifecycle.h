// Internal to the engine: the steps that bring a component to life and end
// it, written once. GameObject (activation, added components), Component
// (enabling), the frame loop (destroys, scene unloads) and the loaders that
// wake what they built call these; nothing else does. Tests that build a
// tree by hand wake it with WakeTree.
//
// The order is the engine contract's (Engine.h): Awake once, when the object
// is first active; OnEnable with a place in the update list and a queued
// Start, each time it becomes enabled and active; OnDisable with its routines
// stopped when it stops being either; at the end its delayed calls and scene
// listeners go, then OnDestroy if it ever woke.
#pragma once

namespace engine {

class Component;
class GameObject;

struct Lifecycle {
    // Awake, the first time.
    static void Wake(Component& c);
    // OnEnable, the update list and (before its first Update) Start; nothing
    // if it is enabled already.
    static void Enable(Component& c);
    // OnDisable if it was enabled; its routines stop and it leaves the update list.
    static void Disable(Component& c);
    // Disable, and its delayed calls and scene-loaded listeners go.
    static void Retire(Component& c);
    // OnDestroy, if it woke.
    static void Destroy(Component& c);

    // Activation down a tree: becoming active wakes and enables the active
    // part of it (stopping where a callback deactivated it), becoming
    // inactive disables it. The tree is in the frame loop from then on.
    static void Propagate(GameObject& go, bool nowActive);
    // Takes a tree built off the frame loop (a loaded scene's root, a copy,
    // a template) into it: the active part wakes, the rest waits for its
    // activation.
    static void WakeTree(GameObject& go);
    // The end of a tree (destroyed, or its scene unloaded): every component
    // retired, children first, then every OnDestroy.
    static void TearDownTree(GameObject& go);
};

}  // namespace engine
