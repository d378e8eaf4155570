// The event system's world raycaster for touchable pictures (SpriteHitArea).
//
// When no UI graphic is under the pointer, the event system asks its world
// raycasters in the order they were added; the runtime installs this one at
// start-up. It answers with the object of the topmost enabled SpriteHitArea
// under the point, topmost as the pictures are drawn: the higher
// SpriteRenderer sortingOrder, then the later object in hierarchy order. It
// answers nullptr when no hit area is there, so raycasters added after it
// (colliders) still get their turn.
//
// Runs on pointer presses, releases and moves only; it walks the list of
// enabled hit areas (no tree search, no allocation).
#pragma once
#include "engine/core/Math.h"

namespace engine {

class EventSystem;
class GameObject;

struct SpriteRaycaster {
    // The topmost touchable picture's object at a world point, or nullptr.
    static GameObject* Raycast(Vec2 world);
    // Adds Raycast to the event system's world raycasters; returns its id.
    static int Install(EventSystem& events);
};

}  // namespace engine
