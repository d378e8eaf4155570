// Small steps the playing scenes' controllers share: the click sound, the
// click guard, the tutorial hint, the "no video" message, the pop-up
// controller above a pop-up, and the fade of the bottom menu's arrows.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

class MenuManager;

struct SceneActions {
    static void Click();
    static void Block(bool on);
    // Blocks touches now and lets them through 0.5 s later.
    static void BlockBriefly();
    static void StopTutorial();
    static void ShowTutorial(int phase);
    // A locked item was tapped (its index is pending): the ads manager offers a
    // video or says none is ready.
    static void AskForVideo(MenuManager* menus);
    // The pop-up controller two levels above a pop-up (Canvas/PopUps/PopUpX).
    static MenuManager* MenusAbove(engine::GameObject* popUp);
    static void SetShown(engine::Ref<engine::CanvasGroup>& group, bool shown);
    static void SetAlpha(engine::Ref<engine::CanvasGroup>& group, float alpha);
    // Fades the chosen arrows in (alpha t) or out (1 - t) at five times the
    // frame time per frame, at the end of each frame: about 0.2 s.
    static engine::Routine FadeArrows(engine::Ref<engine::CanvasGroup> back, engine::Ref<engine::CanvasGroup> next,
                                      bool in);
};
