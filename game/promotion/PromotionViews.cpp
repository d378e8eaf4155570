#include "game/promotion/PromotionViews.h"

#include <filesystem>

#include "engine/platform/TextureCache.h"
#include "engine/ui/Image.h"
#include "game/promotion/Crosspromotion.h"
#include "game/shell/ParentalGate.h"

const CrossPromotionSetup* PromotionViews::Data() {
    Crosspromotion* cp = Crosspromotion::Instance();
    if (!cp) return nullptr;
    if (!Crosspromotion::crossPromoLoaded) cp->LoadPromotion();
    return cp->promotionData.get();
}

bool PromotionViews::Active() {
    const CrossPromotionSetup* d = Data();
    return d && d->promotionActive == promoActive::On;
}

std::vector<AppPromotion> PromotionViews::List() {
    const CrossPromotionSetup* d = Data();
    return d ? d->PromotionList() : std::vector<AppPromotion>{};
}

int PromotionViews::OtherApps(const std::vector<AppPromotion>& apps) {
    int n = 0;
    for (const auto& a : apps)
        if (a.appBundle != Crosspromotion::appID) ++n;
    return n;
}

std::string PromotionViews::StoreLink(const std::string& bundle, const std::string& referral) {
    return kStoreLink + bundle + referral;
}

void PromotionViews::OpenStoreLink(const std::string& bundle, const std::string& referral) {
    const CrossPromotionSetup* d = Data();
    if (!d || d->Platform != Platforms::Android || bundle.empty()) return;
    ParentalGate::OpenLink(StoreLink(bundle, referral));
}

void PromotionViews::ShowPicture(engine::Image* image, const std::string& path) {
    if (!image) return;
    std::error_code ec;
    bool file = !path.empty() && std::filesystem::is_regular_file(engine::TextureCache::Resolve(path), ec);
    image->sprite = file ? path : "";
    image->SetEnabled(file);
}
