/*
 * Walks from an object up to its root collecting sibling indices, then stores them reversed behind
 * a scene flag, so keys compare from the scene downwards.
 */
#include "engine/core/HierarchyOrder.h"

#include "engine/core/Engine.h"

namespace engine {

HierarchyKey HierarchyKey::Of(const GameObject* go) {
    HierarchyKey k;
    std::array<int, 64> rev;
    int n = 0;
    const GameObject* root = go;
    for (const GameObject* g = go; g; g = g->parent()) {
        // Slot 63 stays free for the scene flag added after the loop.
        if (n < 63) rev[n++] = g->GetSiblingIndex();
        root = g;
    }
    Engine* e = Engine::Current();
    rev[n++] = (e && root && root->scene() == e->activeScene()) ? 0 : 1;
    // Sibling 5 under root 2 of the active scene gives {0, 2, 5}.
    for (int i = n - 1; i >= 0 && k.length < static_cast<int>(k.index.size()); --i) k.index[k.length++] = rev[i];
    return k;
}

bool HierarchyKey::operator<(const HierarchyKey& o) const {
    int n = std::min(length, o.length);
    for (int i = 0; i < n; ++i)
        if (index[i] != o.index[i]) return index[i] < o.index[i];
    return length < o.length;
}

}  // namespace engine
