// The controller of the home scene's promotion layer "CanvasPromotion": one
// panel (a CrosspromotionMenu) shown at a time. The home scene's MenuManager
// reads the two exit buttons: it shows the banner again when either is
// pressed and presses the visible one on the back key.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class CrosspromotionMenu;

class CrosspromotionMenuManager : public engine::Behaviour {
    ENGINE_CLASS(CrosspromotionMenuManager, engine::Behaviour)
public:
    engine::Ref<CrosspromotionMenu> currentMenu;
    std::vector<engine::Ref<engine::GameObject>> disabledObjects;  // switched off on creation
    engine::Ref<engine::Button> exitOfferwall;
    engine::Ref<engine::Button> exitInterstitial;

    void Awake() override;

    // Closes the panel shown last (at once), then switches `menu` on and opens it.
    void ShowMenu(engine::GameObject* menu);
    // Lowers "IsOpen" and switches `menu` off at once.
    void CloseMenu(engine::GameObject* menu);
    void EnableObject(engine::GameObject* obj);
    void DisableObject(engine::GameObject* obj);
};
