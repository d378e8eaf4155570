/*
 * Builds the wall of promoted apps once in Start and then steps a featured app through the same
 * list. Start copies the list without this app, divides it over two rows of entries copied from
 * appPrefab, and features the app at currentFeaturedIndex. NextApp moves that index, and
 * ChangePromoApp shows the app and stores its bundle id, which OpenPromoApp uses for the store
 * link. Entries handle their own taps; showing and closing the panel is left to the manager on its
 * parent.
 */
#include "game/promotion/CrosspromotionOfferwall.h"

#include "engine/core/GameObject.h"
#include "game/promotion/Crosspromotion.h"
#include "game/promotion/CrosspromotionMenuManager.h"
#include "game/promotion/CrosspromotionOfferwallApp.h"
#include "game/promotion/PromotionViews.h"

ENGINE_REGISTER(CrosspromotionOfferwall)
void CrosspromotionOfferwall::Bind(engine::ClassBuilder<CrosspromotionOfferwall>& b) {
    ENGINE_FIELD(b, ContentUp);
    ENGINE_FIELD(b, ContentDown);
    ENGINE_FIELD(b, Next);
    ENGINE_FIELD(b, Previous);
    ENGINE_FIELD(b, PromoApp);
    ENGINE_FIELD(b, ExitOfferwall);
    ENGINE_FIELD(b, appPrefab);
    ENGINE_FIELD(b, cover);
    ENGINE_FIELD(b, appName);
    ENGINE_FIELD(b, appIcon);
    ENGINE_FIELD(b, bundle);
    ENGINE_FIELD(b, referral);
    ENGINE_FIELD(b, currentFeaturedIndex);
    ENGINE_FIELD(b, numberOfApps);
    ENGINE_FIELD(b, firstRowNumberOfApps);
    ENGINE_FIELD(b, secondRowNumberOfApps);
    ENGINE_METHOD(b, ShowPromotionOfferwall);
    ENGINE_METHOD(b, ClosePromotionOfferwall);
    ENGINE_METHOD(b, NextApp);
    ENGINE_METHOD(b, ChangePromoApp);
    ENGINE_METHOD(b, OpenPromoApp);
}


// Clearing interactable is what disables the button; the grey tint only makes that visible, and
// needs an Image on the button's own object.
void CrosspromotionOfferwall::SetEnabled(engine::Button* button, bool on) {
    if (!button) return;
    button->interactable = on;
    if (auto* img = button->gameObject()->GetComponent<engine::Image>())
        img->color = on ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
}

void CrosspromotionOfferwall::Start() {
    if (!PromotionViews::Active()) return;
    referral += Crosspromotion::appID + "&amp;utm_medium=OfferwallPromoApp";
    if (PromoApp) PromoApp->onClick.AddListener([this] { OpenPromoApp(); });

    apps = PromotionViews::List();
    // Walks from the back because erasing shifts only the later elements, which have been checked
    // already.
    for (int i = static_cast<int>(apps.size()) - 1; i >= 0; --i)
        if (apps[static_cast<size_t>(i)].appBundle == Crosspromotion::appID) apps.erase(apps.begin() + i);
    int n = numberOfApps = static_cast<int>(apps.size());
    // Five apps give 2 above and 3 below, so the lower row starts at list index 2; a single app
    // goes below.
    firstRowNumberOfApps = n / 2;
    secondRowNumberOfApps = n - n / 2;
    for (int i = 0; i < firstRowNumberOfApps; ++i) MakeEntry(apps[static_cast<size_t>(i)], ContentUp.Get());
    for (int i = 0; i < secondRowNumberOfApps; ++i)
        MakeEntry(apps[static_cast<size_t>(firstRowNumberOfApps + i)], ContentDown.Get());
    // Two entries put a row at x = 365, three at 547.5.
    if (ContentUp) ContentUp->anchoredPosition = {static_cast<float>(firstRowNumberOfApps) * kHalfEntry, 0};
    if (ContentDown) ContentDown->anchoredPosition = {static_cast<float>(secondRowNumberOfApps) * kHalfEntry, 0};

    if (ExitOfferwall) ExitOfferwall->onClick.AddListener([this] { ClosePromotionOfferwall(); });
    if (Next) Next->onClick.AddListener([this] { NextApp(true); });
    if (Previous) Previous->onClick.AddListener([this] { NextApp(false); });

    if (n == 0) {
        // Nothing to feature: the featured area and the steppers are off.
        if (PromoApp) PromoApp->gameObject()->SetActive(false);
        SetEnabled(Next.Get(), false);
        SetEnabled(Previous.Get(), false);
        return;
    }
    // The index is a bound field and may not fit the list's length; it then falls back to the
    // first app.
    if (currentFeaturedIndex > n - 1 || currentFeaturedIndex < 0) currentFeaturedIndex = 0;
    ChangePromoApp(currentFeaturedIndex);
    if (currentFeaturedIndex == 0)
        SetEnabled(Previous.Get(), false);
    else if (currentFeaturedIndex == n - 1)
        SetEnabled(Next.Get(), false);
}

void CrosspromotionOfferwall::MakeEntry(const AppPromotion& app, engine::RectTransform* row) {
    if (!appPrefab || !row) return;
    engine::GameObject* e = engine::Instantiate(appPrefab.Get(), row->gameObject());
    e->SetActive(true);
    // The copy takes the template's position, while scale and rotation are reset to neutral.
    e->transform()->localScale = {1, 1, 1};
    e->transform()->localPosition = appPrefab->transform()->localPosition;
    e->transform()->localEulerAngles = {0, 0, 0};
    e->SetName(app.appName);
    if (engine::GameObject* icon = e->FindChild("Icon"))
        PromotionViews::ShowPicture(icon->GetComponent<engine::Image>(), app.appIcon);
    // Setting the bundle id after the copy exists is in time: the entry reads it only when tapped.
    if (auto* entry = e->GetComponent<CrosspromotionOfferwallApp>()) {
        entry->SetBundle(app.appBundle);
        if (entry->appName) entry->appName->text = app.appName;
    }
}

void CrosspromotionOfferwall::OnDestroy() {
    if (Next) Next->onClick.RemoveAllListeners();
    if (Previous) Previous->onClick.RemoveAllListeners();
}

void CrosspromotionOfferwall::ShowPromotionOfferwall() {
    if (!PromotionViews::Active()) return;
    if (CrosspromotionMenuManager* m = PromotionViews::LayerOf(gameObject())) m->ShowMenu(gameObject());
}

void CrosspromotionOfferwall::ClosePromotionOfferwall() {
    if (CrosspromotionMenuManager* m = PromotionViews::LayerOf(gameObject())) m->CloseMenu(gameObject());
}

void CrosspromotionOfferwall::NextApp(bool forward) {
    int n = numberOfApps;
    // A reference, so the steps below change the field itself.
    int& i = currentFeaturedIndex;
    if (forward) {
        if (i < n - 1) ChangePromoApp(++i);
        if (i == 1)
            SetEnabled(Previous.Get(), true);
        else if (i == n - 1)
            SetEnabled(Next.Get(), false);
    } else {
        // Next is switched on again before the step, while i still tells that the last app is
        // being left.
        if (i == n - 1) SetEnabled(Next.Get(), true);
        if (i >= 1) ChangePromoApp(--i);
        if (i == 0) SetEnabled(Previous.Get(), false);
    }
}

// Does not touch currentFeaturedIndex; the caller keeps it in step. An index outside the list
// leaves the featured app as it was.
void CrosspromotionOfferwall::ChangePromoApp(int index) {
    if (index < 0 || index >= numberOfApps) return;
    const AppPromotion& app = apps[static_cast<size_t>(index)];
    PromotionViews::ShowPicture(cover.Get(), app.appInterstitialLandscape);
    if (appName) appName->text = app.appName;
    PromotionViews::ShowPicture(appIcon.Get(), app.appIcon);
    bundle = app.appBundle;
}

void CrosspromotionOfferwall::OpenPromoApp() { PromotionViews::OpenStoreLink(bundle, referral); }
