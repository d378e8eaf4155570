// The offerwall, the panel "CanvasPromotion/CrossPromotionOfferwall": every
// promoted app but this one as entries in two rows (ContentUp, ContentDown;
// the second row takes the odd one), and above them a featured app (landscape
// picture, name, icon) stepped with Next and Previous. Tapping the featured
// app or an entry opens its store page.
//
// Built once, when the panel first runs, from the promotion data in use then.
// With no app but this one it builds no entries and features nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/promotion/AppPromotion.h"

class CrosspromotionOfferwall : public engine::Behaviour {
    ENGINE_CLASS(CrosspromotionOfferwall, engine::Behaviour)
public:
    // Scene settings.
    engine::Ref<engine::RectTransform> ContentUp;
    engine::Ref<engine::RectTransform> ContentDown;
    engine::Ref<engine::Button> Next;
    engine::Ref<engine::Button> Previous;
    engine::Ref<engine::Button> PromoApp;
    engine::Ref<engine::Button> ExitOfferwall;
    engine::Ref<engine::GameObject> appPrefab;
    engine::Ref<engine::Image> cover;
    engine::Ref<engine::Text> appName;
    engine::Ref<engine::Image> appIcon;

    std::string bundle;
    std::string referral = "&amp;referrer=utm_source=";
    std::vector<AppPromotion> apps;
    int currentFeaturedIndex = 0;
    int numberOfApps = 0;
    int firstRowNumberOfApps = 0;
    int secondRowNumberOfApps = 0;

    // Half an entry's width: a row container sits at (entries × this, 0).
    static constexpr float kHalfEntry = 182.5f;

    void Start() override;
    void OnDestroy() override;

    void ShowPromotionOfferwall();
    void ClosePromotionOfferwall();
    void NextApp(bool forward);
    void ChangePromoApp(int index);
    void OpenPromoApp();

private:
    void MakeEntry(const AppPromotion& app, engine::RectTransform* row);
    static void SetEnabled(engine::Button* button, bool on);
};
