// One panel of the promotion layer "CanvasPromotion" (the interstitial, the
// offerwall): drives the panel's animator through the bool parameter
// "IsOpen". Created stretched over its parent. The layer's controller
// (CrosspromotionMenuManager) opens and closes it; closing switches the panel
// off at once, so only opening plays.
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class CrosspromotionMenu : public engine::Behaviour {
    ENGINE_CLASS(CrosspromotionMenu, engine::Behaviour)
public:
    engine::Ref<engine::Animator> _animator;

    bool IsOpen() const;
    void SetIsOpen(bool open);

    void Awake() override;
    void ResetObject();
    void DisableObject(std::string gameObjectName);
};
