// The scene's pop-up controller, on the scene object "Canvas" (the parent of
// "Canvas/PopUps" and "Canvas/Menus"). Scenes open and close pop-ups only
// through it: it keeps the open pop-up's name, registers the back-key entry
// for it, fills the message and dialog pop-ups, and on the home scene runs
// the first visit's offer of the rate prompt or the daily reward, or on later
// visits the promotion interstitial; there the back key presses the exit
// button of the visible promotion panel.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

class Menu;
class DailyRewards;
class CrosspromotionMenuManager;

class MenuManager : public engine::Behaviour {
    ENGINE_CLASS(MenuManager, engine::Behaviour)
public:
    static inline engine::Ref<MenuManager> Instance;
    static inline std::string activeMenu;
    static inline bool bFirstLoadMainScene = true;

    engine::Ref<Menu> currentPopUpMenu;
    std::vector<engine::Ref<engine::GameObject>> disabledObjects;
    engine::Ref<engine::GameObject> ratePopUp;
    engine::Ref<DailyRewards> dailyaReward;
    engine::Ref<engine::CanvasGroup> BlockAll;
    engine::Ref<CrosspromotionMenuManager> cpmm;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // True in a frame whose back key belongs to a visible promotion panel
    // (its exit button takes it), so the back-key stack leaves that press alone.
    static bool PromotionTakesBackKey();

    void ShowPopUpMenu(engine::GameObject* menu);
    void ClosePopUpMenu(engine::GameObject* menu);
    void ClosePopUpMenuEsc(std::string menuName);

    void ShowPopUpMessage(const std::string& title, const std::string& message);
    void ShowPopUpMessageTitleText(std::string title);
    void ShowPopUpMessageCustomMessageText(std::string message);
    void ShowPopUpDialog(const std::string& title, const std::string& message);
    void ShowPopUpDialogTitleText(std::string title);
    void ShowPopUpDialogCustomMessageText(std::string message);

    void ShowMessage(std::string text);
    void btnClicked_PlaySound();
    void OpenPrivacyPolicyLink();
    void EnableObject(engine::GameObject* go);
    void DisableObject(engine::GameObject* go);
    void LoadScene(std::string levelName);
    void LoadSceneAsync(std::string levelName);

    engine::Routine DelayStartMainScene();

private:
    void SetText(const char* path, const std::string& text);
    engine::GameObject* Panel(const char* path) const;
    engine::Button* VisiblePromotionExit() const;
    static inline long m_promotionBackFrame = -1;
    // Whether a pop-up was open when this frame began: a back key then belongs
    // to the pop-up, whichever of the two handlers sees it first.
    static inline bool m_popUpWasOpen = false;
};
