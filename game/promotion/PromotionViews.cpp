/*
 * Gives the promotion panels one way to the shared promotion data and to the actions they have in
 * common. Active, List and OpenStoreLink go through Data, which has the loader load first if
 * nothing is loaded yet.
 */
#include "game/promotion/PromotionViews.h"

#include <filesystem>

#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "game/promotion/Crosspromotion.h"
#include "game/promotion/CrosspromotionMenuManager.h"
#include "game/shell/ParentalGate.h"

// Null without a loader or without data, so callers must check. The pointer does not own the data;
// a list copied with List outlives a later change of promotionData.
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

// Does nothing unless the data is for Android and a bundle id is given; the link is handed to
// ParentalGate.
void PromotionViews::OpenStoreLink(const std::string& bundle, const std::string& referral) {
    const CrossPromotionSetup* d = Data();
    if (!d || d->Platform != Platforms::Android || bundle.empty()) return;
    ParentalGate::OpenLink(StoreLink(bundle, referral));
}

CrosspromotionMenuManager* PromotionViews::LayerOf(engine::GameObject* panel) {
    engine::GameObject* p = panel ? panel->parent() : nullptr;
    return p ? p->GetComponent<CrosspromotionMenuManager>() : nullptr;
}

void PromotionViews::ShowPicture(engine::Image* image, const std::string& path) {
    if (!image) return;
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing.
    bool file = !path.empty() && std::filesystem::is_regular_file(engine::TextureCache::Resolve(path), ec);
    // A downloaded package's picture is in the texture cache already (Crosspromotion).
    engine::RenderSystem* rs = engine::RenderSystem::Current();
    engine::Vec2 size;
    // size is not used further; the call only tells whether the cache knows the picture. With
    // neither a file nor a cached picture the image is cleared and switched off.
    bool downloaded = !file && path.rfind("downloaded:", 0) == 0 && rs && rs->Textures().NaturalSize(path, size);
    image->sprite = file || downloaded ? path : "";
    image->SetEnabled(file || downloaded);
}
