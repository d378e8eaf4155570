// Every control a child taps on the home scene and its pop-ups, at the
// window's default 540 × 960: drawn at least 72 px (13 % of the width) each
// way, and reached by a tap on its centre.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>

#include "GameWorld.h"
#include "engine/platform/TextureCache.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdsManager.h"
#include "game/shell/Menu.h"

using namespace engine;
using gametest::GameWorld;

namespace {

constexpr float kMinPixels = 72;

// The part of a picture its opaque pixels cover, per axis (1, 1: edge to edge).
Vec2 OpaqueShare(const std::string& sprite) {
    static std::map<std::string, Vec2> cache;
    if (sprite.empty()) return {1, 1};
    if (auto it = cache.find(sprite); it != cache.end()) return it->second;
    SDL_Surface* loaded = IMG_Load(TextureCache::Resolve(sprite).c_str());
    EXPECT_NE(loaded, nullptr) << sprite;
    if (!loaded) return {1, 1};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] > 127) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    Vec2 share = maxX < 0 ? Vec2{0, 0}
                          : Vec2{static_cast<float>(maxX - minX + 1) / static_cast<float>(s->w),
                                 static_cast<float>(maxY - minY + 1) / static_cast<float>(s->h)};
    SDL_FreeSurface(s);
    return cache[sprite] = share;
}

bool IsOrIsBelow(GameObject* g, GameObject* ancestor) {
    for (; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

struct TouchTargets : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    int checked = 0;

    // Every active, interactable control below `root`.
    void CheckControlsBelow(GameObject* root) {
        std::vector<Selectable*> controls;
        root->GetComponentsInChildren<Selectable>(controls, false);
        for (Selectable* control : controls) {
            GameObject* go = control->gameObject();
            if (!control->isActiveAndEnabled() || !control->IsInteractable()) continue;
            std::string path = go->Path();
            Rect r;
            ASSERT_TRUE(w->runtime.ScreenRectOf(go, r)) << path;
            auto* image = go->GetComponent<Image>();
            Vec2 share = OpaqueShare(image ? image->sprite : "");
            EXPECT_GE(r.w * share.x, kMinPixels) << path << " is drawn " << r.w * share.x << " px wide";
            EXPECT_GE(r.h * share.y, kMinPixels) << path << " is drawn " << r.h * share.y << " px high";
            GameObject* hit = EventSystem::Current()->Raycast({r.x + r.w / 2, r.y + r.h / 2});
            EXPECT_TRUE(IsOrIsBelow(hit, go)) << path << ": a tap on its centre reaches "
                                              << (hit ? hit->Path() : std::string("nothing"));
            ++checked;
        }
    }
};

// With and without the banner across the top (its layer takes the touches there).
struct TouchTargetsWithBanner : TouchTargets, ::testing::WithParamInterface<int> {};

TEST_P(TouchTargetsWithBanner, HomeSceneAndEveryPopUpAt540By960) {
    w = std::make_unique<GameWorld>("Intro", 60, std::filesystem::path{}, gametest::DailyRewardToday::Due,
                                    Vec2{540, 960});
    if (GetParam() > 0) {
        ASSERT_TRUE(w->Script("ads banner ready " + std::to_string(GetParam())));
    }
    ASSERT_TRUE(w->UntilScene("HomeScene", 9));
    w->Seconds(2.5f);
    EXPECT_EQ(AdsManager::bannerHeight > 0, GetParam() > 0);
    GameObject* popUps = GameObject::Find("Canvas/PopUps");
    ASSERT_NE(popUps, nullptr);
    ASSERT_TRUE(GameObject::Find("Canvas/PopUps/DailyReward")->activeInHierarchy());
    {
        SCOPED_TRACE("daily reward");
        CheckControlsBelow(GameObject::Find("Canvas/PopUps/DailyReward"));
    }
    GameObject::Find("Canvas/PopUps/DailyReward")->GetComponent<DailyRewards>()->Collect();
    w->Seconds(2.5f);
    {
        SCOPED_TRACE("home");
        CheckControlsBelow(GameObject::Find("Canvas/Menus"));
    }
    for (const auto& panel : popUps->children()) {
        if (!panel->GetComponent<Menu>()) continue;
        SCOPED_TRACE(panel->name());
        MenuManager::Instance->ShowPopUpMenu(panel.get());
        w->Seconds(0.6f);
        CheckControlsBelow(panel.get());
        MenuManager::Instance->ClosePopUpMenu(panel.get());
        w->Seconds(0.6f);
    }
    EXPECT_GE(checked, 18) << "the controls of the home scene, the reward, settings, rate, message and dialog";
}

INSTANTIATE_TEST_SUITE_P(Banner, TouchTargetsWithBanner, ::testing::Values(0, 84),
                         [](const ::testing::TestParamInfo<int>& i) { return "Height" + std::to_string(i.param); });

}  // namespace
