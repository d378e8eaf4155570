/*
 * Stateless helpers that look up the shared sound, click guard, tutorial and ads objects at the
 * moment of each call. A missing object makes the step do nothing, except for the video request,
 * which then falls back to a message.
 */
#include "game/shell/SceneActions.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BlockClicks.h"
#include "game/shell/MenuManager.h"
#include "game/smoothie/Tutorial.h"

void SceneActions::Click() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

void SceneActions::Block(bool on) {
    if (BlockClicks::Instance) BlockClicks::Instance->SetBlockAll(on);
}

void SceneActions::BlockBriefly() {
    if (!BlockClicks::Instance) return;
    BlockClicks::Instance->SetBlockAll(true);
    BlockClicks::Instance->SetBlockAllDelay(0.5f, false);
}

void SceneActions::StopTutorial() {
    if (Tutorial::Instance) Tutorial::Instance->StopTutorial();
}

void SceneActions::ShowTutorial(int phase) {
    if (Tutorial::Instance) Tutorial::Instance->ShowTutorial(phase);
}

void SceneActions::AskForVideo(MenuManager* menus) {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->IsVideoRewardAvailable();
        return;
    }
    // No ads manager (a scene started on its own): no video can be ready.
    engine::Log("Video reward is not available!");
    if (menus) menus->ShowPopUpMessage("Video not ready", "Your video is not ready! Please try again later.");
}

MenuManager* SceneActions::MenusAbove(engine::GameObject* popUp) {
    // Each step up tolerates null, so a null pop-up or one with fewer than two ancestors gives
    // null.
    engine::GameObject* p = popUp ? popUp->parent() : nullptr;
    p = p ? p->parent() : nullptr;
    return p ? p->GetComponent<MenuManager>() : nullptr;
}

void SceneActions::SetShown(engine::Ref<engine::CanvasGroup>& group, bool shown) {
    if (group) group->gameObject()->SetActive(shown);
}

void SceneActions::SetAlpha(engine::Ref<engine::CanvasGroup>& group, float alpha) {
    // Changes the opacity only: at alpha 0 the object is still active, unlike after SetShown with
    // false.
    if (group) group->alpha = alpha;
}

engine::Routine SceneActions::FadeArrows(engine::Ref<engine::CanvasGroup> back, engine::Ref<engine::CanvasGroup> next,
                                         bool in) {
    // The alpha is written before the exit test and t is capped at 1, so the last pass sets
    // exactly 1 or 0. With frames of 0.05 s, t runs 0.25, 0.5, 0.75, 1.
    for (float t = 0;;) {
        t = std::min(1.0f, t + engine::Time::deltaTime * 5);
        float a = in ? t : 1 - t;
        SetAlpha(back, a);
        SetAlpha(next, a);
        co_await engine::WaitForEndOfFrame();
        if (t >= 1) break;
    }
}
