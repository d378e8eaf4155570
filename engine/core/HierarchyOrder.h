// Drawing order of objects that are not siblings: the active scene's roots
// before the persistent ones, then root order, then sibling order down the tree.
#pragma once
#include <array>

#include "engine/core/GameObject.h"

namespace engine {

struct HierarchyKey {
    std::array<int, 24> index{};  // scene, root index, sibling indices (deeper levels are cut)
    int length = 0;

    static HierarchyKey Of(const GameObject* go);
    // True when a comes before b in hierarchy order (an ancestor before its descendants).
    bool operator<(const HierarchyKey& o) const;
};

}  // namespace engine
