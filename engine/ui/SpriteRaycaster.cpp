/*
 * One linear pass over SpriteHitArea::All() keeps the best candidate so far and returns its
 * object; no state is held between calls.
 */
#include "engine/ui/SpriteRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteHitArea.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {

GameObject* SpriteRaycaster::Raycast(Vec2 world) {
    TextureCache* textures = RenderSystem::Current() ? &RenderSystem::Current()->Textures() : nullptr;
    SpriteHitArea* best = nullptr;
    int bestOrder = 0;
    for (SpriteHitArea* area : SpriteHitArea::All()) {
        if (!area->isActiveAndEnabled() || !area->Contains(world, textures)) continue;
        int order = area->sprite()->sortingOrder;
        // Hierarchy keys are compared only when two orders tie: with orders 3, 5, 5 the first 5
        // replaces the 3, and the second replaces the first unless its key is smaller.
        if (best && (order < bestOrder ||
                     (order == bestOrder &&
                      HierarchyKey::Of(area->gameObject()) < HierarchyKey::Of(best->gameObject()))))
            continue;
        best = area;
        bestOrder = order;
    }
    return best ? best->gameObject() : nullptr;
}

int SpriteRaycaster::Install(EventSystem& events) { return events.AddWorldRaycaster(&SpriteRaycaster::Raycast); }

}  // namespace engine
