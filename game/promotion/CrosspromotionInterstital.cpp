/*
 * Shows one promoted app, drawn at random, as the panel's picture and sends a tap on it to that
 * app's store link. Awake copies the promotion list and draws the first app; each close draws
 * again, so the next opening already has its picture. Opening and closing go through the manager
 * on the panel's parent, and a tap uses the bundle id that the last draw left in bundleID.
 */
#include "game/promotion/CrosspromotionInterstital.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/promotion/Crosspromotion.h"
#include "game/promotion/CrosspromotionMenuManager.h"
#include "game/promotion/PromotionViews.h"

ENGINE_REGISTER(CrosspromotionInterstital)
void CrosspromotionInterstital::Bind(engine::ClassBuilder<CrosspromotionInterstital>& b) {
    ENGINE_FIELD(b, referral);
    ENGINE_FIELD(b, bundleID);
    ENGINE_FIELD(b, cover);
    ENGINE_FIELD(b, exitButton);
    ENGINE_FIELD(b, numberOfApps);
    ENGINE_METHOD(b, ShowPromotionInterstital);
    ENGINE_METHOD(b, ClosePromotionInterstital);
    ENGINE_METHOD(b, SetApp);
    ENGINE_METHOD(b, OpenApp);
}

namespace {


engine::Button* CoverButton(engine::Image* cover) {
    return cover ? cover->gameObject()->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// Also works before Awake has set instance, by looking the panel up by name under its layer; the
// result is null when the layer, the panel or the component is not found.
CrosspromotionInterstital* CrosspromotionInterstital::Instance() {
    if (!instance)
        if (engine::GameObject* layer = engine::GameObject::Find("CanvasPromotion"))
            if (engine::GameObject* panel = layer->FindChild("CrosspromotionInterstital"))
                instance = panel->GetComponent<CrosspromotionInterstital>();
    return instance.Get();
}

void CrosspromotionInterstital::Awake() {
    instance = this;
    m_created = true;
    if (PromotionViews::Active()) {
        apps = PromotionViews::List();
        numberOfApps = static_cast<int>(apps.size());
        SetApp();
    }
    // Appended once per creation; SetApp above does not read referral, so only a tap needs the
    // finished text.
    referral += Crosspromotion::appID + "&amp;utm_medium=Interstital";
    if (engine::Button* b = CoverButton(cover.Get())) b->onClick.AddListener([this] { OpenApp(); });
}

void CrosspromotionInterstital::OnDestroy() {
    if (engine::Button* b = CoverButton(cover.Get())) b->onClick.RemoveAllListeners();
    if (exitButton) exitButton->onClick.RemoveAllListeners();
    // Cleared only if it still points here, so another panel's registration survives.
    if (instance.Get() == this) instance = nullptr;
}

void CrosspromotionInterstital::ShowPromotionInterstital() {
    if (!PromotionViews::Active()) return;
    // Before its panel was first active the copy is not made yet: ask the list in use.
    int others = PromotionViews::OtherApps(m_created ? apps : PromotionViews::List());
    if (others == 0) {
        engine::Log("Crosspromotion: no app to promote besides this one, the interstitial stays closed");
        return;
    }
    if (CrosspromotionMenuManager* m = PromotionViews::LayerOf(gameObject())) m->ShowMenu(gameObject());
}

void CrosspromotionInterstital::ClosePromotionInterstital() {
    if (CrosspromotionMenuManager* m = PromotionViews::LayerOf(gameObject())) m->CloseMenu(gameObject());
    SetApp();
}

void CrosspromotionInterstital::SetApp() {
    // The draw would never end without an app other than this one.
    if (PromotionViews::OtherApps(apps) == 0) {
        bundleID.clear();
        return;
    }
    // Read at every draw, so after the screen is turned the next draw picks the matching picture.
    bool landscape = engine::Input::screenSize.x > engine::Input::screenSize.y;
    std::uniform_int_distribution<int> draw(0, numberOfApps - 1);
    const AppPromotion* app = nullptr;
    // Draws again while it hits this app: with three entries and this one at index 1, a draw of 1
    // is repeated until 0 or 2 comes. The picture of a rejected draw is replaced before the
    // function returns.
    do {
        app = &apps[static_cast<size_t>(draw(m_random))];
        PromotionViews::ShowPicture(cover.Get(), landscape ? app->appInterstitialLandscape : app->appInterstitialPortrait);
    } while (app->appBundle == Crosspromotion::appID);
    bundleID = app->appBundle;
}

void CrosspromotionInterstital::OpenApp() { PromotionViews::OpenStoreLink(bundleID, referral); }
