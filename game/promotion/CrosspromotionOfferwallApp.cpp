/*
 * Makes one offerwall entry open its app's store link when tapped; the offerwall fills in the
 * bundle id and name after copying the entry.
 */
#include "game/promotion/CrosspromotionOfferwallApp.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/promotion/Crosspromotion.h"
#include "game/promotion/PromotionViews.h"

ENGINE_REGISTER(CrosspromotionOfferwallApp)
void CrosspromotionOfferwallApp::Bind(engine::ClassBuilder<CrosspromotionOfferwallApp>& b) {
    ENGINE_FIELD(b, appName);
    ENGINE_FIELD(b, referral);
    ENGINE_FIELD(b, bundleID);
    ENGINE_METHOD(b, OpenApp);
}

void CrosspromotionOfferwallApp::Awake() {
    // Names this app as the source and the offerwall rows as the medium, distinct from the
    // featured app's text.
    referral += Crosspromotion::appID + "&amp;utm_medium=Offerwall";
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OpenApp(); });
}

void CrosspromotionOfferwallApp::OnDestroy() {
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick.RemoveAllListeners();
}

void CrosspromotionOfferwallApp::OpenApp() { PromotionViews::OpenStoreLink(bundleID, referral); }
