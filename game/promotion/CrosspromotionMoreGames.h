// The more-games button of the home scene: its first child is the button,
// which opens the offerwall ("CanvasPromotion/CrossPromotionOfferwall");
// `Icon` steps through the promoted apps' icons (ChangeMoreGamesIcon, called
// by the object's animation). It hides itself when the promotion is off,
// when the promotion layer or its offerwall is missing, and when the list
// holds no app but this one.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/PictureSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/promotion/AppPromotion.h"

class CrosspromotionMenuManager;

class CrosspromotionMoreGames : public engine::Behaviour, public engine::PictureSource {
    ENGINE_CLASS(CrosspromotionMoreGames, engine::Behaviour)
public:
    std::vector<AppPromotion> apps;
    int numberOfApps = 0;
    engine::Ref<engine::Image> Icon;
    // The icons that take their turns in Icon.
    void PicturesShown(std::vector<Shown>& out) override;
    int currentAppIndex = -1;
    engine::Ref<CrosspromotionMenuManager> promoCanvas;
    engine::Ref<engine::GameObject> offerwall;

    void Start() override;
    void OnDestroy() override;

    void ShowPromotionOfferwall();
    void ClosePromotionOfferwall();
    // The next app after currentAppIndex that is not this one, wrapping round.
    void ChangeMoreGamesIcon();

private:
    engine::Button* ChildButton() const;
};
