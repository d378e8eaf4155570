// The promotion views of the home scene: interstitial, more-games button, offerwall.
#include <gtest/gtest.h>

#include <set>

#include "GameWorld.h"
#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "game/ads/AdsManager.h"
#include "game/promotion/Crosspromotion.h"
#include "game/promotion/CrosspromotionInterstital.h"
#include "game/promotion/CrosspromotionMoreGames.h"
#include "game/promotion/CrosspromotionOfferwall.h"
#include "game/promotion/CrosspromotionOfferwallApp.h"
#include "game/shell/ParentalGate.h"

using namespace engine;
using gametest::GameWorld;

namespace {

// Drives the three promotion views of the home scene and checks which apps they show, which store
// address they open and when the banner may appear. The views take their apps from the shared
// CrossPromotionSetup when the scene loads, so UseList changes that data and loads the scene
// again. This app's own bundle, kSelf, has to be left out everywhere and is named as the source in
// the store addresses. The gate, the screen size and the banner flag are static, so what one test
// sets can reach the next.
constexpr const char* kSelf = "com.Quillory.Tundra.Swirl.Kids";
// Ends in a slash because Btn appends a button's name to it.
constexpr const char* kPanel = "CanvasPromotion/CrossPromotionOfferwall/AnimationHolder/Panel/";

AppPromotion App(const std::string& key) {
    return {key, "com.Quillory." + key, "art/promo/" + key + "_icon.svg", "art/promo/" + key + "_portrait.svg",
            "art/promo/" + key + "_landscape.svg"};
}

struct Promo : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    void SetUp() override {
        w = std::make_unique<GameWorld>("HomeScene");
        w->Seconds(2);
        // With the gate off, a link opens within the call and its address can be read at once.
        // TearDown turns the gate on again, since the flag outlives the fixture.
        ParentalGate::enabled = false;
    }
    void TearDown() override { ParentalGate::enabled = true; }
    // Hands out the live setup and not a copy, so a write through it is seen by the game.
    CrossPromotionSetup& Data() { return *Crosspromotion::Instance()->promotionData; }
    // Replaces the list in use and enters the home scene again, so every view copies it.
    void UseList(std::vector<AppPromotion> apps, Platforms platform = Platforms::Android) {
        // Both platform lists get the same apps, so the choice of platform does not change what
        // the views show.
        Data().Platform = platform;
        Data().promotionGP = apps;
        Data().promotionIOS = apps;
        // Loading replaces the scene's objects. Pointers to the offerwall or the interstitial
        // taken before UseList must be fetched again after it.
        SceneManager::LoadScene("HomeScene");
        w->Seconds(2);
        // A later visit opens the interstitial over the home scene.
        if (auto* inter = CrosspromotionInterstital::Instance(); inter && inter->gameObject()->activeInHierarchy())
            inter->ClosePromotionInterstital();
        w->Frames(1);
    }
    CrosspromotionOfferwall* Wall() { return FindObjectOfType<CrosspromotionOfferwall>(); }
    void OpenWall() {
        // A failed ASSERT leaves this helper alone and the calling test runs on, so the tests
        // still check their pointers themselves.
        ASSERT_TRUE(w->Script("tap Canvas/Menus/TopButtonsHolder/MoreGames/ButtonScriptMoreGames\nwait 0.6"));
    }
    Button* Btn(const std::string& name) { return GameObject::Find(kPanel + name)->GetComponent<Button>(); }
};

}  // namespace

TEST_F(Promo, OfferwallRowsFeaturedAppAndStepping) {
    OpenWall();
    CrosspromotionOfferwall* wall = Wall();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->numberOfApps, 5);
    // Five apps split into 5 / 2 = 2 above and the remaining 3 below.
    EXPECT_EQ(wall->ContentUp->gameObject()->childCount(), 2);
    EXPECT_EQ(wall->ContentDown->gameObject()->childCount(), 3);
    // Each row's offset grows by 182.5 for an app in it: 2 * 182.5 = 365 and 3 * 182.5 = 547.5.
    EXPECT_FLOAT_EQ(wall->ContentUp->anchoredPosition.x, 365);
    EXPECT_FLOAT_EQ(wall->ContentDown->anchoredPosition.x, 547.5f);
    for (auto* row : {wall->ContentUp.Get(), wall->ContentDown.Get()})
        for (auto& e : row->gameObject()->children()) EXPECT_NE(e->GetComponent<CrosspromotionOfferwallApp>()->bundleID, kSelf);
    EXPECT_EQ(wall->bundle, wall->apps[0].appBundle);
    EXPECT_FALSE(Btn("Previous")->interactable);
    EXPECT_TRUE(Btn("Next")->interactable);

    // Forward to the last app, then back to the first.
    struct Step { bool forward; int index; bool prev, next; } steps[] = {
        {true, 1, true, true}, {true, 2, true, true}, {true, 3, true, true}, {true, 4, true, false},
        {true, 4, true, false}, {false, 3, true, true}, {false, 2, true, true}, {false, 1, true, true},
        {false, 0, false, true}};
    // A step past the end changes nothing: the fifth step forward stays at index 4 and does not
    // wrap round to 0. The buttons must agree with the index after each step, or a player could
    // press towards an app that is not there.
    for (const Step& s : steps) {
        wall->NextApp(s.forward);
        EXPECT_EQ(wall->currentFeaturedIndex, s.index);
        EXPECT_EQ(Btn("Previous")->interactable, s.prev) << "at " << s.index;
        EXPECT_EQ(Btn("Next")->interactable, s.next) << "at " << s.index;
    }
    EXPECT_FLOAT_EQ(Btn("Previous")->gameObject()->GetComponent<Image>()->color.r, 0.5f);
    EXPECT_EQ(wall->cover->sprite, wall->apps[0].appInterstitialLandscape);
}

TEST_F(Promo, StoreLinksCarryTheReferralAndOnlyAndroidOpensThem) {
    OpenWall();
    CrosspromotionOfferwall* wall = Wall();
    ASSERT_NE(wall, nullptr);
    // The three ways into the store differ in utm_medium alone, which tells the featured app, a
    // row entry and the interstitial apart.
    wall->OpenPromoApp();
    EXPECT_EQ(Application::LastOpenedUrl(), "market://details?id=" + wall->bundle + "&amp;referrer=utm_source=" +
                                                std::string(kSelf) + "&amp;utm_medium=OfferwallPromoApp");
    auto* entry = wall->ContentDown->gameObject()->GetChild(0)->GetComponent<CrosspromotionOfferwallApp>();
    entry->OpenApp();
    EXPECT_EQ(Application::LastOpenedUrl(), "market://details?id=" + entry->bundleID + "&amp;referrer=utm_source=" +
                                                std::string(kSelf) + "&amp;utm_medium=Offerwall");
    CrosspromotionInterstital* inter = CrosspromotionInterstital::Instance();
    ASSERT_NE(inter, nullptr);
    inter->ShowPromotionInterstital();
    w->Frames(1);
    inter->OpenApp();
    EXPECT_EQ(Application::LastOpenedUrl(), "market://details?id=" + inter->bundleID + "&amp;referrer=utm_source=" +
                                                std::string(kSelf) + "&amp;utm_medium=Interstital");

    // Clears the address left by the calls above, so an empty one proves that nothing opened. The
    // scene is not loaded again, so the views must look at the platform when they are clicked.
    Application::Reset();
    Data().Platform = Platforms::iOS;
    inter->OpenApp();
    wall->OpenPromoApp();
    entry->OpenApp();
    EXPECT_EQ(Application::LastOpenedUrl(), "");
}

TEST_F(Promo, InterstitialSkipsThisAppAndPicksThePictureByScreenShape) {
    // This app sits between the two others, so it has to be skipped from either side.
    UseList({App("icepops"), {"Self", kSelf, "", "", ""}, App("pizza")});
    CrosspromotionInterstital* inter = CrosspromotionInterstital::Instance();
    ASSERT_NE(inter, nullptr);
    inter->ShowPromotionInterstital();
    w->Frames(1);
    ASSERT_TRUE(inter->gameObject()->activeInHierarchy());
    // The landscape picture needs a width greater than the height; the square 700 by 700 screen
    // therefore gets the portrait one.
    for (Vec2 screen : {Vec2{540, 960}, Vec2{960, 540}, Vec2{700, 700}}) {
        Input::screenSize = screen;
        std::set<std::string> seen;
        // Forty picks give both remaining apps the chance to turn up, as the count of two below
        // requires.
        for (int i = 0; i < 40; ++i) {
            inter->SetApp();
            ASSERT_NE(inter->bundleID, kSelf);
            std::string key = inter->bundleID.substr(std::string("com.Quillory.").size());
            EXPECT_EQ(inter->cover->sprite, screen.x > screen.y ? App(key).appInterstitialLandscape
                                                                : App(key).appInterstitialPortrait)
                << screen.x << "x" << screen.y;
            seen.insert(inter->bundleID);
        }
        EXPECT_EQ(seen.size(), 2u);
    }
    // The size is static, so it is put back for the tests that follow.
    Input::screenSize = {540, 960};
}

TEST_F(Promo, OneRemainingAppAndAnOutOfRangeFeaturedIndex) {
    UseList({{"Self", kSelf, "", "", ""}, App("pizza")});
    CrosspromotionOfferwall* wall = Wall();
    ASSERT_NE(wall, nullptr);
    wall->currentFeaturedIndex = 7;  // as a scene might set it, before the panel first runs
    OpenWall();
    // Index 7 lies beyond the single app left, and the panel falls back to 0 on its first run
    // instead of reading past the list.
    EXPECT_EQ(wall->currentFeaturedIndex, 0);
    // One app gives 1 / 2 = 0 entries above and 1 below.
    EXPECT_EQ(wall->ContentUp->gameObject()->childCount(), 0);
    EXPECT_EQ(wall->ContentDown->gameObject()->childCount(), 1);
    EXPECT_EQ(wall->bundle, "com.Quillory.pizza");
    EXPECT_FALSE(Btn("Previous")->interactable);
    EXPECT_TRUE(Btn("Next")->interactable);
    wall->NextApp(true);
    EXPECT_FALSE(Btn("Next")->interactable);
}

TEST_F(Promo, ThisAppAloneOpensNothingAndHidesTheButton) {
    UseList({{"Self", kSelf, "", "", ""}});
    EXPECT_EQ(GameObject::Find("Canvas/Menus/TopButtonsHolder/MoreGames"), nullptr);
    EXPECT_TRUE(AdsManager::allowBannerShowing) << "a later visit with no interstitial to show keeps the banner";
    CrosspromotionInterstital* inter = CrosspromotionInterstital::Instance();
    ASSERT_NE(inter, nullptr);
    // Even a direct request must leave the panel hidden when no app remains after this one is
    // taken out.
    inter->ShowPromotionInterstital();
    w->Frames(1);
    EXPECT_FALSE(inter->gameObject()->activeInHierarchy());
}

TEST_F(Promo, BackKeyClosesEachPanelBringsTheBannerBackAndStaysHome) {
    OpenWall();
    EXPECT_FALSE(AdsManager::allowBannerShowing) << "the more-games button hides the banner";
    ASSERT_TRUE(w->Script("key back\nwait 0.3\nexpect inactive CanvasPromotion/CrossPromotionOfferwall"));
    EXPECT_TRUE(AdsManager::allowBannerShowing);

    // A later visit shows the interstitial without the banner.
    SceneManager::LoadScene("HomeScene");
    w->Seconds(1);
    EXPECT_FALSE(AdsManager::allowBannerShowing);
    ASSERT_TRUE(w->Script("expect active CanvasPromotion/CrosspromotionInterstital\nkey back\nwait 0.3\n"
                          "expect inactive CanvasPromotion/CrosspromotionInterstital"));
    EXPECT_TRUE(AdsManager::allowBannerShowing);
    // The home scene keeps an exit entry of its own for the back key, and the press that closed
    // the panel must not reach it too.
    EXPECT_FALSE(Application::QuitRequested()) << "the press belonged to the panel";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "HomeScene");
}
