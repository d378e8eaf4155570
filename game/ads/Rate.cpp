/*
 * Records that the prompt was answered, lights the chosen stars, opens rateURL and closes the
 * panel. RateClicked accepts one tap and leaves the rest to the ActivateStars routine; NoThanks
 * closes at once and also hides the home scene's rate button. Both store the answer first through
 * StoreAnswered, which keeps the static alreadyRated and the saved preference equal. Start must
 * have run before a tap, since it fills rateURL.
 */
#include "game/ads/Rate.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"
#include "game/shell/HomeScene.h"
#include "game/shell/MenuManager.h"
#include "game/shell/ParentalGate.h"

ENGINE_REGISTER(Rate)
void Rate::Bind(engine::ClassBuilder<Rate>& b) {
    ENGINE_STATIC(b, alreadyRated);
    ENGINE_STATIC(b, appStartedNumber);
    ENGINE_FIELD(b, rateURL);
    ENGINE_FIELD(b, rateUrlAndroid);
    ENGINE_FIELD(b, rateUrlIOS);
    ENGINE_FIELD(b, rateUrlWinPhone);
    ENGINE_FIELD(b, rateUrlWinStore);
    ENGINE_FIELD(b, rateUrlMAC);
    ENGINE_FIELD(b, rateClicked);
    ENGINE_METHOD(b, RateClicked);
    ENGINE_METHOD(b, NoThanks);
    ENGINE_METHOD(b, HideRateMenu);
    ENGINE_METHOD(b, ShowRateMenu);
}

static void StoreAnswered() {
    Rate::alreadyRated = 1;
    engine::Prefs::SetInt("alreadyRated", 1);
    engine::Prefs::Save();
}

void Rate::Start() { rateURL = rateUrlAndroid; }

void Rate::RateClicked(int star) {
    if (rateClicked) return;
    StoreAnswered();
    // Set before the routine starts, so further taps during its waits cannot open the link again.
    rateClicked = true;
    ENGINE_START_ROUTINE(ActivateStars, star);
}

engine::Routine Rate::ActivateStars(int star) {
    // Lights every star up to the chosen one: 3 switches on Star1, Star2 and Star3. A value below
    // 1 lights none, yet the link still opens.
    for (int i = 1; i <= star; ++i) {
        std::string n = std::to_string(i);
        if (engine::GameObject* s =
                gameObject()->FindChild("AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + n + "/Star" + n))
            s->SetActive(true);
    }
    // With the parental gate on, the grown-up's question comes once this prompt has gone.
    if (!ParentalGate::enabled) ParentalGate::OpenLink(rateURL);
    co_await engine::WaitForSeconds(0.5f);
    HideRateMenu(engine::GameObject::Find("PopUpRate"));
    if (ParentalGate::enabled) ParentalGate::OpenLink(rateURL);
    co_await engine::WaitForSeconds(0.5f);
    co_await engine::NextFrame();
    StoreAnswered();
}

void Rate::NoThanks() {
    StoreAnswered();
    HideRateMenu(engine::GameObject::Find("PopUpRate"));
    if (HomeScene::Instance && HomeScene::Instance->ButtonRate) HomeScene::Instance->ButtonRate->SetActive(false);
}

void Rate::HideRateMenu(engine::GameObject* panel) {
    if (panel && MenuManager::Instance) MenuManager::Instance->ClosePopUpMenu(panel);
}

void Rate::ShowRateMenu() {
    if (auto* anim = gameObject()->GetComponent<engine::Animator>()) anim->Play("Open");
}
