// What the three promotion views (interstitial, more-games button, offerwall)
// share: the promotion settings in use, the store link, and pictures.
#pragma once
#include <string>
#include <vector>

#include "game/promotion/CrossPromotionSetup.h"

namespace engine {
class GameObject;
class Image;
}
class CrosspromotionMenuManager;

class PromotionViews {
public:
    // Every referral query starts so; each view appends this app's identifier and its placement.
    static constexpr const char* kReferralStart = "&amp;referrer=utm_source=";
    // The store application's details page; the app id follows.
    static constexpr const char* kStoreLink = "market://details?id=";

    // The settings in use, loading the packaged copy first when nothing is
    // loaded yet; nullptr without the loader (then every view stays hidden).
    static const CrossPromotionSetup* Data();
    static bool Active();  // the promotion is On
    // The list for the platform (a copy), or an empty one without data.
    static std::vector<AppPromotion> List();
    // How many apps of the list are not this app.
    static int OtherApps(const std::vector<AppPromotion>& apps);

    // Opens bundle's store page with the referral query (through the parental
    // gate) on Android; on any other platform, or without a bundle, nothing.
    static void OpenStoreLink(const std::string& bundle, const std::string& referral);
    // The store link itself: kStoreLink + bundle + referral.
    static std::string StoreLink(const std::string& bundle, const std::string& referral);

    // The promotion layer's controller above a panel (its parent), or nullptr.
    static CrosspromotionMenuManager* LayerOf(engine::GameObject* panel);
    // Shows a content picture, or a downloaded package's picture the loader
    // put in the texture cache; anything else hides the picture instead of
    // drawing a stand-in.
    static void ShowPicture(engine::Image* image, const std::string& path);
};
