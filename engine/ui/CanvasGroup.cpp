/*
 * Works out what the groups on an object and its ancestors allow, walking up the tree on each
 * call. Nothing is cached, so a changed group counts from the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup)
void CanvasGroup::Bind(ClassBuilder<CanvasGroup>& b) {
    ENGINE_FIELD(b, alpha);
    ENGINE_FIELD(b, interactable);
    ENGINE_FIELD(b, blocksRaycasts);
    ENGINE_FIELD(b, ignoreParentGroups);
}

namespace {
template <class F>
void ForEachGroupUp(const GameObject* go, F f) {
    for (const GameObject* g = go; g; g = g->parent()) {
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            // The group is applied before its ignoreParentGroups is looked at, so its own settings
            // still count. A disabled group is skipped whole and cannot stop the walk.
            f(*cg);
            if (cg->ignoreParentGroups) return;
        }
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    // One refusing group is enough; with no groups the answer is yes.
    bool ok = true;
    ForEachGroupUp(go, [&](const CanvasGroup& cg) { ok = ok && cg.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroupUp(go, [&](const CanvasGroup& cg) { ok = ok && cg.blocksRaycasts; });
    return ok;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    // Alphas multiply: 0.5 under a parent's 0.8 gives 0.4, or 0.5 if the inner group ignores its
    // parents.
    ForEachGroupUp(go, [&](const CanvasGroup& cg) { a *= cg.alpha; });
    return a;
}

}  // namespace engine
