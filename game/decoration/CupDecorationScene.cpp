#include "game/decoration/CupDecorationScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/LevelTransition.h"
#include "game/shell/MenuManager.h"
#include "game/state/GameData.h"

ENGINE_REGISTER(CupDecorationScene)
void CupDecorationScene::Bind(engine::ClassBuilder<CupDecorationScene>& b) {
    ENGINE_FIELD(b, menuManager);
    ENGINE_FIELD(b, ImgSmoothie);
    ENGINE_FIELD(b, PopupAreYouSure);
    ENGINE_METHOD(b, ButtonHomeClicked);
    ENGINE_METHOD(b, ButtonHomeYesClicked);
    ENGINE_METHOD(b, ButtonHomeNoClicked);
}

namespace {
void Click() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}
void BlockBriefly() {
    if (!BlockClicks::Instance) return;
    BlockClicks::Instance->SetBlockAll(true);
    BlockClicks::Instance->SetBlockAllDelay(0.5f, false);
}
}  // namespace

void CupDecorationScene::Start() { StartRoutine("SceneStart", SceneStart()); }

engine::Routine CupDecorationScene::SceneStart() {
    if (ImgSmoothie) ImgSmoothie->color = GameData::SmoothieColor;
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(true);
    co_await engine::WaitForSeconds(0.5f);
    if (LevelTransition::Instance) LevelTransition::Instance->ShowScene();
    co_await engine::WaitForSeconds(1);
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(false);
    EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
}

void CupDecorationScene::ButtonHomeClicked() {
    BlockBriefly();
    Click();
    if (menuManager && PopupAreYouSure) menuManager->ShowPopUpMenu(PopupAreYouSure.Get());
}

void CupDecorationScene::ButtonHomeYesClicked() {
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(true);
    Click();
    if (LevelTransition::Instance) LevelTransition::Instance->HideSceneAndLoadNext("HomeScene");
    engine::Log("INTERSTITIAL_HOME");
}

void CupDecorationScene::ButtonHomeNoClicked() {
    BlockBriefly();
    Click();
    if (menuManager && PopupAreYouSure) menuManager->ClosePopUpMenu(PopupAreYouSure.Get());
    if (EscapeButtonManager::EscapeButonFunctionStack.empty())
        EscapeButtonManager::AddEscapeButonFunction("ButtonHomeClicked", "");
}
