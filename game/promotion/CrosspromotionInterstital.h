// The promotion interstitial: the panel "CanvasPromotion/CrosspromotionInterstital",
// one promoted app (never this one) as a full-screen picture; tapping it opens
// the app's store page, the exit button closes it and draws the next app.
// The home scene's MenuManager shows it on every visit after the first.
//
// It copies the promotion list when its panel is first active. With no app
// but this one in the list it never opens (and says so in the log).
#pragma once
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/promotion/AppPromotion.h"

class CrosspromotionInterstital : public engine::Behaviour {
    ENGINE_CLASS(CrosspromotionInterstital, engine::Behaviour)
public:
    static CrosspromotionInterstital* Instance();

    std::string referral = "&amp;referrer=utm_source=";
    std::string bundleID;
    engine::Ref<engine::Image> cover;  // carries the button that opens the store page
    engine::Ref<engine::Button> exitButton;
    std::vector<AppPromotion> apps;
    int numberOfApps = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowPromotionInterstital();
    void ClosePromotionInterstital();
    void SetApp();
    void OpenApp();

private:
    static inline engine::Ref<CrosspromotionInterstital> instance;
    bool m_created = false;  // Awake ran: `apps` is the copy
    std::mt19937 m_random{std::random_device{}()};
};
