// Every control a child taps on the home scene and its pop-ups, at the
// window's default 540 × 960: drawn at least 72 px (13 % of the width) each
// way, and reached by a tap on its centre.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "TouchTargets.h"
#include "game/ads/AdsManager.h"
#include "game/shell/Menu.h"

using namespace engine;
using gametest::GameWorld;

namespace {

struct TouchTargets : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    int checked = 0;

    // Every active, interactable control below `root`.
    void CheckControlsBelow(GameObject* root) { checked += gametest::ExpectControlsBelowTappable(*w, root); }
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
