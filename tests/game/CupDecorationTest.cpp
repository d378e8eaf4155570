// The cup decoration scene: choosing, the second cup, unlocks, the drink stage,
// the tutorial hand and its hold hint, the back key on the drink-again
// question, and how the drink and the art look as drawn at 540 × 960.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/decoration/CupDecorationScene.h"
#include "game/smoothie/BlenderHandle.h"
#include "game/smoothie/MixSmoothie.h"
#include "game/smoothie/Tutorial.h"

using namespace engine;
using gametest::GameWorld;

namespace {

// Gives each test a new game standing in the cup scene. The world owns the scene, so cup is a
// plain pointer that is valid only as long as w lives.
struct Cup : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    CupDecorationScene* cup = nullptr;
    void SetUp() override {
        GameData::SmoothieColor = {0.9f, 0.3f, 0.4f, 1};
        w = std::make_unique<GameWorld>("CupDecoration");
        GameData::SmoothieColor = {0.9f, 0.3f, 0.4f, 1};  // the launch reset it; the kitchen would have set it
        // The scene's start sequence takes about 2.8 s, so after 3 s the menu is there and the
        // buttons can be used.
        w->Seconds(3);
        cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
        ASSERT_NE(cup, nullptr);
    }
    // The level is the height of the drink's picture: it falls while drinking, from -10 for a full
    // cup to drinkEndPosition for an empty one.
    float Level() const { return static_cast<RectTransform*>(cup->ImgSmoothie->transform())->anchoredPosition.y; }
    void Tap(GameObject* go) {
        Rect r;
        ASSERT_TRUE(w->runtime.ScreenRectOf(go, r));
        Input::Queue(Input::EventType::PointerDown, r.Center());
        w->Frames(1);
        Input::Queue(Input::EventType::PointerUp, r.Center());
        w->Frames(1);
    }
    // Drinking lowers the level by 80 units a second, so a 7 s hold covers 560. The wait
    // afterwards leaves time for the question to appear. An assert in a helper leaves only the
    // helper, so a test goes on after a failure here.
    void DrinkItAll() {
        cup->SmoothieImageButtonDown();
        w->Seconds(7);
        cup->SmoothieImageButtonUp();
        w->Seconds(4.5f);
        ASSERT_TRUE(cup->PopupDrinkAgain->activeInHierarchy());
    }
    // Two presses of Next lead from the first menu to the drink stage, number 2. Each needs its
    // 1.5 s before the next press.
    void ToDrinkStage() {
        cup->ButtonNextMenu();
        w->Seconds(1.5f);
        cup->ButtonNextMenu();
        w->Seconds(1.5f);
        ASSERT_EQ(cup->bottomMenu, 2);
    }
};

TEST_F(Cup, BothCupsTakeTheDrinkBackgroundAndPatternTogether) {
    // Compared with CupDrinkColor and not with SmoothieColor itself, as the cup shows a colour
    // worked out from it.
    EXPECT_EQ(cup->ImgSmoothie->color, CupDecorationScene::CupDrinkColor(GameData::SmoothieColor));
    EXPECT_EQ(cup->SC_ImgSmoothie->color, cup->ImgSmoothie->color);
    cup->ButtonShowPopUpBGClicked();
    w->Seconds(0.5f);
    // Item 2 is free to use. Backgrounds with an odd index start locked, which is why the next
    // test takes item 1.
    cup->ButtonSelectBGClicked(2);
    EXPECT_EQ(cup->ImgBackground->sprite, cup->BackgroundSprites[2]);
    EXPECT_EQ(cup->SC_ImgBackground->sprite, cup->BackgroundSprites[2]);
    // A background alone must not bring up the pattern's top line; it appears only once a pattern
    // is chosen.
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
        // The line's colour goes by the pattern's index, so the two lists must keep the same
        // order.
        EXPECT_EQ(line->color, cup->PatternTopLineColors[4]);
    }
}

TEST_F(Cup, ALockedItemChangesNothingAndUnlocksComeStickerPatternBackground) {
    cup->ButtonShowPopUpBGClicked();
    w->Seconds(0.5f);
    std::string before = cup->ImgBackground->sprite;
    // A locked item is only remembered in videoBGInd, to be opened by a later UnlockItem; the cup
    // stays as it was.
    cup->ButtonSelectBGClicked(1);
    EXPECT_EQ(cup->ImgBackground->sprite, before);
    EXPECT_EQ(cup->videoBGInd, 1);
    EXPECT_TRUE(cup->PopUpBacgrounds->activeSelf()) << "the pop-up stays open";
    // Set directly so that all three kinds are waiting at once. Each UnlockItem then opens one,
    // which makes the order visible: sticker 5, pattern 3, background 1.
    cup->videoPatternInd = 3;
    cup->videoStickerInd = 5;
    cup->UnlockItem();
    EXPECT_EQ(GameData::unlockedStickers[5], 1);
    // -1 means that nothing is waiting. Without this reset the next call would open the same
    // sticker again instead of the pattern.
    EXPECT_EQ(cup->videoStickerInd, -1);
    cup->UnlockItem();
    EXPECT_EQ(GameData::unlockedPatterns[3], 1);
    cup->UnlockItem();
    EXPECT_EQ(GameData::unlockedBackgrounds[1], 1);
    EXPECT_FALSE(cup->BackgroundButtonsHolder->GetChild(1)->GetChild(1)->activeSelf());
    // The stored form of the backgrounds, one digit for each of the 12. The second is now 1; the
    // other odd ones are still 0.
    EXPECT_EQ(Prefs::GetString("Data2"), "1,1,1,0,1,0,1,0,1,0,1,0,");
}

TEST_F(Cup, DrinkingLowersTheLevelOnlyWhileHeldAndDrinkAgainRefills) {
    ToDrinkStage();
    EXPECT_TRUE(cup->DrinkButon->gameObject()->activeSelf());
    float start = Level();
    cup->SmoothieImageButtonDown();
    w->Seconds(1);
    cup->SmoothieImageButtonUp();
    // One second at 80 units a second, give or take one frame's step of 80 / 60, about 1.33 units.
    EXPECT_NEAR(Level(), start - 80, 80.0f / 60 + 1e-3);
    float held = Level();
    w->Seconds(1);
    EXPECT_FLOAT_EQ(Level(), held) << "releasing keeps the level";
    cup->SmoothieImageButtonDown();
    // Held longer than the cup lasts, with no release: drinking has to stop by itself at the
    // bottom.
    w->Seconds(8);
    // The last step may pass the end position, but by no more than one frame's worth.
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

TEST_F(Cup, TheBackKeyOnTheDrinkAgainQuestionFillsTheCupAgain) {
    ToDrinkStage();
    DrinkItAll();
    EXPECT_FALSE(cup->DrinkButon->gameObject()->activeSelf());
    // Sent as a key through the script, so it takes the whole way through the back key handling
    // instead of calling the button's function.
    ASSERT_TRUE(w->Script("key back\nwait 1"));
    EXPECT_FALSE(cup->PopupDrinkAgain->activeInHierarchy());
    EXPECT_TRUE(cup->DrinkButon->gameObject()->activeInHierarchy()) << "the drink button is back";
    EXPECT_FLOAT_EQ(Level(), cup->drinkStartPosition);
    // The question must have taken its own entry off the stack. If it stayed, the next back key
    // would go to a closed pop-up and not to the home question.
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, std::vector<std::string>{"ButtonHomeClicked"});
    // Play goes on: a hold drinks again, and the next back key asks about going home.
    cup->SmoothieImageButtonDown();
    w->Seconds(1);
    cup->SmoothieImageButtonUp();
    // A second of drinking takes about 80 units; asking for more than 60 leaves room for timing.
    EXPECT_LT(Level(), cup->drinkStartPosition - 60);
    ASSERT_TRUE(w->Script("wait 2\nkey back\nwait 1"));
    EXPECT_TRUE(cup->PopupAreYouSure->activeInHierarchy());
}

TEST_F(Cup, AQuickTapOnTheDrinkButtonShowsAHandPressingAndHoldingIt) {
    ToDrinkStage();
    Tutorial* tut = Tutorial::Instance.Get();
    ASSERT_NE(tut, nullptr);
    GameObject* button = cup->DrinkButon->gameObject();
    // A marker under the button that says where the fingertip should point.
    Transform* spot = button->transform()->Find("TutSpot1");
    ASSERT_NE(spot, nullptr);
    // At 60 frames a second, 15 frames are 0.25 s and 30 are 0.5 s. The limit between a tap and a
    // hold lies somewhere between these two, and the test doesn't pin it down further.
    struct Case {
        const char* press;
        int frames;
        bool hint;
    } cases[] = {{"a tap", 1, true}, {"a press of 0.25 s", 15, true}, {"a hold of 0.5 s", 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        Rect r;
        ASSERT_TRUE(w->runtime.ScreenRectOf(button, r));
        Input::Queue(Input::EventType::PointerDown, r.Center());
        w->Frames(c.frames);
        Input::Queue(Input::EventType::PointerUp, r.Center());
        w->Frames(1);
        // The hint takes a moment to appear, so neither its presence nor its absence can be judged
        // right after the release.
        w->Seconds(0.3f);
        EXPECT_EQ(tut->bActive, c.hint);
        if (!c.hint) continue;
        EXPECT_EQ(tut->phase, 1);
        w->Seconds(0.3f);
        EXPECT_EQ(tut->animTutorial->GetCurrentStateName(), "pointerDown") << "the finger pressed";
        Vec3 at = tut->animTutorial->transform()->position(), want = spot->position();
        EXPECT_NEAR(at.x, want.x, 1e-2);
        EXPECT_NEAR(at.y, want.y, 1e-2);
        // Looked at again 1.2 s later, because a hand that only taps would have lifted its finger
        // by now. This one has to show a hold.
        w->Seconds(1.2f);
        EXPECT_EQ(tut->animTutorial->GetCurrentStateName(), "pointerDown") << "and held there";
        EXPECT_NEAR(tut->animTutorial->transform()->position().y, want.y, 1e-2);
        // Pressing the button again ends the hint at once.
        cup->SmoothieImageButtonDown();
        EXPECT_FALSE(tut->bActive);
        cup->SmoothieImageButtonUp();  // released within the frame: a tap again, so the hint starts over
        tut->StopTutorial();
        // Longer than the 3.6 s after which the menu hint returns, so a hint that was merely
        // hidden would be seen again.
        w->Seconds(4);
        EXPECT_FALSE(tut->bActive) << "stopped, it does not come back";
    }
}

// The cup scene's start sequence ends by calling the tutorial: the hand taps the
// first entry of the bottom menu and comes back until the player acts.
TEST(CupTutorial, TheHandTapsTheFirstMenuEntryAndComesBackUntilAPopUpOpens) {
    GameWorld w("CupDecoration");
    Tutorial* tut = Tutorial::Instance.Get();
    ASSERT_NE(tut, nullptr);
    Animator* holder = tut->animTutorialHolder.Get();
    Transform* spot = GameObject::Find("Canvas/BottomMenu/Buttons/ButtonBackground")->transform()->Find("TutSpot0");
    ASSERT_NE(spot, nullptr);
    std::vector<std::string> events;
    std::string state = holder->GetCurrentStateName();
    bool active = false;
    // Steps one frame at a time and notes each change with its frame number, the state of the
    // holder before the shown flag. The counter is passed by reference, so numbers run on across
    // calls.
    auto run = [&](int frames, int& frame) {
        for (int i = 0; i < frames; ++i) {
            w.Frames(1);
            ++frame;
            if (holder->GetCurrentStateName() != state) events.push_back(std::to_string(frame) + " " +
                                                                         holder->GetCurrentStateName());
            state = holder->GetCurrentStateName();
            if (tut->bActive != active) events.push_back(std::to_string(frame) + (tut->bActive ? " shown" : " gone"));
            active = tut->bActive;
        }
    };
    int frame = 0;
    // 2.8 s are 168 frames, plus the one the scene starts on: the hint shows at 169, and 172 is
    // just after it.
    run(172, frame);
    ASSERT_TRUE(tut->bActive);
    Vec3 at = tut->animTutorial->transform()->position(), want = spot->position();
    EXPECT_NEAR(at.x, want.x, 1e-2) << "the fingertip on the background entry";
    EXPECT_NEAR(at.y, want.y, 1e-2);
    // Runs up to frame 700, enough for two rounds. The hand hides 108 frames after it shows (1.8
    // s), is gone 12 later (0.2 s) and returns 216 after that (3.6 s): 169, 277, 289, 505.
    run(700 - frame, frame);
    // 0.5 s to the curtain, 1 s to the menu, the 0.2 s fade of Next, 1 s, then the
    // 0.1 s opening of the hint
    // (2.8 s and the frame the scene starts on), taps 0.8 s later and hides 1 s after that, gone
    // 0.2 s later, back 3.6 s after it went, as in the kitchen.
    EXPECT_EQ(events, (std::vector<std::string>{"169 ShowTutorial", "169 shown", "277 HideTutorial", "289 gone",
                                                "505 ShowTutorial", "505 shown", "613 HideTutorial", "625 gone"}));
    auto* cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
    // The second round ends at 625, and 216 frames more make 841, so at 845 the hint is up for the
    // third time.
    run(845 - frame, frame);
    ASSERT_TRUE(tut->bActive) << "shown a third time";
    cup->ButtonShowPopUpBGClicked();
    events.clear();
    // Ten seconds, while a full round takes 336 frames, so a hint that came back would be in the
    // list. Both events fall on frame 846: a pop-up removes the hint without the usual 12 frames
    // of hiding.
    run(600, frame);
    EXPECT_EQ(events, (std::vector<std::string>{"846 HideTutorial", "846 gone"})) << "a pop-up ends the hint";
}

// The frame as drawn, read back from a screenshot: colours at canvas points.
struct Drawn {
    // Owned by this object and null when the screenshot or its loading failed. At then returns a
    // default colour, so a test reports the failure instead of crashing.
    SDL_Surface* s = nullptr;
    GameWorld& w;
    explicit Drawn(GameWorld& world) : w(world) {
        std::string path = (w.dataDir() / "drawn.png").string(), error;
        std::filesystem::create_directories(w.dataDir());
        EXPECT_TRUE(w.runtime.Screenshot(path, error)) << error;
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // After the conversion the bytes of a pixel lie in the order red, green, blue, alpha,
            // whatever format the file was loaded in. At relies on that order.
            s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
        EXPECT_NE(s, nullptr);
    }
    ~Drawn() { SDL_FreeSurface(s); }
    // A copy would hold the same surface, and it would be freed twice.
    Drawn(const Drawn&) = delete;
    Drawn& operator=(const Drawn&) = delete;
    // At a canvas point (720 × 1280, origin top left).
    Color At(Vec2 canvas) const {
        if (!s) return {};
        // The frame is 540 wide and the canvas 720, a factor of 0.75: canvas point 300, 760 is
        // read at pixel 225, 570.
        Vec2 p = w.runtime.CanvasToScreen(canvas);
        // Rows are pitch bytes apart, which can be more than the width times 4.
        const Uint8* px = static_cast<const Uint8*>(s->pixels) + static_cast<int>(p.y) * s->pitch + static_cast<int>(p.x) * 4;
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    }
};

// The largest difference in a single channel, on a scale of 0 to 1; alpha is ignored. A distance
// of 3 / 255 means no channel is off by more than 3 steps.
float Distance(Color a, Color b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }
std::string Text(Color c) {
    return std::to_string(static_cast<int>(c.r * 255 + 0.5f)) + "," + std::to_string(static_cast<int>(c.g * 255 + 0.5f)) +
           "," + std::to_string(static_cast<int>(c.b * 255 + 0.5f));
}

TEST(CupLooks, TheDrinkInTheCupIsTheColourOfTheMixedDrinkInTheBlender) {
    for (int juice : {0, 2, 4, 8}) {
        SCOPED_TRACE("juice " + std::to_string(juice));
        GameWorld w("MixSmoothie");
        w.Seconds(3.5f);
        auto* kitchen = GameObject::Find("MainCamera")->GetComponent<MixSmoothie>();
        ASSERT_NE(kitchen, nullptr);
        kitchen->ButtonSelectJuiceClicked(juice);
        w.Seconds(2.5f);
        // Mixed to the end: the mixed drink fully shown over the juice.
        BlenderHandle* handle = kitchen->blenderHandle.Get();
        // Puts the mixing time past its goal and runs one mixing step by hand, which saves the
        // test from turning the handle.
        handle->mixingTime = handle->requiredMixingTime + 1;
        handle->MixingSlush();
        handle->imgJuice2->alpha = 1;
        w.Frames(2);
        Color blender = Drawn(w).At({333, 533});
        // Loaded within the same world, because a new GameWorld would reset SmoothieColor and the
        // mixed colour would not reach the cup.
        SceneManager::LoadScene("CupDecoration");
        w.Seconds(3);
        Color inCup = Drawn(w).At({333, 800});
        // Allows 3 steps of 255 in a channel, for rounding on the way through two drawings.
        EXPECT_LT(Distance(blender, inCup), 3.5f / 255) << "blender " << Text(blender) << ", cup " << Text(inCup);
    }
}

TEST(CupLooks, TheDrinkShowsThroughThePatternBandAtEveryLevel) {
    GameWorld w("CupDecoration");
    w.Seconds(3);
    auto* cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
    // Set after the launch, which resets it. The picture has already taken its colour by then, so
    // it is given the new one by hand.
    GameData::SmoothieColor = {0.3f, 0.4f, 0.9f, 1};
    cup->ImgSmoothie->color = CupDecorationScene::CupDrinkColor(GameData::SmoothieColor);
    cup->ButtonShowPopUpPatternClicked();
    w.Seconds(0.6f);
    cup->ButtonSelectPatternClicked(0);
    w.Seconds(0.6f);
    // A point on the band's ground between the dots, with the drink behind it and without.
    Vec2 band{300, 760};
    Color full = Drawn(w).At(band);
    auto* surface = static_cast<RectTransform*>(cup->ImgSmoothie->transform());
    // Moves the drink straight to the empty position, so the two drawings differ only in whether
    // there is drink behind the band.
    surface->anchoredPosition.y = cup->drinkEndPosition;
    w.Frames(2);
    Color empty = Drawn(w).At(band);
    // 0.08 is about 20 steps of 255, so the drink has to show clearly and not just by a rounding
    // difference.
    EXPECT_GT(Distance(full, empty), 0.08f) << "full " << Text(full) << ", empty " << Text(empty);
}

TEST(CupLooks, TheGardensSunStaysClearOfTheHomeButton) {
    GameWorld w("CupDecoration");
    w.Seconds(3);
    auto* cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
    cup->ImgBackground->sprite = cup->BackgroundSprites[4];
    w.Frames(2);
    Drawn drawn(w);
    // The sun's colour, 255, 226, 122 in bytes. A point counts as sun when no channel is 0.05 or
    // more away, about 12 steps.
    const Color sun{1, 0xE2 / 255.0f, 0x7A / 255.0f, 1};
    int sunny = 0;
    // Samples every sixth canvas unit, 65 rows of 49 points. That finds an area of sun, while a
    // spot smaller than the spacing could slip through.
    for (float y = 10; y < 400; y += 6)
        for (float x = 10; x < 300; x += 6) sunny += Distance(drawn.At({x, y}), sun) < 0.05f;
    EXPECT_EQ(sunny, 0) << "no sun round the Home button in the top-left corner";
}

TEST(CupLooks, PageTwoAndThePatternTilesShowPicturesOfTheirOwn) {
    GameWorld w("CupDecoration");
    w.Frames(2);
    struct Case {
        const char* icon;
        const char* sprite;
    } cases[] = {
        {"Canvas/BottomMenu/Buttons/ButtonRestart/Icon", "art/cup/icon_restart.svg"},
        {"Canvas/BottomMenu/Buttons/ButtonClearStickers/Icon", "art/cup/icon_clear_stickers.svg"},
        {"Canvas/BottomMenu/Buttons/ButtonDrink/Icon", "art/cup/icon_drink.svg"},
        {"Canvas/PopUps/PopUpPatterns/AnimationHolder/Body/ContentHolder/Buttons/Item03/Icon",
         "art/cup/patterns/thumbs/03_stars.svg"},
    };
    GameObject* canvas = w.runtime.engine().FindRootByName("Canvas");
    for (const Case& c : cases) {
        // Cuts off the 7 characters of "Canvas/", since the search already starts at the canvas.
        GameObject* icon = canvas->FindChild(std::string(c.icon).substr(7));
        ASSERT_NE(icon, nullptr) << c.icon;
        EXPECT_EQ(icon->GetComponent<Image>()->sprite, c.sprite) << c.icon;
    }
}

}  // namespace

namespace {

// A minute of a child dragging stickers about: nothing crashes and none is lost.
TEST(CupSoak, AMinuteOfDraggingKeepsEveryStickerOnTheCup) {
    GameWorld w("CupDecoration");
    w.Seconds(3);
    auto* cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
    // Takes stickers 0, 2, 4, 6, 8 and 10. The waits let the pop-up open before the choice and
    // close after it.
    for (int i = 0; i < 6; ++i) {
        cup->ButtonShowPopUpStickerClicked();
        w.Seconds(0.5f);
        cup->ButtonSelectStickerClicked(2 * i);
        w.Seconds(0.6f);
    }
    GameObject* holder = GameObject::Find("Canvas/CupGroup/Stickers");
    ASSERT_EQ(holder->childCount(), 6);
    // A fixed seed makes each run drag the same way, so a failure can be repeated. The numbers
    // come from the upper bits, as the lowest bits of such a generator repeat after a few steps.
    unsigned seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    // A minute of game time, not real time. A drag takes 31 frames, so about 116 of them fit in.
    double end = Time::time + 60;
    while (Time::time < end) {
        // Picked by its present place among the children, and its position is read anew, since
        // earlier drags have moved it.
        GameObject* s = holder->GetChild(next(holder->childCount()));
        Rect r;
        ASSERT_TRUE(w.runtime.ScreenRectOf(s, r));
        // In screen pixels: 60 to 479 across and 200 to 759 down, within the 540 by 960 frame.
        Vec2 from = r.Center(), to{static_cast<float>(60 + next(420)), static_cast<float>(200 + next(560))};
        Input::Queue(Input::EventType::PointerDown, from);
        w.Frames(1);
        for (int k = 1; k <= 20; ++k) {
            // One move per frame in 20 steps; the last one, 20 / 20, lands exactly on the target
            // before the release.
            Input::Queue(Input::EventType::PointerMove, Vec2::Lerp(from, to, k / 20.0f));
            w.Frames(1);
        }
        Input::Queue(Input::EventType::PointerUp, to);
        w.Frames(10);
    }
    EXPECT_EQ(holder->childCount(), 6);
    // Canvas units, centred: the visible canvas is 720 x 1280.
    for (auto& s : holder->children()) {
        Vec3 p = s->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // The origin is the middle, so half of 720 and half of 1280 are the furthest a sticker's
        // centre may be. The check for finite numbers comes first because it names a broken
        // position more clearly than a failed comparison.
        EXPECT_LE(std::fabs(p.x), 360) << s->name();
        EXPECT_LE(std::fabs(p.y), 640) << s->name();
    }
}

}  // namespace
