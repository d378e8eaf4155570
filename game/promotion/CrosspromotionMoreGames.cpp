/*
 * Runs the button that opens the offerwall and turns an icon through the promoted apps. Start
 * decides whether the button stays: it copies the list, hooks up the click and finds the layer and
 * its offerwall, switching its own object off when there is nothing to promote or no offerwall to
 * open. ChangeMoreGamesIcon then walks that copy, while PicturesShown reports from the list in
 * use.
 */
#include "game/promotion/CrosspromotionMoreGames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/promotion/Crosspromotion.h"
#include "game/promotion/CrosspromotionMenuManager.h"
#include "game/promotion/PromotionViews.h"

ENGINE_REGISTER(CrosspromotionMoreGames)
void CrosspromotionMoreGames::Bind(engine::ClassBuilder<CrosspromotionMoreGames>& b) {
    ENGINE_FIELD(b, numberOfApps);
    ENGINE_FIELD(b, Icon);
    ENGINE_FIELD(b, currentAppIndex);
    ENGINE_FIELD(b, promoCanvas);
    ENGINE_FIELD(b, offerwall);
    ENGINE_METHOD(b, ShowPromotionOfferwall);
    ENGINE_METHOD(b, ClosePromotionOfferwall);
    ENGINE_METHOD(b, ChangeMoreGamesIcon);
}

engine::Button* CrosspromotionMoreGames::ChildButton() const {
    engine::GameObject* first = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    return first ? first->GetComponent<engine::Button>() : nullptr;
}

void CrosspromotionMoreGames::Start() {
    if (!PromotionViews::Active()) {
        gameObject()->SetActive(false);
        return;
    }
    apps = PromotionViews::List();
    numberOfApps = static_cast<int>(apps.size());
    // The copy still contains this app if the list does, so its size alone cannot tell whether
    // there is anything to promote.
    if (PromotionViews::OtherApps(apps) == 0) {
        engine::Log("Crosspromotion: no app to promote besides this one, the more-games button hides itself");
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Button* b = ChildButton()) b->onClick.AddListener([this] { ShowPromotionOfferwall(); });
    engine::GameObject* layer = engine::GameObject::Find("CanvasPromotion");
    if (!layer) {
        engine::LogError("Crosspromotion error. Ne postoji na sceni objekat koji se zove CanvasPromotion");
        gameObject()->SetActive(false);
        return;
    }
    promoCanvas = layer->GetComponent<CrosspromotionMenuManager>();
    if (!promoCanvas)
        engine::LogError(
            "Crosspromotion error. Objekat sa imenom CanvasPromotion nema na sebi CrosspromotionMenuManager komponentu");
    if (engine::GameObject* wall = layer->FindChild("CrossPromotionOfferwall"))
        offerwall = wall;
    else
        gameObject()->SetActive(false);
}

void CrosspromotionMoreGames::OnDestroy() {
    if (engine::Button* b = ChildButton()) b->onClick.RemoveAllListeners();
}

// Start can leave promoCanvas null when the layer has no manager; a click then does nothing.
void CrosspromotionMoreGames::ShowPromotionOfferwall() {
    if (PromotionViews::Active() && promoCanvas) promoCanvas->ShowMenu(offerwall.Get());
}

void CrosspromotionMoreGames::ClosePromotionOfferwall() {
    if (promoCanvas) promoCanvas->CloseMenu(offerwall.Get());
}

// Reads the list in use rather than apps, so it can answer before Start. Names starting with
// "downloaded:" are left out, since those pictures are held in the texture cache already.
void CrosspromotionMoreGames::PicturesShown(std::vector<Shown>& out) {
    if (!Icon || !PromotionViews::Active()) return;
    for (const AppPromotion& app : PromotionViews::List())
        if (!app.appIcon.empty() && app.appIcon.rfind("downloaded:", 0) != 0) out.push_back({app.appIcon, Icon->gameObject()});
}

void CrosspromotionMoreGames::ChangeMoreGamesIcon() {
    // Guards against both a modulo by zero and a loop that would never find another app.
    if (numberOfApps == 0 || PromotionViews::OtherApps(apps) == 0) return;
    int i = currentAppIndex;
    // Starting from -1 with three apps and this one at index 1, successive calls show 0, 2, 0.
    do i = (i + 1) % numberOfApps;
    while (apps[static_cast<size_t>(i)].appBundle == Crosspromotion::appID);
    currentAppIndex = i;
    PromotionViews::ShowPicture(Icon.Get(), apps[static_cast<size_t>(i)].appIcon);
}
