#include "game/smoothie/MixSmoothie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/LevelTransition.h"
#include "game/shell/MenuManager.h"

ENGINE_REGISTER(MixSmoothie)
void MixSmoothie::Bind(engine::ClassBuilder<MixSmoothie>& b) {
    ENGINE_FIELD(b, animBottomMenu);
    ENGINE_FIELD(b, animButtonNextScene);
    ENGINE_FIELD(b, buttonNextCG);
    ENGINE_FIELD(b, buttonBackCG);
    ENGINE_FIELD(b, buttonsBottomMenu);
    ENGINE_FIELD(b, JuiceImages);
    ENGINE_FIELD(b, juiceImageSize);
    ENGINE_FIELD(b, bottomMenu);
    ENGINE_FIELD(b, PopupAreYouSure);
    ENGINE_FIELD(b, bJuice);
    ENGINE_METHOD(b, ButtonHomeClicked);
    ENGINE_METHOD(b, ButtonHomeYesClicked);
    ENGINE_METHOD(b, ButtonHomeNoClicked);
}

static void Click() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

static void BlockBriefly() {
    if (!BlockClicks::Instance) return;
    BlockClicks::Instance->SetBlockAll(true);
    BlockClicks::Instance->SetBlockAllDelay(0.5f, false);
}

void MixSmoothie::Start() { StartRoutine("SceneStart", SceneStart()); }

engine::Routine MixSmoothie::SceneStart() {
    if (animButtonNextScene) animButtonNextScene->gameObject()->SetActive(false);
    if (buttonBackCG) buttonBackCG->gameObject()->SetActive(false);
    if (buttonNextCG) buttonNextCG->gameObject()->SetActive(false);

    if (!JuiceImages.empty() && JuiceImages[0]) {
        if (auto* rt = dynamic_cast<engine::RectTransform*>(JuiceImages[0]->transform())) juiceImageSize = rt->sizeDelta;
    }
    for (auto& img : JuiceImages) {
        if (!img) continue;
        img->SetEnabled(false);
        img->color = {1, 1, 1, 0};
        if (auto* rt = dynamic_cast<engine::RectTransform*>(img->transform())) rt->sizeDelta = {juiceImageSize.x, 0};
    }

    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(true);
    co_await engine::WaitForSeconds(1);
    if (LevelTransition::Instance) LevelTransition::Instance->ShowScene();
    co_await engine::WaitForSeconds(1);

    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(false);
    EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
    for (size_t i = 0; i < buttonsBottomMenu.size(); ++i)
        if (buttonsBottomMenu[i]) buttonsBottomMenu[i]->SetActive(i < 3);
    if (animBottomMenu) animBottomMenu->SetBool("bShow", true);
    co_await engine::WaitForSeconds(1);
}

// The question's pop-up controller sits two levels above it (Canvas/PopUps/PopUpAreYouSure).
MenuManager* MixSmoothie::AreYouSureMenus() const {
    engine::GameObject* p = PopupAreYouSure ? PopupAreYouSure->parent() : nullptr;
    p = p ? p->parent() : nullptr;
    return p ? p->GetComponent<MenuManager>() : nullptr;
}

void MixSmoothie::ButtonHomeClicked() {
    BlockBriefly();
    Click();
    if (MenuManager* m = AreYouSureMenus()) m->ShowPopUpMenu(PopupAreYouSure.Get());
    if (EscapeButtonManager::EscapeButonFunctionStack.empty())
        EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
}

void MixSmoothie::ButtonHomeYesClicked() {
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(true);
    Click();
    if (LevelTransition::Instance) LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
}

void MixSmoothie::ButtonHomeNoClicked() {
    BlockBriefly();
    Click();
    if (MenuManager* m = AreYouSureMenus()) m->ClosePopUpMenu(PopupAreYouSure.Get());
    // The way back must still answer the back key.
    if (EscapeButtonManager::EscapeButonFunctionStack.empty())
        EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
}
