// Alpha and touch switches for a whole UI subtree. Nested groups multiply
// their alphas and AND their switches, unless a group ignores its parents.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
    ENGINE_CLASS(CanvasGroup, Behaviour)
public:
    float alpha = 1;
    bool interactable = true;    // false: Selectables below do not react
    bool blocksRaycasts = true;  // false: touches pass through everything below
    bool ignoreParentGroups = false;

    // Walks up from an object through the enabled groups on it and above.
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
    static float EffectiveAlpha(const GameObject* go);
};

}  // namespace engine
