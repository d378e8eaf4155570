// The kitchen scene's controller, on "MainCamera". This version runs the
// scene's start (it hides what waits for later, opens the curtain and slides in
// the bottom menu's first page) and the way home through the are-you-sure question.
#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

class MenuManager;

class MixSmoothie : public engine::Behaviour {
    ENGINE_CLASS(MixSmoothie, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animBottomMenu;
    engine::Ref<engine::Animator> animButtonNextScene;
    engine::Ref<engine::CanvasGroup> buttonNextCG;
    engine::Ref<engine::CanvasGroup> buttonBackCG;
    std::vector<engine::Ref<engine::GameObject>> buttonsBottomMenu;
    std::vector<engine::Ref<engine::Image>> JuiceImages;
    engine::Vec2 juiceImageSize;
    engine::Ref<engine::GameObject> PopupAreYouSure;
    int bottomMenu = 0;
    bool bJuice = false;

    void Start() override;
    engine::Routine SceneStart();

    void ButtonHomeClicked();
    void ButtonHomeYesClicked();
    void ButtonHomeNoClicked();

private:
    MenuManager* AreYouSureMenus() const;
};
