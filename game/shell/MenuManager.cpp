/*
 * Opens and closes pop-ups, runs the home scene's opening sequence and gives the back key to an
 * open promotion panel. ShowPopUpMenu records the panel in the static activeMenu and pushes a
 * back-key entry; ClosePopUpMenu clears the name and pops the entry, so panels should be opened
 * and closed through this pair. Start takes one of two paths at home: a guarded delay with the
 * rating question or daily reward on the first visit, the promotion panel on later ones.
 */
#include "game/shell/MenuManager.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/DailyRewards.h"
#include "game/ads/Rate.h"
#include "game/audio/SoundManager.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/Menu.h"
#include "game/shell/ParentalGate.h"
#include "game/promotion/CrosspromotionInterstital.h"
#include "game/promotion/CrosspromotionMenuManager.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

ENGINE_REGISTER(MenuManager)
void MenuManager::Bind(engine::ClassBuilder<MenuManager>& b) {
    ENGINE_STATIC(b, activeMenu);
    ENGINE_STATIC(b, bFirstLoadMainScene);
    ENGINE_FIELD(b, currentPopUpMenu);
    ENGINE_FIELD(b, disabledObjects);
    ENGINE_FIELD(b, ratePopUp);
    ENGINE_FIELD(b, dailyaReward);
    ENGINE_FIELD(b, BlockAll);
    ENGINE_FIELD(b, cpmm);
    ENGINE_METHOD(b, ShowPopUpMenu);
    ENGINE_METHOD(b, ClosePopUpMenu);
    ENGINE_METHOD(b, ClosePopUpMenuEsc);
    ENGINE_METHOD(b, ShowPopUpMessageTitleText);
    ENGINE_METHOD(b, ShowPopUpMessageCustomMessageText);
    ENGINE_METHOD(b, ShowPopUpDialogTitleText);
    ENGINE_METHOD(b, ShowPopUpDialogCustomMessageText);
    ENGINE_METHOD(b, ShowMessage);
    ENGINE_METHOD(b, btnClicked_PlaySound);
    ENGINE_METHOD(b, OpenPrivacyPolicyLink);
    ENGINE_METHOD(b, EnableObject);
    ENGINE_METHOD(b, DisableObject);
    ENGINE_METHOD(b, LoadScene);
    ENGINE_METHOD(b, LoadSceneAsync);
}

// Paths below this object, resolved by Panel(); renaming an object in the hierarchy breaks them,
// and SetText then logs a warning.
static constexpr const char* kMessageTitle = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
static constexpr const char* kMessageText = "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";
static constexpr const char* kDialogTitle = "PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/TextHeader";
static constexpr const char* kDialogText = "PopUps/PopUpDialog/AnimationHolder/Body/ContentHolder/TextBG/TextDialog";

void MenuManager::Awake() { Instance = this; }

void MenuManager::Start() {
    AdsManager* ads = AdsManager::Instance();
    if (ads) {
        engine::Log(AdsManager::NumberText(AdsManager::bannerHeight));
        ads->RefreshUIBannerHeight();
    }
    // The name is static and outlives a scene load; one left over would make VisiblePromotionExit
    // believe a pop-up is still open.
    activeMenu = "";
    bool home = engine::SceneManager::ActiveSceneName() == "HomeScene";
    if (home) {
        ratePopUp = gameObject()->FindChild("PopUps/PopUpRate");
        if (engine::GameObject* reward = gameObject()->FindChild("PopUps/DailyReward"))
            dailyaReward = reward->GetComponent<DailyRewards>();
        // The more-games button hides the banner (beside what the scene binds to it).
        if (engine::GameObject* more = engine::GameObject::Find("ButtonScriptMoreGames"))
            if (auto* b = more->GetComponent<engine::Button>())
                b->onClick.AddListener([] {
                    // The manager is looked up at each press rather than captured, so the listener
                    // holds no pointer of its own.
                    if (AdsManager* a = AdsManager::Instance()) a->HideBanner(true);
                });
        // Leaving either promotion panel brings the banner back.
        if (engine::GameObject* layer = engine::GameObject::Find("CanvasPromotion"))
            cpmm = layer->GetComponent<CrosspromotionMenuManager>();
        if (cpmm)
            for (engine::Button* exit : {cpmm->exitOfferwall.Get(), cpmm->exitInterstitial.Get()})
                if (exit)
                    exit->onClick.AddListener([] {
                        if (AdsManager* a = AdsManager::Instance()) a->ShowBanner(true);
                    });
    }
    for (auto& o : disabledObjects)
        if (o) o->SetActive(false);
    // The flag is cleared inside DelayStartMainScene, so later home visits in the same run take
    // the promotion branch.
    if (home && bFirstLoadMainScene) {
        ENGINE_START_ROUTINE(DelayStartMainScene);
    } else if (home) {
        // Hidden before the panel opens, so the banner does not show beside it.
        if (ads) ads->HideBanner(true);
        CrosspromotionInterstital* promo = CrosspromotionInterstital::Instance();
        if (promo) promo->ShowPromotionInterstital();
        // Its exit button brings the banner back; when it did not open (promotion off, no
        // other app to show) nothing would, and the banner would stay away for the visit.
        if (ads && !(promo && promo->gameObject()->activeInHierarchy())) ads->ShowBanner(true);
    }
}

engine::Button* MenuManager::VisiblePromotionExit() const {
    if (!cpmm || engine::SceneManager::ActiveSceneName() != "HomeScene") return nullptr;
    // A pop-up opened over the panel (the grown-ups' question of one of its links) closes first.
    if (!activeMenu.empty() || m_popUpWasOpen) return nullptr;
    // The offerwall is tested first, so with both panels visible its exit is the one pressed.
    for (engine::Button* exit : {cpmm->exitOfferwall.Get(), cpmm->exitInterstitial.Get()})
        if (exit && exit->gameObject()->activeInHierarchy()) return exit;
    return nullptr;
}

void MenuManager::Update() {
    if (!engine::Input::GetBackKeyDown()) return;
    if (engine::Button* exit = VisiblePromotionExit()) {
        // Noted before the exit button runs: once the panel is hidden, VisiblePromotionExit no
        // longer finds it, and only the frame number shows that this press is used up.
        m_promotionBackFrame = engine::Time::frameCount;
        exit->onClick.Invoke();
    }
}

// Keeps the state from the end of the frame. If a press closes a pop-up early in the next frame,
// activeMenu is already empty but this still says open, so the same press does not also close the
// promotion panel beneath.
void MenuManager::LateUpdate() { m_popUpWasOpen = !activeMenu.empty(); }

bool MenuManager::PromotionTakesBackKey() {
    // Covers either order of updates within a frame. If this manager ran first, the frame numbers
    // match; if EscapeButtonManager ran first, the panel is still visible and the next line
    // answers.
    if (m_promotionBackFrame == engine::Time::frameCount) return true;
    return Instance && Instance->VisiblePromotionExit();
}

// Keeps touches blocked for about 1.6 s (0.5 + 1.1) while the first home visit settles and chooses
// at most one pop-up.
engine::Routine MenuManager::DelayStartMainScene() {
    if (!BlockAll)
        if (engine::GameObject* g = engine::GameObject::Find("BlockAll")) BlockAll = g->GetComponent<engine::CanvasGroup>();
    if (BlockAll) BlockAll->blocksRaycasts = true;
    co_await engine::WaitForSeconds(0.5f);
    // Publishes the saved value for the rest of the game; HomeScene's rate button reads it.
    Rate::alreadyRated = engine::Prefs::HasKey("alreadyRated") ? engine::Prefs::GetInt("alreadyRated", 0) : 0;
    Rate::appStartedNumber = engine::Prefs::GetInt("appStartedNumber", 0);
    engine::Log("appStartedNumber " + std::to_string(Rate::appStartedNumber));
    if (bFirstLoadMainScene) {
        // A count of 6 is the first that asks. The counter goes back to 0 and is saved before the
        // panel opens, so the next question waits until it passes 5 again. The daily reward is
        // tested only when the question is not due.
        if (Rate::alreadyRated == 0 && Rate::appStartedNumber > 5) {
            Rate::appStartedNumber = 0;
            engine::Prefs::SetInt("appStartedNumber", 0);
            engine::Prefs::Save();
            if (ratePopUp) ShowPopUpMenu(ratePopUp.Get());
        } else if (dailyaReward && dailyaReward->TestDailyRewards()) {
            dailyaReward->ShowDailyReward();
        }
    }
    // LevelTransition reads this flag as well: from now on it closes the curtain whenever the home
    // scene loads.
    bFirstLoadMainScene = false;
    co_await engine::WaitForSeconds(1.1f);
    if (BlockAll) BlockAll->blocksRaycasts = false;
}

void MenuManager::ShowPopUpMenu(engine::GameObject* menu) {
    if (!menu) return;
    // Activated first, because Menu finds its animator in Awake and OpenMenu needs it for the
    // trigger.
    menu->SetActive(true);
    currentPopUpMenu = menu->GetComponent<Menu>();
    if (currentPopUpMenu) currentPopUpMenu->OpenMenu();
    activeMenu = menu->name();
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->PopUpShow.Get());
    // For this panel the back key confirms instead of closing: the entry has no parameter and goes
    // to the scene's controller. Any other panel, such as "PopUpRate", gets
    // "ClosePopUpMenuEsc*PopUpRate".
    if (menu->name() == "PopUpAreYouSure")
        EscapeButtonManager::AddEscapeButonFunction("ButtonHomeYesClicked");
    else
        EscapeButtonManager::AddEscapeButonFunction("ClosePopUpMenuEsc", menu->name());
}

void MenuManager::ClosePopUpMenu(engine::GameObject* menu) {
    // A pop-up that is not open, or is closing already, has nothing to close and
    // no back-key entry of its own left to pop (its first close popped it).
    if (!menu || !menu->activeInHierarchy()) return;
    Menu* m = menu->GetComponent<Menu>();
    if (m && m->bClosing) return;
    if (m)
        m->CloseMenu();
    else
        menu->SetActive(false);  // a panel without animations closes at once
    // Closing a panel while another one is recorded as active leaves that other name in place.
    if (activeMenu == menu->name()) activeMenu = "";
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_PopUpHide(0.4f);
    // Matches the push in ShowPopUpMenu. EscapeButtonManager leaves a pop-up's entry on the stack
    // for this line, so button and back key both remove it once.
    EscapeButtonManager::PopTop();
}

void MenuManager::ClosePopUpMenuEsc(std::string menuName) {
    // The name comes from the back-key entry; when no object is found, nothing closes and the
    // entry stays.
    if (engine::GameObject* menu = engine::GameObject::Find(menuName)) ClosePopUpMenu(menu);
}

// The result may be null: ShowPopUpMenu ignores that and SetText reports it.
engine::GameObject* MenuManager::Panel(const char* path) const { return gameObject()->FindChild(path); }

void MenuManager::SetText(const char* path, const std::string& text) {
    engine::GameObject* g = Panel(path);
    engine::Text* t = g ? g->GetComponent<engine::Text>() : nullptr;
    if (t)
        t->text = text;
    else
        engine::LogWarning(std::string("Pop-up text missing: ") + path);
}

void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& message) {
    // Both texts are written before the panel opens, so an earlier message is not seen.
    SetText(kMessageTitle, title);
    SetText(kMessageText, message);
    ShowPopUpMenu(Panel("PopUps/PopUpMessage"));
}

// Sets the title only. Call it before ShowPopUpMessageCustomMessageText, which opens the panel.
void MenuManager::ShowPopUpMessageTitleText(std::string title) { SetText(kMessageTitle, title); }

void MenuManager::ShowPopUpMessageCustomMessageText(std::string message) {
    SetText(kMessageText, message);
    ShowPopUpMenu(Panel("PopUps/PopUpMessage"));
}

void MenuManager::ShowPopUpDialog(const std::string& title, const std::string& message) {
    SetText(kDialogTitle, title);
    SetText(kDialogText, message);
    ShowPopUpMenu(Panel("PopUps/PopUpDialog"));
}

// As with the message panel, the title comes first and the call with the text opens the dialog.
void MenuManager::ShowPopUpDialogTitleText(std::string title) { SetText(kDialogTitle, title); }

void MenuManager::ShowPopUpDialogCustomMessageText(std::string message) {
    SetText(kDialogText, message);
    ShowPopUpMenu(Panel("PopUps/PopUpDialog"));
}

void MenuManager::ShowMessage(std::string text) { engine::Log(text); }

void MenuManager::btnClicked_PlaySound() {
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
}

void MenuManager::OpenPrivacyPolicyLink() {
    AdsManager* ads = AdsManager::Instance();
    // Without an ads manager or a link the button does nothing; otherwise the parental gate
    // handles the opening.
    if (ads && !ads->privacyPolicyLink.empty()) ParentalGate::OpenLink(ads->privacyPolicyLink);
}

void MenuManager::EnableObject(engine::GameObject* go) {
    // Looks at the object's own switch, so one that is on under a hidden parent is left as it is.
    if (go && !go->activeSelf()) go->SetActive(true);
}

void MenuManager::DisableObject(engine::GameObject* go) {
    if (go && go->activeSelf()) go->SetActive(false);
}

void MenuManager::LoadScene(std::string levelName) {
    if (levelName.empty()) {
        engine::Log("Can't load scene: Level name to set");
        return;
    }
    // Loads directly, without the curtain or the sound clean-up that LevelTransition does; an
    // unknown name is only logged and the current scene stays.
    if (!engine::SceneManager::LoadScene(levelName))
        engine::Log("Can't load scene: there is no scene '" + levelName + "'");
}

void MenuManager::LoadSceneAsync(std::string levelName) {
    if (levelName.empty()) {
        engine::Log("Can't load scene: Level name to set");
        return;
    }
    // The result is read right after the call, so only a failure known at that moment is logged;
    // progress is not followed.
    if (engine::SceneManager::LoadSceneAsync(levelName)->failed)
        engine::Log("Can't load scene: there is no scene '" + levelName + "'");
}
