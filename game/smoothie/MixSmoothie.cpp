#include "game/smoothie/MixSmoothie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/LevelTransition.h"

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
    ENGINE_FIELD(b, bJuice);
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
    for (size_t i = 0; i < buttonsBottomMenu.size(); ++i)
        if (buttonsBottomMenu[i]) buttonsBottomMenu[i]->SetActive(i < 3);
    if (animBottomMenu) animBottomMenu->SetBool("bShow", true);
    co_await engine::WaitForSeconds(1);
}
