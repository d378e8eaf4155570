// The cup decoration scene: choosing, the second cup, unlocks, the drink stage.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "game/decoration/CupDecorationScene.h"

using namespace engine;
using gametest::GameWorld;

namespace {

struct Cup : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    CupDecorationScene* cup = nullptr;
    void SetUp() override {
        GameData::SmoothieColor = {0.9f, 0.3f, 0.4f, 1};
        w = std::make_unique<GameWorld>("CupDecoration");
        GameData::SmoothieColor = {0.9f, 0.3f, 0.4f, 1};  // the launch reset it; the kitchen would have set it
        w->Seconds(3);
        cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
        ASSERT_NE(cup, nullptr);
    }
    float Level() const { return static_cast<RectTransform*>(cup->ImgSmoothie->transform())->anchoredPosition.y; }
    void ToDrinkStage() {
        cup->ButtonNextMenu();
        w->Seconds(1.5f);
        cup->ButtonNextMenu();
        w->Seconds(1.5f);
        ASSERT_EQ(cup->bottomMenu, 2);
    }
};

TEST_F(Cup, BothCupsTakeTheDrinkBackgroundAndPatternTogether) {
    EXPECT_EQ(cup->ImgSmoothie->color, CupDecorationScene::CupDrinkColor(GameData::SmoothieColor));
    EXPECT_EQ(cup->SC_ImgSmoothie->color, cup->ImgSmoothie->color);
    cup->ButtonShowPopUpBGClicked();
    w->Seconds(0.5f);
    cup->ButtonSelectBGClicked(2);
    EXPECT_EQ(cup->ImgBackground->sprite, cup->BackgroundSprites[2]);
    EXPECT_EQ(cup->SC_ImgBackground->sprite, cup->BackgroundSprites[2]);
    EXPECT_FALSE(cup->CupPatternLine->gameObject()->activeSelf());
    cup->ButtonShowPopUpPatternClicked();
    w->Seconds(0.5f);
    cup->ButtonSelectPatternClicked(4);
    for (Image* p : {cup->CupPattern.Get(), cup->SC_CupPattern.Get()}) {
        EXPECT_EQ(p->sprite, cup->PatternSprites[4]);
        EXPECT_EQ(p->color, Color::White());
    }
    for (Image* line : {cup->CupPatternLine.Get(), cup->SC_CupPatternLine.Get()}) {
        EXPECT_TRUE(line->gameObject()->activeSelf());
        EXPECT_EQ(line->color, cup->PatternTopLineColors[4]);
    }
}

TEST_F(Cup, ALockedItemChangesNothingAndUnlocksComeStickerPatternBackground) {
    cup->ButtonShowPopUpBGClicked();
    w->Seconds(0.5f);
    std::string before = cup->ImgBackground->sprite;
    cup->ButtonSelectBGClicked(1);
    EXPECT_EQ(cup->ImgBackground->sprite, before);
    EXPECT_EQ(cup->videoBGInd, 1);
    EXPECT_TRUE(cup->PopUpBacgrounds->activeSelf()) << "the pop-up stays open";
    cup->videoPatternInd = 3;
    cup->videoStickerInd = 5;
    cup->UnlockItem();
    EXPECT_EQ(GameData::unlockedStickers[5], 1);
    EXPECT_EQ(cup->videoStickerInd, -1);
    cup->UnlockItem();
    EXPECT_EQ(GameData::unlockedPatterns[3], 1);
    cup->UnlockItem();
    EXPECT_EQ(GameData::unlockedBackgrounds[1], 1);
    EXPECT_FALSE(cup->BackgroundButtonsHolder->GetChild(1)->GetChild(1)->activeSelf());
    EXPECT_EQ(Prefs::GetString("Data2"), "1,1,1,0,1,0,1,0,1,0,1,0,");
}

TEST_F(Cup, DrinkingLowersTheLevelOnlyWhileHeldAndDrinkAgainRefills) {
    ToDrinkStage();
    EXPECT_TRUE(cup->DrinkButon->gameObject()->activeSelf());
    float start = Level();
    cup->SmoothieImageButtonDown();
    w->Seconds(1);
    cup->SmoothieImageButtonUp();
    EXPECT_NEAR(Level(), start - 80, 80.0f / 60 + 1e-3);
    float held = Level();
    w->Seconds(1);
    EXPECT_FLOAT_EQ(Level(), held) << "releasing keeps the level";
    cup->SmoothieImageButtonDown();
    w->Seconds(8);
    EXPECT_GE(Level(), cup->drinkEndPosition - 80.0f / 60);
    EXPECT_FALSE(cup->bDrink);
    EXPECT_FALSE(cup->DrinkButon->gameObject()->activeSelf()) << "the empty cup hides the button";
    w->Seconds(2.5f);
    EXPECT_TRUE(cup->PopupDrinkAgain->activeSelf());
    w->Seconds(0.5f);
    cup->ButtonDrinkAgainYesClicked();
    EXPECT_FLOAT_EQ(Level(), -10) << "refilled to the full level, not the one read at the start";
    EXPECT_TRUE(cup->DrinkButon->gameObject()->activeSelf());
}

}  // namespace

namespace {

// A minute of a child dragging stickers about: nothing crashes and none is lost.
TEST(CupSoak, AMinuteOfDraggingKeepsEveryStickerOnTheCup) {
    GameWorld w("CupDecoration");
    w.Seconds(3);
    auto* cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
    for (int i = 0; i < 6; ++i) {
        cup->ButtonShowPopUpStickerClicked();
        w.Seconds(0.5f);
        cup->ButtonSelectStickerClicked(2 * i);
        w.Seconds(0.6f);
    }
    GameObject* holder = GameObject::Find("Canvas/CupGroup/Stickers");
    ASSERT_EQ(holder->childCount(), 6);
    unsigned seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    double end = Time::time + 60;
    while (Time::time < end) {
        GameObject* s = holder->GetChild(next(holder->childCount()));
        Rect r;
        ASSERT_TRUE(w.runtime.ScreenRectOf(s, r));
        Vec2 from = r.Center(), to{static_cast<float>(60 + next(420)), static_cast<float>(200 + next(560))};
        Input::Queue(Input::EventType::PointerDown, from);
        w.Frames(1);
        for (int k = 1; k <= 20; ++k) {
            Input::Queue(Input::EventType::PointerMove, Vec2::Lerp(from, to, k / 20.0f));
            w.Frames(1);
        }
        Input::Queue(Input::EventType::PointerUp, to);
        w.Frames(10);
    }
    EXPECT_EQ(holder->childCount(), 6);
    for (auto& s : holder->children()) {
        Vec3 p = s->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LT(std::fabs(p.x), 2000);
        EXPECT_LT(std::fabs(p.y), 2000);
    }
}

}  // namespace
