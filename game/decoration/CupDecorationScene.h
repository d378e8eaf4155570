// The cup decoration scene's controller, on "MainCamera". This first version
// stands the drink in its cup, tinted with the kitchen's colour, opens the
// curtain, and leaves home through the are-you-sure question; the decorating
// and drinking build on it.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class MenuManager;

class CupDecorationScene : public engine::Behaviour {
    ENGINE_CLASS(CupDecorationScene, engine::Behaviour)
public:
    engine::Ref<MenuManager> menuManager;
    engine::Ref<engine::Image> ImgSmoothie;
    engine::Ref<engine::GameObject> PopupAreYouSure;

    void Start() override;
    engine::Routine SceneStart();

    void ButtonHomeClicked();
    void ButtonHomeYesClicked();
    void ButtonHomeNoClicked();
};
