// The kitchen: layers, the juice, the blender starting, mixing, unlocks, what a
// child sees and taps at 540 x 960, and leaving the scene.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "TouchTargets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "game/shell/Menu.h"
#include "game/smoothie/BlenderHandle.h"
#include "game/smoothie/MixSmoothie.h"
#include "game/smoothie/Tutorial.h"

using namespace engine;
using gametest::GameWorld;

namespace {

// Drives the kitchen scene headlessly and checks its state after measured waits, from the first
// ingredient to the way out. The shared fixture boots the scene, waits for the start sequence and
// keeps a pointer to the MixSmoothie component; one derived fixture adds a running blender and a
// simulated finger, another adds screen measurements. Cases built on them mostly call the button
// handlers directly, then let game time run so that fades, pours and coroutines can advance before
// the checks. Those waits are part of the tests: many sit just before or after a moment when the
// state changes. The leaving and tutorial cases build their own worlds, because they depend on a
// scripted run or on time counted from the scene's load.
struct Kitchen : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    MixSmoothie* mix = nullptr;
    void SetUp() override {
        w = std::make_unique<GameWorld>("MixSmoothie");
        w->Seconds(3.2f);  // the start sequence is over
        // The pointer is borrowed from the loaded scene, so it is usable as long as that scene
        // stays loaded.
        mix = GameObject::Find("MainCamera")->GetComponent<MixSmoothie>();
        ASSERT_NE(mix, nullptr);
    }
    // Opens a category pop-up, chooses an item, lets the pop-up close.
    void Choose(int popup, void (MixSmoothie::*pick)(int), int item, float settle = 0.6f) {
        // The pop-up has to be open before an item is picked, hence the half second. The numbers
        // used here are 1 for juice, 2 for ice, 4 for fruit and 5 for vegetables, and the pick
        // handler must belong to the same category.
        mix->ButtonShowPopClicked(popup);
        w->Seconds(0.5f);
        (mix->*pick)(item);
        w->Seconds(settle);
    }
    void Fruit(float settle = 0.6f) { Choose(4, &MixSmoothie::ButtonSelectFruitClicked, 0, settle); }
    void Juice(int j) { Choose(1, &MixSmoothie::ButtonSelectJuiceClicked, j); }
    std::vector<float> LayerHeights() const {
        std::vector<float> h;
        for (auto& c : mix->IngredientsHolder->children())
            h.push_back(static_cast<RectTransform*>(c->transform())->anchoredPosition.y);
        return h;
    }
    std::string BlenderState() const { return mix->animBlender->GetCurrentStateName(); }
    // The cast is unchecked and relies on the juice image being a UI object with a RectTransform.
    // The poured level is read from its sizeDelta.y.
    RectTransform* JuiceRect() const { return static_cast<RectTransform*>(mix->JuiceImages[0]->transform()); }
};

TEST_F(Kitchen, LayersStackFrom130To430AndAnEighthAddsNothing) {
    // Layer i lies at 130 + 50 * i, so the seventh (i = 6) is at 430. The eighth choice must leave
    // both the children and the counter at seven.
    for (int i = 0; i < 8; ++i) Fruit();
    EXPECT_EQ(LayerHeights(), (std::vector<float>{130, 180, 230, 280, 330, 380, 430}));
    EXPECT_EQ(mix->ingredientsIn, 7);
    EXPECT_EQ(BlenderState(), "Open") << "no juice: the blender does not start by itself";
    // A new layer fades in over a second, so the alpha is read after a longer wait.
    w->Seconds(1.5f);
    auto* layer = mix->IngredientsHolder->GetChild(6);
    EXPECT_FLOAT_EQ(layer->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_EQ(layer->GetChild(0)->GetComponent<Image>()->sprite, mix->FruitSprites[0]);
}

TEST_F(Kitchen, JuiceFirstThenSevenLayersStartsTheBlenderAfterTheLastFadesIn) {
    Juice(0);
    for (int i = 0; i < 6; ++i) Fruit();
    mix->ButtonShowPopClicked(4);
    w->Seconds(0.5f);
    mix->ButtonSelectFruitClicked(0);  // the seventh layer: 1 s fade, 0.2 s arrows, 0.2 s more
    // The blender is due 1 + 0.2 + 0.2 = 1.4 s after the choice. This stops at 1.3 s, just before
    // it, and the next wait reaches 1.5 s, just after. The choice is written out instead of using
    // Fruit(), whose settling time would blur that edge.
    w->Seconds(1.3f);
    EXPECT_EQ(BlenderState(), "Open");
    w->Seconds(0.2f);
    EXPECT_EQ(BlenderState(), "CloseBlender");
    EXPECT_FALSE(mix->blenderHandle->enabled());
    // The lid began to close at about 1.4 s and this wait ends at 3.55 s, so a little over the 2 s
    // delay has passed.
    w->Seconds(2.05f);
    EXPECT_TRUE(mix->blenderHandle->enabled()) << "live 2 s after the lid starts closing";
    EXPECT_TRUE(mix->animTutorialRotate->IsInState("ShowCircle"));
}

TEST_F(Kitchen, JuiceChosenLastDoesNotStartTheBlender) {
    // The same eight choices as a blender that starts by itself, but with the juice at the end: it
    // is the seventh layer that triggers the start, not the pour.
    for (int i = 0; i < 7; ++i) Fruit();
    Juice(0);
    w->Seconds(3);
    EXPECT_EQ(BlenderState(), "Open");
    EXPECT_TRUE(mix->buttonNextCG->gameObject()->activeSelf()) << "Next shows once the juice is poured";
}

TEST_F(Kitchen, ASecondJuiceRecoloursAndPoursAgainFromZero) {
    Juice(0);
    w->Seconds(2);
    EXPECT_NEAR(JuiceRect()->sizeDelta.y, mix->juiceImageSize.y, 1e-3);
    EXPECT_EQ(mix->JuiceImages[0]->color, mix->JuiceColors[0]);
    mix->ButtonShowPopClicked(1);
    w->Seconds(0.5f);
    // Called directly because Juice() would run 0.6 s before returning. The new colour and the
    // zero height must be there as soon as the handler returns, before another frame.
    mix->ButtonSelectJuiceClicked(2);
    EXPECT_EQ(mix->JuiceImages[0]->color, mix->JuiceColors[2]);
    EXPECT_EQ(JuiceRect()->sizeDelta.y, 0);
    EXPECT_EQ(GameData::SmoothieColor, mix->JuiceColors[2]);
    // Two checks on the second pour: it is under way by 1.5 s and has reached full height by 2.5
    // s.
    w->Seconds(1.5f);
    EXPECT_GT(JuiceRect()->sizeDelta.y, 0);
    w->Seconds(1);
    EXPECT_NEAR(JuiceRect()->sizeDelta.y, mix->juiceImageSize.y, 1e-3);
}

// A kitchen with juice in the jar and a live handle, plus a finger that moves on a circle around
// the handle's centre.
struct Mixing : Kitchen {
    BlenderHandle* handle = nullptr;
    Vec2 centre;
    void SetUp() override {
        Kitchen::SetUp();
        Juice(4);
        // Starting the routine directly avoids having to add seven layers first. The handle goes
        // live 2 s after the lid starts closing, so 2.5 s is enough.
        mix->StartRoutine("EnableBlender", mix->EnableBlender());
        w->Seconds(2.5f);
        handle = mix->blenderHandle.Get();
        ASSERT_TRUE(handle->enabled());
        Rect r;
        ASSERT_TRUE(w->runtime.ScreenRectOf(handle->gameObject(), r));
        // Pointer events are in screen pixels, so the centre is taken from the handle's screen
        // rectangle and not from its canvas position.
        centre = r.Center();
    }
    Vec2 OnCircle(float degrees, float radius = 50) const {
        // Screen y points down, so growing degrees move the finger clockwise: 0 is right of the
        // centre and 90 is 50 px below it.
        float a = degrees * kDeg2Rad;
        return centre + Vec2{radius * std::cos(a), radius * std::sin(a)};
    }
    void Press(float degrees) {
        // One event is queued and one frame is run, here and in Move and Release. A run of Move
        // calls therefore gives one pointer event per frame, which the time checks below rely on.
        Input::Queue(Input::EventType::PointerDown, OnCircle(degrees));
        w->Frames(1);
    }
    void Move(float degrees) {
        Input::Queue(Input::EventType::PointerMove, OnCircle(degrees));
        w->Frames(1);
    }
    void Release(float degrees) {
        Input::Queue(Input::EventType::PointerUp, OnCircle(degrees));
        w->Frames(1);
    }
};

TEST_F(Mixing, TimeGrowsOnlyOnDragEventsAndAStillFingerAddsNothing) {
    Press(0);
    Move(20);  // past the drag threshold: the drag begins
    // Taken after the drag has begun, so that time added by the starting move does not count in
    // the differences below.
    float afterStart = handle->mixingTime;
    for (int i = 0; i < 60; ++i) w->Frames(1);  // the finger holds still for a second
    EXPECT_FLOAT_EQ(handle->mixingTime, afterStart);
    float a = 20;
    // Sixty moves at one frame each are 60 / 60 = 1 s of mixing, allowed to be off by one and a
    // half frames. The second juice image fades in with time / 5, so one second gives an alpha of
    // about 0.2.
    for (int i = 0; i < 60; ++i) Move(a += 6);
    EXPECT_NEAR(handle->mixingTime - afterStart, 1.0f, 1.5f / 60);
    EXPECT_NEAR(mix->blenderHandle->imgJuice2->alpha, handle->mixingTime / 5, 1e-3);
    Release(a);
}

TEST_F(Mixing, EndsOnTheFirstDragEventAfterFiveSecondsAndFixesTheColour) {
    Press(0);
    float a = 0;
    int events = 0;
    // The cap of 400 events ends the loop if the handle never switches itself off; the check after
    // it then fails instead of the test hanging.
    while (handle->enabled() && events < 400) {
        Move(a += 6);
        ++events;
    }
    EXPECT_FALSE(handle->enabled());
    // Five seconds at 60 frames are 300 events, and the range accepted is 300 to 304, which leaves
    // room for the moves spent before the drag begins.
    EXPECT_NEAR(events, 5 * 60 + 2, 2) << "a little more than five seconds of turning";
    EXPECT_EQ(GameData::SmoothieColor, mix->JuiceImages[0]->color);
    EXPECT_TRUE(mix->animButtonNextScene->gameObject()->activeSelf());
    EXPECT_TRUE(mix->animButtonNextScene->IsInState("Pulse"));
    // The layers are hidden but remain children of the holder, so they can still be walked here.
    for (auto& layer : mix->IngredientsHolder->children()) EXPECT_FALSE(layer->activeSelf());
    Release(a);
}

TEST_F(Mixing, TheHandleDoesNotJumpWhenADragBegins) {
    // An angle unlike the finger's, so a handle that snapped to the finger's own angle would show
    // up at once.
    handle->transform()->localEulerAngles.z = 37;
    Press(0);
    Move(12);  // the drag begins here and its first drag event turns by the finger's change only
    float turned = handle->transform()->localEulerAngles.z;
    // Adding 360 before fmod brings a negative angle into 0 to 360: -353 and 7 both compare as 7.
    EXPECT_NEAR(std::fmod(turned + 360, 360), 37, 1.0f) << "the offset was fixed as the drag began";
    Move(42);  // 30 degrees clockwise on screen (y down) turns the handle 30 degrees clockwise
    EXPECT_NEAR(std::fmod(handle->transform()->localEulerAngles.z + 360, 360), 37 - 30, 1.0f);
    Release(42);
}

TEST_F(Kitchen, UnlockServesOnePendingIndexPerCallInCategoryOrder) {
    // The case needs fruit 1 locked at the start; an unlocked one would be added as a layer and
    // leave nothing pending.
    ASSERT_EQ(GameData::unlockedFruits[1], 0);
    Choose(4, &MixSmoothie::ButtonSelectFruitClicked, 1, 0.2f);
    EXPECT_EQ(mix->videoFruitInd, 1) << "locked: kept as pending";
    EXPECT_EQ(mix->ingredientsIn, 0);
    MenuManager::Instance->ClosePopUpMenu(GameObject::Find("PopUpMessage"));
    MenuManager::Instance->ClosePopUpMenu(mix->PopUpFruit.Get());
    w->Seconds(0.5f);
    Choose(5, &MixSmoothie::ButtonSelectVegetableClicked, 3, 0.2f);
    Choose(2, &MixSmoothie::ButtonSelectIceClicked, 5, 0.2f);
    EXPECT_EQ(mix->videoVegetableInd, 3);
    EXPECT_EQ(mix->videoIceInd, 5);

    // Three categories now have a pending index. Each call is expected to serve one of them, ice
    // 5, then fruit 1, then vegetable 3, and to leave the later ones waiting.
    mix->UnlockItem();
    EXPECT_EQ(GameData::unlockedIceCubes[5], 1) << "ice cubes come first";
    // The saved text holds one flag per ice cube with a comma after each. Index 5 has turned to 1
    // while 1, 3 and 7 are still 0, so just the pending item was unlocked.
    EXPECT_EQ(Prefs::GetString("Data10"), "1,0,1,0,1,1,1,0,1,");
    EXPECT_EQ(mix->videoIceInd, -1);
    EXPECT_EQ(mix->videoFruitInd, 1);
    mix->UnlockItem();
    EXPECT_EQ(GameData::unlockedFruits[1], 1) << "fruits before vegetables";
    // The first GetChild(1) is the item, the second is its badge, which must disappear from the
    // pop-up along with the lock.
    EXPECT_FALSE(mix->PopUpFruit->FindChild("AnimationHolder/Body/ContentHolder/Buttons")->GetChild(1)->GetChild(1)->activeSelf());
    EXPECT_EQ(mix->videoVegetableInd, 3);
    mix->UnlockItem();
    EXPECT_EQ(GameData::unlockedVegetables[3], 1);
    mix->UnlockItem();  // nothing pending: nothing happens
    EXPECT_EQ(GameData::unlockedVegetables[5], 0);
}

TEST_F(Kitchen, JuicePopUpShowsBadgesOnTheOddItemsOnAFirstRun) {
    mix->ButtonShowPopClicked(1);
    w->Seconds(0.5f);
    GameObject* buttons = mix->PopUpJuice->FindChild("AnimationHolder/Body/ContentHolder/Buttons");
    ASSERT_EQ(buttons->childCount(), 12);
    // Child 1 of an item button is its badge: item 3 shows one, item 4 does not.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(buttons->GetChild(i)->GetChild(1)->activeSelf(), i % 2 == 1) << i;
    EXPECT_TRUE(mix->bSetJuiceButtons);
}

TEST_F(Kitchen, NextOnTheSecondPageStartsTheBlender) {
    Juice(1);
    w->Seconds(1.5f);
    // The page counter goes from 0 to 1 here and Back appears. The second call takes it to 2,
    // which closes the blender and hides Next.
    mix->ButtonNextMenu();
    w->Seconds(1.5f);
    EXPECT_EQ(mix->bottomMenu, 1);
    EXPECT_TRUE(mix->buttonBackCG->gameObject()->activeSelf());
    mix->ButtonNextMenu();
    w->Seconds(1);
    EXPECT_EQ(mix->bottomMenu, 2);
    EXPECT_EQ(BlenderState(), "CloseBlender");
    EXPECT_FALSE(mix->buttonNextCG->gameObject()->activeSelf());
}

// ---- what the player sees, at the window's default 540 x 960 ----------------------------

struct KitchenLayout : Kitchen {
    Rect ScreenRect(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        Rect r;
        // EXPECT is used because ASSERT cannot return from a function that has a result. A missing
        // object is reported with its path, and the caller goes on with a default rectangle.
        EXPECT_TRUE(go && w->runtime.ScreenRectOf(go, r)) << path;
        return r;
    }
    // Returns how many controls were found below the path, so callers compare totals and notice a
    // control that has gone missing, not just one that is too small.
    int Controls(const char* path) { return gametest::ExpectControlsBelowTappable(*w, GameObject::Find(path)); }
};

TEST_F(KitchenLayout, EveryControlAChildMustHitIsDrawnAtLeast72PxAcross) {
    {
        SCOPED_TRACE("first page");
        EXPECT_EQ(Controls("Canvas/Menus") + Controls("Canvas/BottomMenu"), 4);
    }
    Juice(0);
    w->Seconds(2.5f);
    {
        SCOPED_TRACE("first page with Next");
        EXPECT_EQ(Controls("Canvas/BottomMenu"), 4);
    }
    int inPopUps = 0;
    for (const auto& panel : GameObject::Find("Canvas/PopUps")->children()) {
        // Children of the layer without a Menu component are not pop-ups and cannot be opened by
        // the menu manager.
        if (!panel->GetComponent<Menu>()) continue;
        SCOPED_TRACE(panel->name());
        // The pop-ups are opened one at a time and closed again, with time for both animations, so
        // that none covers the buttons of the next.
        mix->menuManager->ShowPopUpMenu(panel.get());
        w->Seconds(0.6f);
        inPopUps += gametest::ExpectControlsBelowTappable(*w, panel.get());
        mix->menuManager->ClosePopUpMenu(panel.get());
        w->Seconds(0.6f);
    }
    EXPECT_EQ(inPopUps, 72 + 6 + 2 + 1 + 2) << "the items and close buttons of six categories, Yes/No, OK, Yes/No";
    mix->ButtonNextMenu();
    w->Seconds(1.5f);
    {
        SCOPED_TRACE("second page");
        EXPECT_EQ(Controls("Canvas/BottomMenu"), 5);
    }
    mix->ButtonNextMenu();
    // Covers the closing lid and the 2 s until the handle goes live, since the crank is measured
    // while it can be used.
    w->Seconds(3.5f);
    ASSERT_TRUE(mix->blenderHandle->enabled());
    {
        SCOPED_TRACE("the crank: a child aims at its knob, the handle's touch area takes it");
        gametest::ExpectTappable(*w, GameObject::Find("Canvas/Blender/Handle/Knob"), mix->blenderHandle->gameObject());
    }
    // Jumps to the end of mixing without turning the handle for five seconds.
    mix->MixingOver();
    w->Seconds(0.5f);
    {
        SCOPED_TRACE("mixed");
        EXPECT_EQ(Controls("Canvas/ButtonNextScene"), 1);
    }
}

TEST_F(KitchenLayout, TheOpenLidRestsOnTheCounterAndClosesOntoTheJar) {
    // Canvas heights are converted to screen pixels so that they can be compared with the measured
    // rectangles.
    const float shelfBottom = w->runtime.CanvasToScreen({0, 220}).y;  // the top shelf of jars
    const float counterTop = w->runtime.CanvasToScreen({0, 820}).y;
    Rect lid = ScreenRect("Canvas/Blender/Lid"), jar = ScreenRect("Canvas/Blender/Jar");
    EXPECT_GT(lid.y, shelfBottom) << "clear of the shelf of jars (and of the banner above it)";
    EXPECT_NEAR(lid.y + lid.h, counterTop, 8.0f) << "standing on the counter";
    // With a jar at x = 100 and 200 px wide, the lid's centre would have to lie beyond 280.
    EXPECT_GT(lid.Center().x, jar.x + jar.w * 0.9f) << "beside the jar, not over it";

    mix->StartRoutine("EnableBlender", mix->EnableBlender());
    w->Seconds(1.5f);
    // The rectangle is a copy and has to be taken again after the lid has moved. The jar's earlier
    // one is reused, which assumes the jar stands still.
    lid = ScreenRect("Canvas/Blender/Lid");
    EXPECT_NEAR(lid.Center().x, jar.Center().x, 1.0f) << "on the jar";
    // The lid's middle may be a quarter of its height off the jar's top edge: 10 px for a lid 40
    // px high.
    EXPECT_NEAR(lid.y + lid.h * 0.5f, jar.y, 0.25f * lid.h) << "on the jar's rim";
}

// The drink is mixed and the next-scene button pulses; then, within the second
// before the curtain closes, the player tries to go home.
TEST(KitchenLeaving, NothingStopsTheWayToTheCupOnceTheNextSceneButtonIsTapped) {
    const std::string question = "Canvas/PopUps/PopUpAreYouSure";
    const std::string yes = question + "/AnimationHolder/Body/ButtonsHolder/ButtonYes";
    const std::string no = question + "/AnimationHolder/Body/ButtonsHolder/ButtonNo";
    // Two script pieces around the same tap on the next-scene button. In the last case 0.35 + 0.25
    // = 0.6 s pass between No and Home, so Home is tapped after the question's own unblock at 0.5
    // s, which must not open the way again.
    struct Case {
        const char* what;
        std::string before;  // script lines before the tap on the next-scene button
        std::string after;   // and after it
    } cases[] = {
        {"the back key, then Yes", "", "wait 0.1\nkey back\nwait 0.7\ntap " + yes},
        {"the back key alone", "", "wait 0.5\nkey back\nwait 0.4"},
        // No frees the guard when the question has closed (0.25 s) but its own
        // unblock is still due (0.5 s): the tap comes in between.
        {"Home right after No on the question",
         "tap @ButtonHomeClicked\nwait 0.7\ntap " + no + "\nwait 0.35",
         "wait 0.25\ntap Canvas/Menus/TopButtonsHolder/ButtonHome\nwait 0.6\ntap " + yes},
    };
    for (const Case& c : cases) {
        // A new world per case, because a run that succeeds ends in another scene.
        GameWorld w("MixSmoothie");
        w.Seconds(3.2f);
        auto* mix = GameObject::Find("MainCamera")->GetComponent<MixSmoothie>();
        mix->MixingOver();
        w.Seconds(0.5f);
        ASSERT_TRUE(w.Script(c.before + "\ntap @ButtonNextSceneClicked\n" + c.after)) << c.what;
        EXPECT_TRUE(w.Script("expect inactive " + question)) << c.what;
        // An empty stack means the back key has no function left to run while the scene is being
        // left.
        EXPECT_TRUE(EscapeButtonManager::EscapeButonFunctionStack.empty()) << c.what;
        EXPECT_TRUE(w.Script("wait-until scene CupDecoration within 4")) << c.what;
    }
}

}  // namespace

namespace {

TEST(KitchenTutorial, TheHandTapsTheJuiceAboutThreeSecondsInAndComesBackUntilThePlayerActs) {
    GameWorld w("MixSmoothie");
    double loaded = Time::realtimeSinceStartup;  // the scene loaded on the boot's last frame
    Tutorial* tut = nullptr;
    // Stepping single frames catches the hint on the frame it appears. The instance is fetched
    // again each time because it may not exist yet, and the 5 s limit ends the wait if it never
    // does.
    while (Time::realtimeSinceStartup - loaded < 5) {
        w.Frames(1);
        tut = Tutorial::Instance.Get();
        if (tut && tut->bActive) break;
    }
    ASSERT_NE(tut, nullptr);
    // The tolerance is two and a half frames, about 0.04 s.
    EXPECT_NEAR(Time::realtimeSinceStartup - loaded, 3.1, 2.5 / 60);
    Vec2 hand = tut->animTutorial->transform()->position().XY();
    Vec2 spot = GameObject::Find("TutSpot0")->transform()->position().XY();
    EXPECT_LT(Vec2::Distance(hand, spot), 1.0f) << "the fingertip is on the juice button";
    // The hint ends 0.8 + 1 + 0.2 s after the hand shows, and shows again after
    // the 3.5 s pause and the 0.1 s opening.
    double shown = Time::realtimeSinceStartup, ended = 0, again = 0;
    // Zero means not seen yet, so each time is recorded once: first the end, then the return.
    // About 2.0 + 3.6 = 5.6 s are expected, well inside the limit of 10.
    while (Time::realtimeSinceStartup - shown < 10 && again == 0) {
        w.Frames(1);
        if (ended == 0 && !tut->bActive) ended = Time::realtimeSinceStartup;
        if (ended > 0 && tut->bActive) again = Time::realtimeSinceStartup;
    }
    EXPECT_NEAR(ended - shown, 2.0, 1.5 / 60);
    EXPECT_NEAR(again - ended, 3.6, 1.5 / 60);
    auto* mix = GameObject::Find("MainCamera")->GetComponent<MixSmoothie>();
    mix->ButtonShowPopClicked(1);
    // Read before another frame runs, so the handler itself has to clear the current hint.
    EXPECT_EQ(tut->lastTutorial, "");
    w.Seconds(8);
    EXPECT_FALSE(tut->bActive) << "opening a pop-up ends the hint for the visit";
}

}  // namespace
